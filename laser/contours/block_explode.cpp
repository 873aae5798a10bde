// Explode of block references and polylines into the loose pieces contour creation works on.
#include "laser/contours/block_explode.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "cadlib/entity_creation.h"
#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/resbuf.h"
#include "host/ed/command.h"
#include "host/ed/commands/explode.h"
#include "host/ed/filter.h"
#include "host/ed/selection.h"
#include "laser/contours/clamps_trim_lines.h"
#include "laser/contours/degenerate_entities.h"
#include "laser/contours/segment_correction.h"
#include "laser/job/drawing_slot.h"
#include "laser/settings/laser_settings.h"

using host::db::EntityName;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::db::ResBuf;
using host::db::ResBufList;

namespace {

const TwoLanguageText kNotOpened = {
    "\n\rAn object on layer \"%s\" cannot be changed (%s) and is not exploded.",
    "\n\rОбъект на слое \"%s\" нельзя изменить (%s), он не расчленён.",
};
const TwoLanguageText kNotExploded = {
    "\n\rAn object on layer \"%s\" could not be exploded.",
    "\n\rОбъект на слое \"%s\" не удалось расчленить.",
};

// Entities of exploded blocks that the host cannot move (hatches, images) and that were left out.
int leftOutOfBlocks = 0;

// The layer of an entity that could not be opened, read without opening it.
std::string LayerOfUnopened(ObjectId id) {
    if (const auto* e = host::db::objectCast<const host::db::Entity*>(id.database()->peek(id))) return e->layer();
    return {};
}

// Explodes one entity of the set. Answers true when it was exploded.
bool ExplodeOne(CuttingJob& job, ObjectId id) {
    const CLaserSettings& settings = LaserSettings();
    ObjectPtr<host::db::Entity> entity(id, OpenMode::Write);
    if (!entity) {
        PrintLocalized(kNotOpened, LayerOfUnopened(id).c_str(), host::db::statusText(entity.status()));
        return false;
    }
    if (auto* reference = host::db::objectCast<host::db::BlockReference*>(entity.get())) {
        if (reference->blockName() == kClampBlockName) {
            const host::ge::Point3d position = reference->position();
            entity.close();
            RecordClamp(job, position);
            return false;
        }
    }
    if (auto* polyline3d = host::db::objectCast<host::db::Polyline3d*>(entity.get())) {
        ObjectId replacement = id;
        Replace3dPolyline(*polyline3d, replacement);
        entity.close();
        id = replacement;
        if (entity.open(id, OpenMode::Write) != host::db::Status::Ok) {
            PrintLocalized(kNotOpened, LayerOfUnopened(id).c_str(), host::db::statusText(entity.status()));
            return false;
        }
    }
    if (auto* polyline = host::db::objectCast<host::db::LwPolyline*>(entity.get())) {
        CorrectPolylineSegments(*polyline, static_cast<std::uint8_t>(settings.AutoDelSementStatus),
                                SettingLength(settings, settings.AutoDelSementMinSize),
                                SettingLength(settings, settings.AutoDelSementMinChord), kCorrectionSilent);
    }
    // What the correction left without length (its short segments removed) is no piece of a contour.
    if (EraseIfDegenerate(*entity)) return false;
    const std::string layer = entity->layer();
    const bool reference = host::db::objectCast<const host::db::BlockReference*>(entity.get()) != nullptr;
    entity.close();
    // A reference is exploded leaving out what no cut is made of (a hatch, an image), which the host cannot move:
    // before, one hatch in a block kept the outlines beside it in the block, uncut.
    const int status =
        reference ? (host::ed::explodeEntity(id, nullptr, &leftOutOfBlocks) == host::db::Status::Ok ? host::db::RTNORM
                                                                                                 : host::db::RTERROR)
                  : ExplodePolyline(id);
    if (status != host::db::RTNORM) {
        PrintLocalized(kNotExploded, layer.c_str());
        return false;
    }
    return true;
}

}  // namespace

int ExplodePolyline(ObjectId id) {
    // explodeEntity leaves the drawing as it was when it fails: the command then tries the same and says why not.
    if (host::ed::explodeEntity(id) == host::db::Status::Ok) return host::db::RTNORM;
    return host::ed::command({ResBuf(host::db::RTSTR, "_.explode"), ResBuf(host::db::RTENAME, host::db::idToName(id)),
                              ResBuf(host::db::RTSTR, "")});
}

int TakeLeftOutOfBlocks() {
    const int taken = leftOutOfBlocks;
    leftOutOfBlocks = 0;
    return taken;
}

int ExplodeBlocksAndPolylines(CuttingJob& job, const EntityName& set) {
    int exploded = 0;
    for (ObjectId id : host::ed::selectionIds(set)) {
        if (ExplodeOne(job, id)) ++exploded;
    }
    return exploded;
}

int ExplodeNestedBlocks(CuttingJob& job, const EntityName& handled) {
    int total = 0;
    // Clamps are left by ExplodeOne (an exact name; the filter would compare block names without regard to case).
    const ResBufList filter = host::ed::modelSpaceOnly({ResBuf(0, "INSERT")});
    // A reference is tried once: a clamp is recorded once, a failure reported once.
    const std::vector<ObjectId> first = host::ed::selectionIds(handled);
    std::unordered_set<ObjectId> tried(first.begin(), first.end());
    for (int round = 0; round < kMaxBlockNesting; ++round) {
        EntityName set;
        if (host::ed::ssGet("_X", nullptr, nullptr, &filter, set) != host::db::RTNORM) break;
        int exploded = 0;
        for (ObjectId id : host::ed::selectionIds(set)) {
            if (tried.insert(id).second && ExplodeOne(job, id)) ++exploded;
        }
        host::ed::ssFree(set);
        total += exploded;
        if (exploded == 0) break;
    }
    return total;
}
