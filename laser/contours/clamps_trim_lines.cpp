// Clamps and trim lines of a part drawing, recorded in the cutting job.
#include "laser/contours/clamps_trim_lines.h"

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/resbuf.h"
#include "host/ed/filter.h"
#include "host/ed/selection.h"
#include "laser/job/drawing_slot.h"
#include "laser/settings/laser_settings.h"

using host::db::EntityName;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::db::ResBuf;
using host::db::ResBufList;
using host::ge::Point3d;

namespace {

// Group codes of a selection filter as the host reads them: -4 opens or closes a conditional
// operator, 0 is the entity type and 8 the layer.
constexpr int kFilterOperator = -4;
constexpr int kFilterType = 0;
constexpr int kFilterLayer = 8;

// Runs `read` on a selection of model space through `filter`; the set is freed afterwards.
template <class Read>
void ReadSelection(const ResBufList& filter, Read read) {
    // ssGet with "_X" selects from the whole drawing through the filter, without a prompt; when
    // nothing matches, `read` is not called and there is no set to free.
    EntityName set;
    const ResBufList modelSpace = host::ed::modelSpaceOnly(filter);
    if (host::ed::ssGet("_X", nullptr, nullptr, &modelSpace, set) != host::db::RTNORM) return;
    read(set);
    host::ed::ssFree(set);
}

}  // namespace

// Keeps at most two clamp points, ordered by x and with z flattened to 0: clamps at x 50 and then
// x 20 give slot 0 x 20 and slot 1 x 50, and a third at x 80 replaces slot 1. A later point with
// an x equal to slot 0's takes slot 0.
void RecordClamp(CuttingJob& job, const Point3d& position) {
    const Point3d flat(position.x, position.y, 0.0);
    if (job.clampCount == 0) {
        job.clampPoints[0] = flat;
        job.clampCount = 1;
    } else if (position.x <= job.clampPoints[0].x) {
        job.clampPoints[1] = job.clampPoints[0];
        job.clampPoints[0] = flat;
    } else {
        job.clampPoints[1] = flat;
    }
}

// A selected entity that cannot be opened as a block reference, or whose block name is not exactly
// the clamp name, is skipped; always answers 0.
int ReadClampPositions(CuttingJob& job, const EntityName& set) {
    for (ObjectId id : host::ed::selectionIds(set)) {
        ObjectPtr<host::db::BlockReference> reference(id, OpenMode::Read);
        if (reference && reference->blockName() == kClampBlockName) RecordClamp(job, reference->position());
    }
    return 0;
}

// A line with equal x ends is taken as the vertical trim line, and one with equal y ends as the
// horizontal one. The bits are toggled, so a second vertical line clears the vertical bit again
// while its points stay stored. A zero-length line toggles both bits.
int ReadTrimLines(CuttingJob& job, const EntityName& set) {
    job.trimLineBits = 0;
    for (ObjectId id : host::ed::selectionIds(set)) {
        if (id.isNull()) continue;
        ObjectPtr<host::db::Line> line(id, OpenMode::Read);
        if (!line) continue;
        const Point3d start = line->start(), end = line->end();
        if (start.x == end.x) {
            job.verticalTrimStart = start;
            job.verticalTrimEnd = end;
            job.trimLineBits ^= kTrimLineVertical;
        }
        if (start.y == end.y) {
            job.horizontalTrimStart = start;
            job.horizontalTrimEnd = end;
            job.trimLineBits ^= kTrimLineHorizontal;
        }
    }
    return 0;
}

// Both counts are cleared first, so a drawing without clamps or trim lines leaves the job with
// none. The INSERT filter takes every block reference; ReadClampPositions keeps only the exact
// clamp name.
int ReadClampsAndTrimLines(CuttingJob& job) {
    job.clampCount = 0;
    job.trimLineBits = 0;
    ReadSelection({ResBuf(kFilterOperator, "<and"), ResBuf(kFilterType, "INSERT"), ResBuf(kFilterOperator, "and>")},
                  [&](const EntityName& set) { ReadClampPositions(job, set); });
    ReadSelection({ResBuf(kFilterOperator, "<and"), ResBuf(kFilterLayer, kTrimLineLayer),
                   ResBuf(kFilterType, "LINE"), ResBuf(kFilterOperator, "and>")},
                  [&](const EntityName& set) { ReadTrimLines(job, set); });
    return 0;
}

// Without a current job nothing is read; answers 0 either way.
int ReadClampsAndTrimLines() {
    if (CuttingJob* job = CurrentJob(LaserSettings())) ReadClampsAndTrimLines(*job);
    return 0;
}
