// The job's path totals: the measurement of one path group and the totals over every group.
#pragma once

#include <cstdint>
#include <vector>

#include "host/db/ids.h"

// What one path group costs: lengths by process (drawing units), the beam switches and the time.
struct PathGroupMeasure {
    double cut = 0.0;
    double cutT2 = 0.0;
    double engrave = 0.0;
    double engraveMark = 0.0;
    double mark = 0.0;
    double heat = 0.0;
    double rapid = 0.0;
    std::uint8_t pierceCount = 0;
    double seconds = 0.0;
};

// Measures path group n of the current job from its description and members; changes nothing.
// Contour groups: the rapid line and the rapid lines across jumper gaps are rapid length; the lead-in, the contour
// (a circle as its full circumference) and the lead-out are booked by the contour's kind (engraving, heat
// treatment, second tool, engrave-and-mark, marking, else cut); every cut begun after a rapid is one more pierce.
// A marking point's group measures only its rapid and one pierce. The home group books its trim-line strokes
// (cut and sensor-off pens) as cut and its rapid lines as rapid, one pierce per trim-line cut.
// seconds = 60 x (engrave / feedEngrave + cut / feedCut + heat / feedHeatTreatment + rapid / feedRapid)
//           + 2 x pierces x timeLaserOnOff, a term whose feed is not above 0 counting 0.
// Answers 0 (a missing group measures as nothing).
int MeasurePathGroup(unsigned n, PathGroupMeasure& measure);

// Adds a measurement to the job's eight totals.
struct CuttingJob;
void AddToPathTotals(CuttingJob& job, const PathGroupMeasure& measure);

// Recomputes the current job's totals over groups 1..pathGroupCount (all 0 without groups). Answers 0.
int RegenPathTotals();

// The groups a cutting order writes are measured as they are written, from what the writer drew (the same
// measure MeasurePathGroup reads back from the drawing), so that the totals at its end need not read every group
// back. StartMeasuringWrittenGroups begins for `job` (forgetting what was kept before); MeasureWrittenGroup keeps
// the measure of group n, written with `record`'s kind, shape, rapid and lead-in lines and member roles and with
// `members` in group order, each measured from `drawn` (one for one) where the writer drew it and read from the
// drawing where not; ForgetWrittenGroups drops them all, as whatever renumbers or relinks groups must.
struct PathRecord;
struct DrawnMember;
void StartMeasuringWrittenGroups(const CuttingJob& job);
void MeasureWrittenGroup(const CuttingJob& job, unsigned n, const PathRecord& record,
                         const std::vector<host::db::ObjectId>& members, const std::vector<DrawnMember>& drawn);
void ForgetWrittenGroups();
// RegenPathTotals with the kept measures standing for their groups, then ForgetWrittenGroups. Answers 0.
int RegenPathTotalsOfWrittenGroups();
