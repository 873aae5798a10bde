// The check that a drawing holds only geometry contour creation can handle.
#include "laser/contours/drawing_validation.h"

#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/resbuf.h"
#include "host/ed/filter.h"
#include "host/ed/selection.h"
#include "host/ui/message_box.h"
#include "laser/settings/laser_settings.h"

using host::db::EntityName;
using host::db::ResBuf;
using host::db::ResBufList;

namespace {

// DXF group codes of the selection filters.
constexpr int kFilterOperator = -4;
// Group code 0 filters on the entity's type name, as in "SPLINE" or "POINT".
constexpr int kFilterType = 0;
// Group code 8 filters on the layer name; each layer listed between "<or" and "or>" adds one
// alternative.
constexpr int kFilterLayer = 8;

const TwoLanguageText kInvalidHead = {
    "The part contains invalid contours\n",
    "Деталь содержит недопустимые контуры\n",
};
// Each item format takes the message so far as %s, then the item's running number and its count,
// and answers the message with that numbered item appended.
const TwoLanguageText kSplinesLine = {
    "%s\n%i) Number of splines - %i\nConvert splines to polylines",
    "%s\n%i) Количество сплайнов - %i\nПреобразуйте сплайны в полилинии",
};
const TwoLanguageText kEllipsesLine = {
    "%s\n%i) Number of ellipses - %i\nConvert ellipses to polylines",
    "%s\n%i) Количество эллипсов - %i\nПреобразуйте эллипсы в полилинии",
};
const TwoLanguageText kUnusedLayersLine = {
    "%s\n%i) Number of lines on unused layers - %i\nSet lines to the correct type (for example - Basic, Engraving)",
    "%s\n%i) Количество линий на неиспользуемых слоях - %i\nУстановите линиям правильный тип (например - Основной, "
    "Гравировка)",
};
const TwoLanguageText kStrayPointsLine = {
    "%s\n%i) Number of points on unused layers - %i\nSet points to the correct layer (for example - MarkPoint, "
    "JumperLine...)",
    "%s\n%i) Количество точек на неиспользуемых слоях - %i\nПереместите точки на правильный слой (например - "
    "MarkPoint, JumperLine...)",
};
// The tail takes the whole list as %s and closes it with the request to correct and resubmit.
const TwoLanguageText kInvalidTail = {
    "%s\n\nCorrect the errors and resubmit the command.",
    "%s\n\nИсправьте ошибки и повторите команду.",
};

// The number of entities of model space that pass `filter` (0 when none does). What a layout holds (a title
// block, a viewport) is not the part and is not counted.
int CountSelected(const ResBufList& filter) {
    EntityName set;
    const ResBufList modelSpace = host::ed::modelSpaceOnly(filter);
    // Any status but RTNORM, an empty selection included, counts as 0.
    if (host::ed::ssGet("_X", nullptr, nullptr, &modelSpace, set) != host::db::RTNORM) return 0;
    std::int32_t length = 0;
    // The length's status goes unchecked; the set is freed at once, and only the number leaves.
    host::ed::ssLength(set, length);
    host::ed::ssFree(set);
    return length;
}

// The splines of model space that have a length. One whose points all lie on one point (within the shortest
// segment the conversion makes) draws nothing a machine cuts, the conversion leaves it, and counted, it refused a
// drawing the conversion had done all it could for (an exporter wrote 19 of them into one part).
int CountSplinesWithLength() {
    EntityName set;
    const ResBufList filter = host::ed::modelSpaceOnly({ResBuf(kFilterType, "SPLINE")});
    // The same whole-drawing selection as CountSelected, but each spline is then opened and
    // measured, since a filter cannot test length.
    if (host::ed::ssGet("_X", nullptr, nullptr, &filter, set) != host::db::RTNORM) return 0;
    int count = 0;
    for (const host::db::ObjectId id : host::ed::selectionIds(set)) {
        host::db::ObjectPtr<host::db::Spline> spline(id, host::db::OpenMode::Read);
        // A spline that cannot be opened for read is counted, so an unreadable spline still
        // refuses the drawing.
        if (!spline || SplineHasLength(*spline, ShortestConvertedSegment())) ++count;
    }
    host::ed::ssFree(set);
    return count;
}

}  // namespace

// With AutoConnectDist 0.01 the shortest segment is 0.1.
double ShortestConvertedSegment() { return 10.0 * LaserSettings().AutoConnectDist; }

bool SplineHasLength(const host::db::Spline& spline, double reach) {
    // Only the sampled points are compared, each with the first one; an empty result leaves the
    // loop unentered and answers false.
    const std::vector<host::ge::Point3d> points = spline.tessellate(8);
    for (const host::ge::Point3d& p : points) {
        // The test is strict: with reach 0.1, a spline whose farthest sample lies exactly 0.1 from
        // the first has no length.
        if (p.distanceTo(points.front()) > reach) return true;
    }
    return false;
}

InvalidGeometryCounts CountInvalidGeometry() {
    InvalidGeometryCounts counts;
    counts.splines = CountSplinesWithLength();
    // An "<or" around a single type selects just what the bare type would.
    counts.ellipses = CountSelected({ResBuf(kFilterOperator, "<or"), ResBuf(kFilterType, "ELLIPSE"),
                                     ResBuf(kFilterOperator, "or>")});
    // The layer test ignores type, so an entity may be counted twice: a spline on an unknown layer
    // counts among the splines and among the entities on unused layers.
    ResBufList unused = {ResBuf(kFilterOperator, "<not"), ResBuf(kFilterOperator, "<or")};
    for (std::string_view layer : kContourDrawingLayers) unused.emplace_back(kFilterLayer, std::string(layer));
    unused.emplace_back(kFilterOperator, "or>");
    unused.emplace_back(kFilterOperator, "not>");
    counts.onUnusedLayers = CountSelected(unused);
    // A point on layer "0" is counted here even though "0" is an allowed layer.
    counts.strayPoints = CountSelected({ResBuf(kFilterOperator, "<and"), ResBuf(kFilterType, "POINT"),
                                        ResBuf(kFilterOperator, "<not"), ResBuf(kFilterOperator, "<or"),
                                        ResBuf(kFilterLayer, "MarkPoint"), ResBuf(kFilterLayer, "JumperLine"),
                                        ResBuf(kFilterOperator, "or>"), ResBuf(kFilterOperator, "not>"),
                                        ResBuf(kFilterOperator, "and>")});
    return counts;
}

int CountTextsOnEngravingLayers() {
    // Both conditions must hold: the type is TEXT or MTEXT, and the layer is one of the two
    // engraving layers.
    return CountSelected({ResBuf(kFilterOperator, "<and"), ResBuf(kFilterOperator, "<or"), ResBuf(kFilterType, "TEXT"),
                          ResBuf(kFilterType, "MTEXT"), ResBuf(kFilterOperator, "or>"), ResBuf(kFilterOperator, "<or"),
                          ResBuf(kFilterLayer, "EngraveLine"), ResBuf(kFilterLayer, "EngraveAndMarkLine"),
                          ResBuf(kFilterOperator, "or>"), ResBuf(kFilterOperator, "and>")});
}

std::string FormatInvalidGeometryMessage(const InvalidGeometryCounts& counts) {
    std::string text = Localized(kInvalidHead);
    // The number advances only for printed items, so the numbers stay consecutive: counts 0, 3, 0,
    // 2 give 1) ellipses and 2) points.
    int line = 1;
    const std::pair<const TwoLanguageText*, int> items[] = {
        {&kSplinesLine, counts.splines},
        {&kEllipsesLine, counts.ellipses},
        {&kUnusedLayersLine, counts.onUnusedLayers},
        {&kStrayPointsLine, counts.strayPoints},
    };
    for (const auto& [format, count] : items) {
        if (count <= 0) continue;
        // The previous text goes in as %s and the result replaces it.
        text = FormatLocalized(*format, text.c_str(), line, count);
        ++line;
    }
    return FormatLocalized(kInvalidTail, text.c_str());
}

int ValidateContourDrawing() {
    const InvalidGeometryCounts counts = CountInvalidGeometry();
    // Nothing is shown when all four counts are 0.
    if (counts.Clean()) return 0;
    host::ui::messageBox(FormatInvalidGeometryMessage(counts), {}, host::ui::MB_OK);
    // The answer comes only after the user dismisses the box.
    return -1;
}
