// Geometry conversion: splines through the host's polyline editing, ellipses by circular arcs drawn here, and the
// smoothing of polylines; each prints how many objects it converted.
#include "laser/drawing/conversion_commands.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "cadlib/entity_creation.h"
#include "cadlib/host_variables.h"
#include "cadlib/layers.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/face_up.h"
#include "host/ed/answers.h"
#include "host/ed/command.h"
#include "host/ed/commands/polyline_edit.h"
#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/ed/sysvars.h"
#include "host/sys/number_text.h"
#include "laser/contours/drawing_validation.h"
#include "laser/contours/segment_correction.h"
#include "laser/contours/tilted_curves.h"
#include "laser/drawing/drawing_messages.h"
#include "laser/settings/laser_settings.h"
#include "laser/job/drawing_slot.h"

namespace {

using host::db::ObjectId;
using host::db::OpenMode;
using host::db::ResBuf;
using host::db::RTNORM;
using host::db::RTSTR;

constexpr int kDefaultSegmentType = 0;  // straight segments
constexpr int kMaxSegmentType = 1;      // arcs
constexpr int kDefaultSplinePrecision = 10;
constexpr int kMaxSplinePrecision = 99;
constexpr double kMinDeviation = 0.0000001;
constexpr double kMaxDeviation = 10.0;

// The user's selection, released when it goes out of scope; empty when nothing was selected or it was cancelled.
class UserSelection {
public:
    UserSelection() {
        PrintLocalized(kSelectContoursText);
        const int status = host::ed::ssGet(nullptr, nullptr, nullptr, nullptr, set_);
        held_ = status == RTNORM;
        cancelled_ = status == host::db::RTCAN;
    }
    ~UserSelection() {
        if (held_) host::ed::ssFree(set_);
    }
    UserSelection(const UserSelection&) = delete;
    UserSelection& operator=(const UserSelection&) = delete;

    std::vector<ObjectId> ids() const { return held_ ? host::ed::selectionIds(set_) : std::vector<ObjectId>(); }
    // Esc ended the selection: the command ends without asking anything more.
    bool cancelled() const { return cancelled_; }

private:
    host::db::EntityName set_;
    bool held_ = false;
    bool cancelled_ = false;
};

// Asks for a whole number from 0 to `max` after printing `question`, again while the answer is outside (a negative
// one too). An empty answer takes `fallback`, also after a refused answer: the question never waits on an answer
// it has already refused. Esc answers nullopt: the command ends and converts nothing (it used to take the
// fallback and convert anyway, after the host had said "*Cancel*"). In a script a refused answer stops the script
// there and answers nullopt.
std::optional<int> AskWholeNumber(const TwoLanguageText& question, int fallback, int max) {
    while (true) {
        PrintLocalized(question);
        int value = fallback;
        const int status = host::ed::getInt("", value);
        if (status == host::db::RTCAN) return std::nullopt;
        if (status != RTNORM) return fallback;
        if (static_cast<unsigned>(value) <= static_cast<unsigned>(max)) return value;
        // A script stops at the refused number: its next line answers the next question, not this one again.
        host::ed::retryFromInput(host::sys::formatC("a whole number from 0 to %d", max));
        if (host::ed::scriptStopped()) return std::nullopt;
    }
}

// Asks for the maximum deviation, offering `offered`, again while it lies outside [kMinDeviation, kMaxDeviation].
// An empty answer keeps the value (the offered one, or the last refused one, which is then asked again). False
// after a cancel, or after a refused answer in a script (which stops there).
bool AskDeviation(double offered, double& deviation) {
    deviation = offered;
    while (true) {
        PrintLocalized(kMaxDeviationText, offered);
        const int status = host::ed::getReal("", deviation);
        if (status != RTNORM && status != host::db::RTNONE) return false;
        if (deviation >= kMinDeviation && deviation <= kMaxDeviation) return true;
        host::ed::retryFromInput(host::sys::formatC("a deviation from %g to %g", kMinDeviation, kMaxDeviation));
        if (host::ed::scriptStopped()) return false;
    }
}

bool IsClass(const host::db::Entity& entity, const char* className) {
    return std::strcmp(entity.className(), className) == 0;
}

// Draws what is seen from above of the ellipse (open for write) as circular arcs in the working drawing, in plan.
// The ellipse is first taken into the plan plane as contour creation takes it: one whose normal points down, or
// leaves the z axis by float noise only, is rewritten with the normal +z through the same world points (seen from
// above a downward one runs clockwise: drawn over its angles as they stood, a mirrored elliptical arc came out on
// the other side of its axis); one tilted out of the plan is drawn as its shadow in plan. Before, a tilted ellipse
// was drawn as if seen along its own normal: a circle's worth of arcs where an ellipse is seen. False for one that
// stands upright (seen from above it is a line): nothing is drawn.
bool DrawEllipseAsArcs(host::db::Ellipse& ellipse, ObjectId space) {
    std::unique_ptr<host::db::Ellipse> shadow;
    const host::db::Ellipse* flat = &ellipse;
    if (host::db::turnFaceUp(ellipse) == host::db::FaceUp::Tilted) {
        shadow = host::db::planShadow(ellipse);
        if (!shadow) return false;
        flat = shadow.get();
    }
    const host::ge::Vector3d major = flat->majorAxis();
    const double axisAngle = std::atan2(major.y, major.x);
    const double a = major.length();
    const double b = a * flat->radiusRatio();
    if (flat->isClosed()) AddEllipseAsArcs(flat->center(), axisAngle, a, b, space);
    else AddEllipseArcAsArcs(flat->center(), axisAngle, a, b, flat->startAngle(), flat->endAngle(), space);
    return true;
}

// The entities inside the definitions of the block references among `ids`, and of the references inside those,
// each definition once. Contour creation explodes every reference and then refuses the splines and ellipses that
// come out of them: a conversion of the selection converts them inside their definitions, so that what the check
// refuses, the conversion on "all" reaches.
std::vector<ObjectId> EntitiesInsideReferencedBlocks(const std::vector<ObjectId>& ids) {
    std::vector<ObjectId> found, pending;
    std::unordered_set<ObjectId> seen;
    const auto takeReference = [&pending](ObjectId id) {
        host::db::ObjectPtr<host::db::BlockReference> reference(id, OpenMode::Read);
        if (reference) pending.push_back(reference->blockTableRecord());
    };
    for (const ObjectId id : ids) takeReference(id);
    while (!pending.empty()) {
        const ObjectId block = pending.back();
        pending.pop_back();
        if (block.isNull() || !seen.insert(block).second) continue;
        std::vector<ObjectId> contents;
        {
            host::db::ObjectPtr<host::db::BlockTableRecord> record(block, OpenMode::Read);
            if (!record || record->isLayout()) continue;
            contents = record->entityIds();
        }
        for (const ObjectId id : contents) {
            found.push_back(id);
            takeReference(id);
        }
    }
    return found;
}

bool IsSpline(ObjectId id) {
    host::db::ObjectPtr<host::db::Entity> entity(id, OpenMode::Read);
    return entity && IsClass(*entity, "AcDbSpline");
}

}  // namespace

void CommandConvertSplineToPolyline() {
    SetSysVarInt("PLINECONVERTMODE", 1);
    int converted = 0, left = 0;
    {
        const UserSelection selection;
        const std::vector<ObjectId> ids = selection.ids();
        const std::optional<int> segmentType =
            ids.empty() ? std::nullopt : AskWholeNumber(kSegmentTypeText, kDefaultSegmentType, kMaxSegmentType);
        const std::optional<int> precision =
            segmentType ? AskWholeNumber(kSplinePrecisionText, kDefaultSplinePrecision, kMaxSplinePrecision)
                        : std::nullopt;
        if (precision) {
            SetSysVarInt("PLINECONVERTMODE", static_cast<short>(*segmentType));
            // Each spline, and each inside the blocks the selection references (in their definitions), becomes a
            // polyline as the host's PEDIT makes it, with no segment shorter than ten joining distances: contour
            // creation joins ends within one, and segments of a few millionths (at a point where the curve
            // stops) were swallowed there and left closed splines open.
            const host::ed::SplineConversion conversion{*precision, *segmentType == 1, ShortestConvertedSegment()};
            std::vector<ObjectId> splines = ids;
            const std::vector<ObjectId> inside = EntitiesInsideReferencedBlocks(ids);
            splines.insert(splines.end(), inside.begin(), inside.end());
            for (const ObjectId id : splines) {
                if (!IsSpline(id)) continue;
                // Only a spline replaced counts: one of no length (its points on one point) stays as it is.
                if (host::ed::convertToPolyline(id, conversion, nullptr) == host::db::Status::Ok) ++converted;
                else ++left;
            }
        }
    }
    PrintLocalized(kConvertedSplinesText, converted);
    if (left > 0) PrintLocalized(kSplinesLeftText, left);
}

void CommandConvertEllipseToPolyline() {
    SetSysVarInt("PELLIPSE", 1);
    int converted = 0;
    {
        const UserSelection selection;
        std::vector<ObjectId> ids = selection.ids();
        const std::vector<ObjectId> inside = EntitiesInsideReferencedBlocks(ids);
        ids.insert(ids.end(), inside.begin(), inside.end());
        for (const ObjectId id : ids) {
            host::db::ObjectPtr<host::db::Entity> entity(id, OpenMode::Write);
            if (!entity || !IsClass(*entity, "AcDbEllipse")) continue;
            auto* ellipse = host::db::objectCast<host::db::Ellipse*>(entity.get());
            if (ellipse == nullptr) continue;
            // The new arcs take the current layer: the ellipse's own. The frame gives the user's layer back. An
            // ellipse inside a block definition is replaced there; one in a drawing's space, in model space.
            SetCurrentLayer(entity->layer());
            ObjectId space;
            {
                host::db::ObjectPtr<host::db::BlockTableRecord> owner(entity->ownerId(), OpenMode::Read);
                if (owner && !owner->isLayout()) space = entity->ownerId();
            }
            if (!DrawEllipseAsArcs(*ellipse, space)) {
                // Standing upright it has nothing to cut: it is named and left, as contour creation names it.
                NameUprightCurve(*ellipse);
                continue;
            }
            entity->erase();
            ++converted;
        }
    }
    PrintLocalized(kConvertedEllipsesText, converted);
}

void CommandSmoothingPolyline() {
    const CLaserSettings& settings = LaserSettings();
    int converted = 0, pointsBefore = 0, pointsAfter = 0;
    {
        const UserSelection selection;
        const std::vector<ObjectId> ids = selection.ids();
        double deviation = 0.0;
        if (!selection.cancelled() && AskDeviation(SettingLength(settings, settings.AutoDelSementMinChord), deviation)) {
            for (const ObjectId id : ids) {
                ObjectId target = id;
                {
                    host::db::ObjectPtr<host::db::Polyline3d> polyline3d(id, OpenMode::Write);
                    if (polyline3d) {
                        ObjectId flat;
                        Replace3dPolyline(*polyline3d, flat);
                        if (flat.isNull()) continue;
                        target = flat;
                    }
                }
                host::db::ObjectPtr<host::db::LwPolyline> polyline(target, OpenMode::Write);
                if (!polyline) continue;
                ++converted;
                pointsBefore += static_cast<int>(polyline->numVerts());
                SmoothPolyline(*polyline, 1, SettingLength(settings, settings.AutoDelSementMinSize), deviation);
                pointsAfter += static_cast<int>(polyline->numVerts());
            }
        }
    }
    PrintLocalized(kConvertedPolylinesText, converted, pointsBefore, pointsAfter);
}
