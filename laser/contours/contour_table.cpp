// Building the contour table of a drawing's cutting job from its polylines, circles and points.
#include "laser/contours/contour_table.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cadlib/layers.h"
#include "cadlib/messages.h"
#include "cadlib/polyline_contour.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/entity_data.h"
#include "host/sys/text_case.h"
#include "laser/contours/contour_records.h"
#include "laser/contours/segment_correction.h"
#include "laser/job/drawing_slot.h"
#include "laser/settings/laser_settings.h"

using host::db::EntityName;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;

namespace {

// The first %s takes the layer name ("" when even a peek fails); the second takes the host's
// status text for the failed open.
const TwoLanguageText kContourNotOpened = {
    "\n\rA contour on layer \"%s\" cannot be changed (%s) and is left out of the contour table.",
    "\n\rКонтур на слое \"%s\" нельзя изменить (%s), он не войдёт в таблицу контуров.",
};

// Fills `record` from one selected entity. Answers false when the entity cannot be used (it has been reported).
bool ReadContour(ObjectId id, int typeCode, ContourRecord& record) {
    // Each call starts from a default record, so nothing carries over between entities. Only
    // polylines are opened for write, because CorrectPolylineSegments may change their segments;
    // the others are opened for read.
    const CLaserSettings& settings = LaserSettings();
    record = ContourRecord{};
    record.handle = id.handle().value;
    const OpenMode mode = typeCode == kEntityPolyline ? OpenMode::Write : OpenMode::Read;
    ObjectPtr<host::db::Entity> entity(id, mode);
    if (!entity) {
        std::string layer;
        // The entity could not be opened, so its layer is read by peeking, only to name it in the
        // message.
        if (const auto* e = host::db::objectCast<const host::db::Entity*>(id.database()->peek(id))) layer = e->layer();
        PrintLocalized(kContourNotOpened, layer.c_str(), host::db::statusText(entity.status()));
        return false;
    }
    const std::string layer = entity->layer();
    // Role is decided by the entity's own line type, compared without case to the stock line type
    // of the settings.
    record.role = host::sys::equalsNoCase(entity->linetype(), settings.TypeLineStock) ? kRoleStock : kRolePart;

    // A point's extents collapse to its position. Area and closure keep their defaults.
    if (auto* point = host::db::objectCast<host::db::PointEntity*>(entity.get())) {
        record.shape = kShapePoint;
        record.minX = record.maxX = point->position().x;
        record.minY = record.maxY = point->position().y;
        record.kind = ContourTableKind(layer, true);
        return true;
    }
    // Example: radius 10 at centre (5, 5) gives area ≈ 314.16 and box (-5, -5) to (15, 15).
    if (auto* circle = host::db::objectCast<host::db::Circle*>(entity.get())) {
        const double r = circle->radius();
        const host::ge::Point3d c = circle->center();
        record.shape = kShapeCircle;
        record.closure = kClosureClosed;
        record.area = std::numbers::pi * r * r;
        record.minX = c.x - r;
        record.minY = c.y - r;
        record.maxX = c.x + r;
        record.maxY = c.y + r;
        record.kind = ContourTableKind(layer, false);
        return true;
    }
    if (auto* polyline = host::db::objectCast<host::db::LwPolyline*>(entity.get())) {
        record.shape = kShapePolyline;
        // The correction runs first, so the area, closure and extents below describe the corrected
        // polyline.
        CorrectPolylineSegments(*polyline, static_cast<std::uint8_t>(settings.AutoDelSementStatus),
                                SettingLength(settings, settings.AutoDelSementMinSize),
                                SettingLength(settings, settings.AutoDelSementMinChord),
                                kCorrectionPrintBigRadius);
        record.area = polyline->area();
        record.closure = polyline->isClosed() ? kClosureClosed : kClosureOpen;
        GetPolylineExtents(*polyline, record.minX, record.minY, record.maxX, record.maxY);
        record.kind = ContourTableKind(layer, false);
        return true;
    }
    return false;  // an old-style polyline: the explode stages leave none
}

}  // namespace

// Walks the whole drawing entity by entity. Only polylines, circles and points on layers whose
// visibility answer is 1 are read; entities ReadContour rejects are skipped. If several non-point
// stock contours exist, the last one read is kept as stock.
int BuildContourTable(CuttingJob& job) {
    LayerVisibilityCache visibility;
    std::vector<ContourRecord> records;
    int stockIndex = -1;

    EntityName name;
    // An empty name asks for the drawing's first entity. An empty drawing leaves `more` false, and
    // the table is then just the empty stock record.
    bool more = host::db::entNext(EntityName{}, name) == host::db::RTNORM;
    while (more) {
        std::string layer;
        const int code = ModelSpaceTypeAndLayer(name, layer);
        if ((code == kEntityPolyline || code == kEntityCircle || code == kEntityPoint) &&
            visibility.IsVisible(layer) == 1) {
            ContourRecord record;
            if (ReadContour(host::db::nameToId(name), code, record)) {
                // A point drawn in the stock line type keeps the stock role but is never chosen as
                // the stock contour.
                if (record.role == kRoleStock && record.shape != kShapePoint) {
                    stockIndex = static_cast<int>(records.size());
                }
                records.push_back(record);
            }
        }
        EntityName next;
        // The successor is fetched before `name` moves on; the walk ends when entNext fails at the
        // drawing's end.
        more = host::db::entNext(name, next) == host::db::RTNORM;
        name = next;
    }

    const int n = static_cast<int>(records.size());
    // The stock swaps places with the last record and a copy is appended, giving n + 1 records
    // with the stock at index n. Example: A, S, B (n = 3, stock at 1) becomes A, B, S, S, and
    // contourCount is 3.
    if (stockIndex >= 0) {
        const ContourRecord stock = records[static_cast<std::size_t>(stockIndex)];
        records[static_cast<std::size_t>(stockIndex)] = records[static_cast<std::size_t>(n - 1)];
        records[static_cast<std::size_t>(n - 1)] = stock;
        records.push_back(stock);
    } else {
        // Without stock the extra record at index n is EmptyStockRecord. Example: A, B, C becomes
        // A, B, C, empty stock.
        records.push_back(EmptyStockRecord());
    }
    job.contours = std::move(records);
    job.contourCount = n;
    return n;
}
