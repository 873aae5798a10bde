// Contour creation: the stages in their order, the summary of the contour table, and the command bodies.
#include "laser/contours/contour_creation.h"

#include <chrono>
#include <cmath>
#include <string>

#include "cadlib/command_clock.h"
#include "cadlib/groups.h"
#include "cadlib/host_commands.h"
#include "cadlib/host_variables.h"
#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/entity_data.h"
#include "host/db/resbuf.h"
#include "host/ed/command.h"
#include "host/ed/filter.h"
#include "host/ed/selection.h"
#include "host/sys/text_case.h"
#include "host/ui/message_box.h"
#include "laser/contours/block_explode.h"
#include "laser/contours/clamps_trim_lines.h"
#include "laser/contours/contour_classification.h"
#include "laser/contours/contour_duplicates.h"
#include "laser/contours/contour_entity_table.h"
#include "laser/contours/contour_joining.h"
#include "laser/contours/contour_pair_intersections.h"
#include "laser/contours/contour_table.h"
#include "laser/contours/degenerate_entities.h"
#include "laser/contours/drawing_validation.h"
#include "laser/contours/jumper_points.h"
#include "laser/contours/line_intersection_check.h"
#include "laser/contours/node_cleanup.h"
#include "laser/contours/segment_correction.h"
#include "laser/contours/tilted_curves.h"
#include "laser/frame/status_line.h"
#include "laser/job/drawing_slot.h"
#include "laser/job/job_life_cycle.h"
#include "laser/nc/nc_services.h"
#include "laser/path/path_deletion.h"
#include "laser/settings/laser_settings.h"

using host::db::EntityName;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::db::ResBuf;
using host::db::ResBufList;
using host::db::RTSTR;

namespace {

const TwoLanguageText kCountsLine = {
    "\n\rAll contours = %i, Unclose = %i, Inside = %i, Outside = %i",
    "\n\rВсего контуров = %i, Незамкнутых = %i, Внутренних = %i, Наружных = %i",
};
const TwoLanguageText kNoContoursLine = {
    "\n\rContours are not found",
    "\n\rКонтуры не найдены",
};
const TwoLanguageText kWarningHead = {
    "Warning:\n\r",
    "Внимание:\n\r",
};
const TwoLanguageText kIntersectingPairsLine = {
    "\n\r%i. Intersecting pairs contours - %i          ",
    "\n\r%i. Пересекающихся пар контуров - %i          ",
};
const TwoLanguageText kUnclosedLine = {
    "\n\r%i. Unclosed contours - %i            ",
    "\n\r%i. Незамкнутых контуров - %i            ",
};
const TwoLanguageText kRoundDuplicatesLine = {
    "\n\rCircles and arcs drawn twice over each other: %i removed",
    "\n\rОкружностей и дуг, начерченных дважды друг на друге: удалено %i",
};
const TwoLanguageText kContourDuplicatesLine = {
    "\n\rContours drawn twice over each other: %i removed",
    "\n\rКонтуров, начерченных дважды друг на друге: удалено %i",
};
const TwoLanguageText kNearDuplicatesLine = {
    "\n\rContours drawn twice a little apart (touching, within half the kerf): %i removed",
    "\n\rКонтуров, начерченных дважды чуть в стороне друг от друга (касаются, в пределах половины реза): удалено %i",
};
const TwoLanguageText kLeftOutOfBlocksLine = {
    "\n\rHatches, images and other objects of blocks that are not cut are left out as the blocks are exploded: %i",
    "\n\rШтриховки, изображения и другие объекты блоков, которые не режутся, при расчленении блоков опущены: %i",
};
const TwoLanguageText kWaitPlease = {
    "Wait please ...",
    "Подождите, пожалуйста ...",
};
const TwoLanguageText kWaitLine = {
    "\n\r%s\n\r",
    "\n\r%s\n\r",
};
const TwoLanguageText kTimeWord = {
    "Time",
    "Время",
};
const TwoLanguageText kTimeLine = {
    "\n\r%s  %s\n\r",
    "\n\r%s  %s\n\r",
};
// A closed contour made of arcs shorter than the smallest segment only, which segment correction removes: %.3f,
// %.3f a point on it, %.4f its extent, %.4f the smallest segment (AutoDelSementMinSize).
const TwoLanguageText kContourFinerThanSegmentLine = {
    "\n\rA closed contour at %.3f,%.3f, %.4f across, is drawn with arcs shorter than the smallest segment (%.4f) "
    "only: it is left out and not cut",
    "\n\rЗамкнутый контур в точке %.3f,%.3f размером %.4f нарисован только дугами короче наименьшего сегмента "
    "(%.4f): он пропущен и не вырезается",
};

const TwoLanguageText kNotCreatedLine = {
    "\n\rError - Contours are not created. Correct the errors in the contours and repeat the command.\n\r",
    "\n\rОшибка - Контуры не созданы. Исправьте ошибки в контурах и повторите команду.\n\r",
};
const TwoLanguageText kNoJobLine = {
    "\n\rThe drawing has no cutting job: contours are not created.\n\r",
    "\n\rУ чертежа нет задания на резку: контуры не созданы.\n\r",
};
const TwoLanguageText kPathRemovedLine = {
    "\n\rThe cutting path was removed: the contours are made again. Make the path again (NCSliceAuto or NCSlice).",
    "\n\rПуть резки удален: контуры создаются заново. Постройте путь снова (NCSliceAuto или NCSlice).",
};
const TwoLanguageText kTextsNotEngravedLine = {
    "\n\rTexts on the engraving layer are not engraved: %i passed over. Engrave a text with InsertText (or "
    "InsertText2), which draws it as lines.",
    "\n\rТексты на слое гравировки не гравируются: пропущено %i. Гравируйте текст командой InsertText (или "
    "InsertText2), которая рисует его линиями.",
};
const TwoLanguageText kDeleteCenterHead = {
    "\n\rDelete all lines of type line CENTER*\n\r",
    "\n\rУдаление всех линий с типом линии CENTER*\n\r",
};
const TwoLanguageText kDeleteCenterCount = {
    "\n\rDelete %i objects\n\r",
    "\n\rУдалено объектов: %i\n\r",
};

// The pair-count check of finished contours runs when CheckIntersect holds exactly this value.
constexpr int kCheckContourPairs = 1001;
// What the name of a centre line's line type contains.
constexpr const char* kCenterLinetypeMark = "CENTER";

std::vector<ContourStageTime>* stageTimes = nullptr;

// Measures one stage while it lives, when someone collects the times.
class StageClock {
public:
    explicit StageClock(const char* stage) : stage_(stage), start_(std::chrono::steady_clock::now()) {}
    ~StageClock() {
        if (stageTimes == nullptr) return;
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        stageTimes->push_back({stage_, std::chrono::duration<double, std::milli>(elapsed).count()});
    }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

private:
    const char* stage_;
    std::chrono::steady_clock::time_point start_;
};

// Runs `read` on a selection of model space through `filter`; the set is freed afterwards. A part is drawn in
// model space: a layout's title block, frame or viewport is no geometry of it.
template <class Read>
void WithSelection(const ResBufList& filter, Read read) {
    EntityName set;
    const ResBufList modelSpace = host::ed::modelSpaceOnly(filter);
    if (host::ed::ssGet("_X", nullptr, nullptr, &modelSpace, set) != host::db::RTNORM) return;
    read(set);
    host::ed::ssFree(set);
}

// Releases the working tables of the drawn pieces and a selection still held.
void ReleaseStage(ContourEntityStage& stage) {
    if (!stage.ContourSelection.isNil()) host::ed::ssFree(stage.ContourSelection);
    stage.ContourSelection = EntityName{};
    stage.ReleaseEntityTables();
}

// The stages from the explode to the joining; the tables of drawn pieces exist only in here.
int CollectEntityStages(CuttingJob& job, ContourEntityStage& stage) {
    const CLaserSettings& settings = LaserSettings();
    {
        StageClock clock("explode");
        WithSelection({ResBuf(-4, "<or"), ResBuf(0, "INSERT"), ResBuf(0, "POLYLINE"), ResBuf(0, "LWPOLYLINE"),
                       ResBuf(-4, "or>")},
                      [&](const EntityName& set) {
                          TakeLeftOutOfBlocks();
                          ExplodeBlocksAndPolylines(job, set);
                          ExplodeNestedBlocks(job, set);
                          if (const int leftOut = TakeLeftOutOfBlocks(); leftOut > 0)
                              PrintLocalized(kLeftOutOfBlocksLine, leftOut);
                      });
    }
    {
        // What came out of the blocks is held to the same rules as what was drawn loose.
        StageClock clock("validation after explode");
        RemoveDegenerateEntities();
        if (ReplaceTiltedCurvesByShadows().upright > 0 || ValidateContourDrawing() != 0) return -1;
    }
    {
        StageClock clock("trim lines");
        WithSelection({ResBuf(-4, "<and"), ResBuf(8, kTrimLineLayer), ResBuf(0, "LINE"), ResBuf(-4, "and>")},
                      [&](const EntityName& set) { ReadTrimLines(job, set); });
    }
    {
        StageClock clock("entity table and nodes");
        ExplodeLoosePolylines(stage);
    }
    {
        StageClock clock("duplicates");
        int roundRemoved = 0;
        RemoveDuplicateEntities(stage, &roundRemoved);
        // Copies of one contour drawn with other pieces (a circle over a polyline, a converted spline, a second
        // layer) or a few microns apart: before, both were kept and the hole was cut twice, or taken for a part
        // inside a hole and not cut at all, or the copies were refused as crossing lines.
        const ContourDuplicateCount copies =
            RemoveContoursDrawnTwice(stage, ContourCopyTolerance(), ContourNearCopyTolerance());
        if (roundRemoved + copies.round > 0) PrintLocalized(kRoundDuplicatesLine, roundRemoved + copies.round);
        if (copies.other > 0) PrintLocalized(kContourDuplicatesLine, copies.other);
        if (copies.apart > 0) PrintLocalized(kNearDuplicatesLine, copies.apart);
    }
    {
        StageClock clock("triple nodes");
        if (CheckTripleNodes(stage) != 0) return -1;
    }
    if (settings.CheckIntersect != 0) {
        StageClock clock("line intersections");
        if (CheckLineIntersectionsOnCreation(stage) > 0) return -1;
    }
    {
        StageClock clock("merge at nodes");
        MergeEntitiesAtNodes(stage);
    }
    StageClock clock("joining");
    // The table goes before PEDIT builds the polylines: kept, a sheet's table of pieces stood at the command's
    // peak of memory beside everything the joins make.
    const GroupPieces pieces = CompactAndGroupPieces(stage);
    stage.ReleaseEntityTables();
    return JoinGroupPieces(pieces);
}

// Shows the warning box when crossing contour pairs (CheckIntersect 1001) or warned-about unclosed contours exist.
void ShowCreationWarnings(const CuttingJob& job) {
    const CLaserSettings& settings = LaserSettings();
    std::string text = Localized(kWarningHead);
    int line = 0;
    if (settings.CheckIntersect == kCheckContourPairs) {
        const int pairs = CheckContourPairIntersections(kContourPairCountMode, job);
        if (pairs > 0) {
            line = 1;
            text += FormatLocalized(kIntersectingPairsLine, 1, pairs);
        }
    }
    if (settings.WarnUnclose != 0 && job.unclosedCount > 0) {
        ++line;
        text += FormatLocalized(kUnclosedLine, line, static_cast<int>(job.unclosedCount));
    }
    if (line == 0) return;
    text += "\n\r";
    host::ui::messageBox(text, {}, host::ui::MB_OK);
}

// Net area: closed outer contours add their area, closed inner ones take it away.
double NetArea(const CuttingJob& job) {
    double net = 0.0;
    for (int i = 0; i < job.contourCount; ++i) {
        const ContourRecord& r = job.contours[static_cast<std::size_t>(i)];
        if (r.closure == kClosureOpen) continue;
        if (r.placement == kPlacementOuter) net += r.area;
        if (r.placement == kPlacementInner) net -= r.area;
    }
    return net;
}

// The extents of the contours into the job and the drawing's insertion base at their middle.
void StoreExtents(CuttingJob& job) {
    if (job.contourCount <= 0) return;
    const ContourRecord& first = job.contours[0];
    host::ge::Point3d low(first.minX, first.minY, 0.0), high(first.maxX, first.maxY, 0.0);
    for (int i = 1; i < job.contourCount; ++i) {
        const ContourRecord& r = job.contours[static_cast<std::size_t>(i)];
        if (r.minX < low.x) low.x = r.minX;
        if (r.minY < low.y) low.y = r.minY;
        if (r.maxX > high.x) high.x = r.maxX;
        if (r.maxY > high.y) high.y = r.maxY;
    }
    job.extentsMin = low;
    job.extentsMax = high;
    SetSysVarPoint3d("INSBASE", host::ge::Point3d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0));
}

}  // namespace

void SetContourStageTimes(std::vector<ContourStageTime>* sink) { stageTimes = sink; }

// Names each closed contour that segment correction left without area, and keeps it in the job for NCCreate.
static void NameCollapsedContours(CuttingJob& job) {
    const double smallest = SettingLength(LaserSettings(), LaserSettings().AutoDelSementMinSize);
    for (const CollapsedContour& c : TakeCollapsedContours()) {
        PrintLocalized(kContourFinerThanSegmentLine, c.at.x, c.at.y, c.across, smallest);
        job.contoursLeftOut.push_back({c.at, c.across});
    }
}

int CollectContourGeometry(CuttingJob& job, ContourEntityStage& stage) {
    job.clampCount = 0;
    job.trimLineBits = 0;
    // Objects without length (an exporter's one-point polyline at the start of each loop, a line from a point to
    // itself) are removed before anything else reads the drawing, again after the blocks are exploded, and where
    // segment correction leaves a polyline of one point; one note counts them all. Before, a one-point polyline
    // could not be exploded, was made a contour of its own, and the hole it sat on was left without a path.
    TakeDegenerateCount();
    TakeCollapsedContours();
    job.contoursLeftOut.clear();
    RemoveDegenerateEntities();
    // A circle, arc or ellipse out of the plan plane is cut as it is seen from above, or named.
    const bool upright = ReplaceTiltedCurvesByShadows().upright > 0;
    bool valid = false;
    {
        StageClock clock("validation");
        valid = !upright && ValidateContourDrawing() == 0;
    }
    const int result = valid ? CollectEntityStages(job, stage) : -1;
    PrintDegenerateEntitiesNote(TakeDegenerateCount());
    // A hole drawn with arcs shorter than the smallest segment only (an eye a twentieth of a millimetre across)
    // loses them all to segment correction. Before, it was counted among the objects without length and nobody
    // learnt that a hole of the drawing was not cut.
    NameCollapsedContours(job);
    ReleaseStage(stage);
    return result;
}

double PartFillRatio(const CuttingJob& job) {
    if (job.contourCount <= 0 || job.contours.empty()) return 0.0;
    double largest = 0.0;
    int chosen = 0;
    for (int i = 0; i < job.contourCount; ++i) {
        const ContourRecord& r = job.contours[static_cast<std::size_t>(i)];
        if (r.role == kRolePart && r.placement == kPlacementOuter && r.area > largest) {
            largest = r.area;
            chosen = i;
        }
    }
    const ContourRecord& r = job.contours[static_cast<std::size_t>(chosen)];
    const double box = (r.maxY - r.minY) * (r.maxX - r.minX);
    // A point or an empty stock has no box: no ratio rather than 0/0.
    if (!(box > 0.0)) return 0.0;
    return largest / box;
}

int CreateContours() {
    CLaserSettings& settings = LaserSettings();
    PrepareDrawingJob(settings);
    DrawingSlot* slot = CurrentSlot(settings);
    CuttingJob* job = CurrentJob(settings);
    if (slot == nullptr || job == nullptr) {
        PrintLocalized(kNoJobLine);
        return 0;
    }
    // Making the contours again takes the path made on the old ones with them; the user is told (a check such as
    // NCCheckIntersect made the contours again and the path was gone without a word).
    if (job->pathGroupCount > 0) {
        CommandDelAll();
        PrintLocalized(kPathRemovedLine);
    }
    RemoveGroupsContaining("");
    SetSysVarInt("CMDECHO", 0);
    job->contours.clear();
    job->contourCount = 0;

    if (CollectContourGeometry(*job) != 0) return 0;

    {
        StageClock clock("contour table");
        BuildContourTable(*job);
        NameCollapsedContours(*job);
    }
    {
        StageClock clock("classification");
        ClassifyContourNesting(*job);
        AttachJumperPoints(*job);
    }
    StageClock clock("summary and job data");
    job->partFillRatio = PartFillRatio(*job);
    UpdateStatusLine();
    if (job->contourCount != 0) {
        PrintLocalized(kCountsLine, static_cast<int>(job->baseInner + job->baseOuter + job->unclosedCount),
                       static_cast<int>(job->unclosedCount), static_cast<int>(job->baseInner),
                       static_cast<int>(job->baseOuter));
    } else {
        PrintLocalized(kNoContoursLine);
    }
    job->netArea = NetArea(*job);
    StoreExtents(*job);
    ++slot->changeCounter;
    slot->locked = 0;
    WriteJobData(settings);
    ShowCreationWarnings(*job);
    host::ed::command({ResBuf(RTSTR, "_.zoom"), ResBuf(RTSTR, "_E")});
    return 0;
}

// The line type an entity is drawn with: its own, or its layer's when it has none of its own ("ByLayer").
// Centre lines drawn in other CAD programs usually sit on a layer of a CENTER line type.
static std::string EffectiveLinetype(const host::db::Entity& entity) {
    std::string own = entity.linetype();
    if (!host::sys::equalsNoCase(own, "ByLayer")) return own;
    ObjectPtr<host::db::LayerTableRecord> layer(entity.layerId(), OpenMode::Read);
    if (!layer) return own;
    ObjectPtr<host::db::LinetypeTableRecord> linetype(layer->linetypeId(), OpenMode::Read);
    return linetype ? linetype->name() : own;
}

int EraseCenterLines() {
    int erased = 0;
    EntityName name;
    bool more = host::db::entNext(EntityName{}, name) == host::db::RTNORM;
    while (more) {
        EntityName next;
        more = host::db::entNext(name, next) == host::db::RTNORM;
        // Read first, and opened for write only to be erased: opening for write looks at the layer's lock and
        // marks the drawing changed, which was a third of this walk for a sheet without a single centre line.
        const ObjectId id = host::db::nameToId(name);
        bool centreLine = false;
        {
            ObjectPtr<host::db::Entity> entity(id, OpenMode::Read);
            centreLine = entity && EffectiveLinetype(*entity).find(kCenterLinetypeMark) != std::string::npos;
        }
        if (centreLine) {
            ObjectPtr<host::db::Entity> entity(id, OpenMode::Write);
            if (entity && entity->erase() == host::db::Status::Ok) ++erased;
        }
        name = next;
    }
    return erased;
}

int PrepareGeometryCommand() {
    return PrepareDrawingJob(LaserSettings());
}

void CommandNCCreateContour() {
    CLaserSettings& settings = LaserSettings();
    SetUcsToWorld();
    host::ed::command({ResBuf(RTSTR, "_.DELCONSTRAINT"), ResBuf(RTSTR, "_All"), ResBuf(RTSTR, "")});
    EraseCenterLines();
    const std::int64_t start = ElapsedClockMilliseconds();
    CollectJobTexts(settings);
    PrintLocalized(kWaitLine, Localized(kWaitPlease));
    CreateContours();
    // A text put on the engraving layer looks engraved on the screen, yet no contour is made of it.
    if (const int texts = CountTextsOnEngravingLayers(); texts > 0) PrintLocalized(kTextsNotEngravedLine, texts);
    const CuttingJob* job = CurrentJob(settings);
    if (job == nullptr || job->contourCount < 1) {
        PrintLocalized(kNotCreatedLine);
        return;
    }
    std::string elapsed;
    FormatElapsedTime(start, elapsed);
    PrintLocalized(kTimeLine, Localized(kTimeWord), elapsed.c_str());
    LoadPostprocessorRuntime();
}

void CommandDeleteAllCenterLine() {
    PrintLocalized(kDeleteCenterHead);
    PrintLocalized(kDeleteCenterCount, EraseCenterLines());
}
