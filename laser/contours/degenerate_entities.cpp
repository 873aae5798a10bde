// Finding and removing the drawn objects that have no extent in plan before contours are made of the drawing.
#include "laser/contours/degenerate_entities.h"

#include <vector>

#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "laser/contours/drawing_validation.h"

namespace {

const TwoLanguageText kDegenerateNote = {
    "\n\rObjects without length (polylines of one point or of no length, lines of no length, splines whose control "
    "points coincide) take no part in the contours and are removed: %i",
    "\n\rОбъекты без длины (полилинии из одной точки или нулевой длины, отрезки нулевой длины, сплайны с "
    "совпадающими управляющими точками) не входят в контуры и удалены: %i",
};

// Erased since the count was last taken.
int erasedCount = 0;

// The layers of the job's own texts and path, which contour creation keeps as they are.
bool OnJobLayer(const host::db::Entity& entity) {
    const std::string layer = entity.layer();
    return layer == "NC_Laser" || layer == "NC_Laser_Off";
}

// Whether all the points coincide in plan, by the host's point equality on x and y (a flat part has no use for
// z: a line standing upright is nothing in plan). No points at all count as coinciding.
bool AllCoincideInPlan(const std::vector<host::ge::Point3d>& points) {
    for (const host::ge::Point3d& p : points) {
        if (!p.to2d().isEqualTo(points.front().to2d())) return false;
    }
    return true;
}

}  // namespace

bool IsDegenerateInPlan(const host::db::Entity& entity) {
    if (const auto* line = dynamic_cast<const host::db::Line*>(&entity)) {
        return AllCoincideInPlan({line->start(), line->end()});
    }
    if (const auto* lw = dynamic_cast<const host::db::LwPolyline*>(&entity)) {
        std::vector<host::ge::Point3d> points;
        for (unsigned i = 0; i < lw->numVerts(); ++i) {
            host::ge::Point3d p;
            lw->getPointAt(i, p);
            points.push_back(p);
        }
        return AllCoincideInPlan(points);
    }
    if (const auto* polyline = dynamic_cast<const host::db::PolylineWithVertices*>(&entity)) {
        return AllCoincideInPlan(polyline->vertexPositions());
    }
    if (const auto* spline = dynamic_cast<const host::db::Spline*>(&entity)) {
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
            const auto* entity = dynamic_cast<const host::db::Entity*>(db->peek(id));
            if (entity && !entity->isErased() && !OnJobLayer(*entity) && IsDegenerateInPlan(*entity)) {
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
    if (OnJobLayer(entity) || !IsDegenerateInPlan(entity) || entity.erase() != host::db::Status::Ok) return false;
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
