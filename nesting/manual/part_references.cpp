// Picking part references on a drawn sheet and matching them to the part instances they stand for.
#include "nesting/manual/part_references.h"

#include <algorithm>
#include <cstdint>

#include "cadlib/host_variables.h"
#include "cadlib/point_equality.h"
#include "cadlib/resbuf_lists.h"
#include "host/db/entity_data.h"
#include "host/db/resbuf.h"
#include "host/ed/prompts.h"

namespace {

// ERRNO after a pick that hit nothing.
constexpr int kPickMissed = 7;

// Group codes read from the entity's data list: 0 holds the entity type, 2 the block name, 10 the
// insertion point and 50 the rotation.
constexpr int kCodeType = 0;
constexpr int kCodeBlockName = 2;
constexpr int kCodeInsertionPoint = 10;
constexpr int kCodeRotation = 50;

// The angle in whole hundred-thousandths, as the committed angle and a reference's rotation are compared.
std::int32_t AngleAtFiveDecimals(double angle) { return static_cast<std::int32_t>(angle * 100000.0 + 0.5); }

// Taking the smaller of the stated count and the vector's size keeps the loop below from indexing
// past the stored instances.
int InstanceCount(const CNestingState& state) {
    return std::min(state.PartInstanceCount, static_cast<int>(state.PartInstances.size()));
}

// Whether instance `part` lies on `stock` with a valid committed pose and a type of block `blockName`.
bool OnSheetWithBlock(const PartInstance& part, int stock, std::string_view blockName) {
    // The pose and the type are tested before they are dereferenced. The block name must match
    // exactly, case included.
    return part.Stock == stock && part.CommittedPose && part.CommittedPose->Valid == 1 && part.Type &&
           part.Type->BlockName == blockName;
}

}  // namespace

std::optional<PartReference> ReadPartReference(const host::db::EntityName& entity) {
    const host::db::ResBufList data = host::db::entGet(entity);
    std::string type;
    PartReference reference;
    // A failed type lookup and any type other than "INSERT" both reject the entity, as does a
    // failed block name lookup below.
    if (FindResbufString(data, kCodeType, type) != 0 || type != "INSERT") return std::nullopt;
    if (FindResbufString(data, kCodeBlockName, reference.blockName) != 0) return std::nullopt;
    reference.entity = entity;
    // If a code appears more than once, its last value wins. If code 50 is absent, the rotation
    // stays 0.0.
    for (const host::db::ResBuf& item : data) {
        if (item.code == kCodeInsertionPoint) reference.position = item.point();
        if (item.code == kCodeRotation) reference.rotation = item.real();
    }
    return reference;
}

std::optional<PartReference> PickPartReference(std::string_view prompt, bool refuseClamp,
                                               std::string_view refusedStock) {
    while (true) {
        host::db::EntityName entity;
        host::ge::Point3d picked;
        // Any result other than RTNORM ends the pick. ERRNO tells a click on empty space, which
        // asks again, from Enter, Esc or an error, which answer nullopt.
        if (host::ed::entSel(prompt, entity, picked) != host::db::RTNORM) {
            int error = 0;
            // If the variable cannot be read, error stays 0 and the prompt ends with nullopt.
            GetSysVarInt("ERRNO", error);
            if (error == kPickMissed) continue;
            return std::nullopt;
        }
        std::optional<PartReference> reference = ReadPartReference(entity);
        // A picked entity that is not a block reference asks again instead of ending the prompt.
        if (!reference) continue;
        if (refuseClamp && reference->blockName == kClampBlockName) continue;
        if (!refusedStock.empty() && reference->blockName == refusedStock) continue;
        return reference;
    }
}

// Worked example: 1.570796 gives 157079.6 + 0.5, truncated to 157080, and 1.5707963 gives
// 157080.13, also 157080, so the two are the same rotation.
bool SameRotation(double a, double b) { return AngleAtFiveDecimals(a) == AngleAtFiveDecimals(b); }

int FindInstanceOfReference(const CNestingState& state, int stock, const PartReference& reference) {
    const int count = InstanceCount(state);
    for (int i = 0; i < count; ++i) {
        const PartInstance& part = state.PartInstances[static_cast<std::size_t>(i)];
        if (!OnSheetWithBlock(part, stock, reference.blockName)) continue;
        const PartPose& pose = *part.CommittedPose;
        // Only x and y are compared. The reference's z plays no part.
        if (CoordinatesDifferAtPrecision(pose.X, pose.Y, reference.position.x, reference.position.y,
                                         kPathPointPrecision) != 0) {
            continue;
        }
        // The first instance that matches is returned, so two instances with the same pose always
        // resolve to the lower index.
        if (SameRotation(pose.Angle, reference.rotation)) return i;
    }
    return -1;
}
