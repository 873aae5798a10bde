// Finding and removing the drawn objects that have no extent in plan before contours are made of the drawing.
#include "laser/contours/degenerate_entities.h"

#include <vector>

#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "laser/contours/contour_records.h"
#include "laser/contours/drawing_validation.h"

namespace {

const TwoLanguageText kDegenerateNote = {
    "\n\rObjects without length (polylines of one point or of no length, lines of no length, splines whose control "
    "points coincide, circles, arcs and ellipses too small to cut) take no part in the contours and are removed: %i",
    "\n\rОбъекты без длины (полилинии из одной точки или нулевой длины, отрезки нулевой длины, сплайны с "
    "совпадающими управляющими точками, окружности, дуги и эллипсы, слишком малые для резки) не входят в контуры и "
    "удалены: %i",
};

// Erased since the count was last taken.
int erasedCount = 0;

// The layers of the job's own texts and path, which contour creation keeps as they are.
bool OnJobLayer(const host::db::Entity& entity) { return IsJobLayer(entity.layer()); }

// Whether all the points coincide in plan, by the host's point equality on x and y (a flat part has no use for
// z: a line standing upright is nothing in plan). No points at all count as coinciding. The points are asked for
// one by one and the walk stops at the first that differs: a sheet's polylines each gave all their points to a
// list of their own for an answer their second point settles.
template <class PointAt>
bool AllCoincideInPlan(std::size_t count, PointAt pointAt) {
    if (count == 0) return true;
    const host::ge::Point2d first = pointAt(0).to2d();
    for (std::size_t i = 0; i < count; ++i) {
        if (!pointAt(i).to2d().isEqualTo(first)) return false;
    }
    return true;
}

}  // namespace

bool IsDegenerateInPlan(const host::db::Entity& entity) {
    if (const auto* line = host::db::objectCast<const host::db::Line*>(&entity)) {
        return AllCoincideInPlan(2, [&](std::size_t i) { return i == 0 ? line->start() : line->end(); });
    }
    if (const auto* lw = host::db::objectCast<const host::db::LwPolyline*>(&entity)) {
        return AllCoincideInPlan(lw->numVerts(), [&](std::size_t i) {
            host::ge::Point3d p;
            lw->getPointAt(static_cast<unsigned>(i), p);
            return p;
        });
    }
    if (const auto* polyline = host::db::objectCast<const host::db::PolylineWithVertices*>(&entity)) {
        const std::vector<host::ge::Point3d> points = polyline->vertexPositions();
        return AllCoincideInPlan(points.size(), [&](std::size_t i) { return points[i]; });
    }
    // A circle or arc whose radius is within the smallest length the conversions keep: cut, it was a pierce and a
    // G03 without I and J (radius 1e-9 to 1e-3), and one of radius 0 did not let the drawing open at all.
    if (const auto* circle = host::db::objectCast<const host::db::Circle*>(&entity)) {
        return !(circle->radius() > ShortestConvertedSegment());
    }
    if (const auto* arc = host::db::objectCast<const host::db::Arc*>(&entity)) {
        return !(arc->radius() > ShortestConvertedSegment());
    }
    if (const auto* ellipse = host::db::objectCast<const host::db::Ellipse*>(&entity)) {
        return !(ellipse->majorAxis().length() > ShortestConvertedSegment());
    }
    if (const auto* spline = host::db::objectCast<const host::db::Spline*>(&entity)) {
        // The same measure as the drawing check and the spline conversion: what they leave, this removes.
        return !SplineHasLength(*spline, ShortestConvertedSegment());
    }
    return false;
}

int RemoveDegenerateEntities() {
    host::db::Database* db = host::db::workingDatabase();
    if (db == nullptr) return 0;
    std::vector<host::db::ObjectId> found;
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db->modelSpaceId(), host::db::OpenMode::Read);
        if (!space) return 0;
        for (host::db::ObjectId id : space->entityIds()) {
            const auto* entity = host::db::objectCast<const host::db::Entity*>(db->peek(id));
            // The layer's name is looked up only for the few without extent.
            if (entity && !entity->isErased() && IsDegenerateInPlan(*entity) && !OnJobLayer(*entity)) {
                found.push_back(id);
            }
        }
    }
    int erased = 0;
    for (host::db::ObjectId id : found) {
        host::db::ObjectPtr<host::db::Entity> entity(id, host::db::OpenMode::Write);
        if (entity && entity->erase() == host::db::Status::Ok) ++erased;
    }
    erasedCount += erased;
    return erased;
}

bool EraseIfDegenerate(host::db::Entity& entity) {
    if (!IsDegenerateInPlan(entity) || OnJobLayer(entity) || entity.erase() != host::db::Status::Ok) return false;
    ++erasedCount;
    return true;
}

int TakeDegenerateCount() {
    const int taken = erasedCount;
    erasedCount = 0;
    return taken;
}

void PrintDegenerateEntitiesNote(int count) {
    if (count > 0) PrintLocalized(kDegenerateNote, count);
}
