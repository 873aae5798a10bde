// The path of one contour: the dispatcher by contour shape, the path of a marking point, and the path of a circle
// with its lead planning.
#include "laser/path/contour_path.h"

#include <algorithm>
#include <cmath>

#include "cadlib/angles.h"
#include "cadlib/entity_access.h"
#include "cadlib/host_variables.h"
#include "host/db/database.h"
#include "host/sys/number_text.h"
#include "laser/job/drawing_slot.h"
#include "laser/path/circle_path.h"
#include "laser/path/path_groups.h"
#include "laser/path/contour_writer_support.h"
#include "laser/path/polyline_leads.h"
#include "laser/settings/laser_settings.h"

using host::ge::Point3d;

namespace {

// Retry positions around a circle lie about this far apart along it (millimetres; inches use kInchRetrySpacing).
constexpr double kMillimetreRetrySpacing = 0.4;
constexpr double kInchRetrySpacing = 10.0;
constexpr int kMinCircleRetrySteps = 3;
constexpr int kMaxCircleRetrySteps = 18;
// An inner circle smaller than its lead gets a lead of its radius, nearly along the normal, so that the lead
// stays inside the hole.
constexpr double kSmallHoleLeadAngle = 5.0 * cadlib::kRadiansPerDegree;
// Probes off the start point, as a share of the radius.
constexpr double kCircleProbeShare = 0.01;
// A circle's plan direction: 0 clockwise travel, 1 counter-clockwise (a polyline's 0 is its vertex order).
constexpr std::uint8_t kCircleClockwise = 0;
constexpr std::uint8_t kCircleCounterClockwise = 1;

double Normalized(double angle) {
    NormalizeAngle(angle);
    return angle;
}

Point3d Rotated(const Point3d& p, const Point3d& centre, double angle) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double c = std::cos(angle), s = std::sin(angle);
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, 0.0};
}

// Exchanges the roles of the two leads: the cut runs the other way round.
void SwapLeads(LeadInPlan& plan) {
    std::swap(plan.leadInAngle, plan.leadOutAngle);
    std::swap(plan.leadInSideTangent, plan.leadOutSideTangent);
    plan.offsetSide = plan.offsetSide == kOffsetLeft ? kOffsetRight : kOffsetLeft;
}

}  // namespace

// Counts the retry turns from half the circumference over the spacing, floored and held to 3
// through 18. Unit 1 takes the inch spacing. Example: r = 10 mm gives floor(31.4 / 0.4) = 78,
// capped to 18; r = 0.1 mm gives 0, raised to 3. A NaN fails the first test and also gives 3.
int CircleRetrySteps(double radius, int unit) {
    const double spacing = unit == 1 ? kInchRetrySpacing : kMillimetreRetrySpacing;
    const double steps = std::floor(cadlib::kTwoPi * radius / (2.0 * spacing));
    if (!(steps >= kMinCircleRetrySteps)) return kMinCircleRetrySteps;
    return steps > kMaxCircleRetrySteps ? kMaxCircleRetrySteps : static_cast<int>(steps);
}

// Writes a marking point as one straight line from the start point, MarkingLineLength long,
// running in +x. It has no offset side and zero-length leads.
int WriteMarkingPointPath(CuttingJob& job, CLaserSettings& settings, LeadInPlan& plan) {
    ContourRecord& record = job.contours[static_cast<std::size_t>(plan.contourIndex)];
    PathWriter().PathDescriptionText = "MarkingPoint T6";
    record.closure = kClosureNoLeads;
    plan.offsetSide = kOffsetNone;
    plan.leadInLength = plan.leadOutLength = 0.0;
    BeginPathGroup();
    // Clears the running object snaps so that the path points are drawn exactly where given.
    SetSysVarInt("OSMODE", 0);
    // The marking line takes the cut colour as it stands: the offset word is written without changing it.
    PathWriter().PathDescriptionText +=
        host::sys::formatC(" Offset=NO HP= %s %i %i %i %i", FormatPathHandle(record.handle).c_str(),
                           int(record.shape), 0, int(record.placement), int(record.closure));
    AddRapidAndLeadIn(plan.startPoint, 0.0, plan.startPoint);
    const Point3d end{plan.startPoint.x + SettingLength(settings, settings.MarkingLineLength), plan.startPoint.y, 0.0};
    AddPathLine(plan.startPoint, end);
    // " N" stands where a lead-out line's handle token would go; the marking line has none.
    PathWriter().PathDescriptionText += " N";
    AppendPathTail(plan.startPoint, end);
    FinishContourGroup(record);
    return 0;
}

// Plans the cut of a circle in these steps: the outward normal at the start point, the side
// nearest the tool, and the direction forced by CutLineDirection. It then turns the plan round the
// circle until the leads collide with nothing.
void ComputeCircleLeadIn(const CuttingJob& job, const CLaserSettings& settings, const host::db::Circle& circle,
                         LeadInPlan& plan) {
    const ContourRecord& record = job.contours[static_cast<std::size_t>(plan.contourIndex)];
    const double r = circle.radius();
    const Point3d centre = circle.center();
    plan.leadInLength = plan.leadInFreeLength = job.leadInSpan;
    plan.leadOutLength = plan.leadOutFreeLength = job.leadOutSpan;
    // A circle that is not closed gets no leads or offset. PlaceLeadEnds then puts both lead ends
    // on the start point.
    if (record.closure != kClosureClosed) {
        plan.direction = kCircleClockwise;
        plan.offsetSide = kOffsetNone;
        plan.leadInLength = plan.leadOutLength = plan.leadInFreeLength = plan.leadOutFreeLength = 0.0;
        PlaceLeadEnds(plan);
        return;
    }
    const bool inner = record.placement == kPlacementInner;
    double t = job.leadAngleRad;
    // Each lead of an inner circle is cut to the radius on its own, but only the long lead-in
    // lowers the lead angle.
    if (inner && settings.AutoCorrectLeadin != 0) {
        if (plan.leadInLength > r) {
            plan.leadInLength = r;
            t = std::min(t, kSmallHoleLeadAngle);
        }
        if (plan.leadOutLength > r) plan.leadOutLength = r;
    }
    const Point3d& s = plan.startPoint;
    // Aims a at the centre, then turns it outward when a step of 1% of the radius lands inside.
    // Example: centre at the origin and s = (r, 0) give a = π. The probe (0.99r, 0) is inside, so
    // a becomes 0.
    double a = std::atan2(centre.y - s.y, centre.x - s.x);
    const Point3d probe = PointAtAngle(s, a, kCircleProbeShare * r);
    if (std::hypot(probe.x - centre.x, probe.y - centre.y) < r) a += cadlib::kPi;
    // p1 lies a quarter turn counter-clockwise of the outward normal and p2 clockwise. Whichever
    // lies nearer the tool's current point picks the side. Equal distances count as coming from
    // p2.
    const Point3d p1 = PointAtAngle(s, a + cadlib::kHalfPi, kCircleProbeShare * r);
    const Point3d p2 = PointAtAngle(s, a - cadlib::kHalfPi, kCircleProbeShare * r);
    const Point3d& current = job.currentPoint;
    const double d1 = std::hypot(p1.x - current.x, p1.y - current.y);
    const double d2 = std::hypot(p2.x - current.x, p2.y - current.y);
    // The tool comes from the side of p1: the lead-in turns toward it.
    const bool fromP1 = d2 > d1;
    const bool leftForOuter = fromP1;
    // Turns the normal of an inner circle to point into the hole, so its leads stay inside. The
    // side is mirrored to match.
    if (inner) a += cadlib::kPi;
    plan.normalAngle = a;
    const bool left = inner ? !leftForOuter : leftForOuter;
    plan.offsetSide = left ? kOffsetLeft : kOffsetRight;
    const double sign = left ? 1.0 : -1.0;
    plan.leadInAngle = a + sign * t;
    plan.leadOutAngle = a - sign * t;
    plan.leadInSideTangent = a + sign * cadlib::kHalfPi;
    plan.leadOutSideTangent = a - sign * cadlib::kHalfPi;
    // Coming from p1 gives clockwise travel, otherwise counter-clockwise. CutLineDirection 2
    // forces counter-clockwise and 1 forces clockwise, and a forced change swaps the leads.
    if (fromP1) {
        plan.direction = kCircleClockwise;
        if (settings.CutLineDirection == 2) {
            plan.direction = kCircleCounterClockwise;
            SwapLeads(plan);
        }
    } else {
        plan.direction = kCircleCounterClockwise;
        if (settings.CutLineDirection == 1) {
            plan.direction = kCircleClockwise;
            SwapLeads(plan);
        }
    }
    NormalizeAngle(plan.normalAngle);
    NormalizeAngle(plan.leadInAngle);
    NormalizeAngle(plan.leadOutAngle);
    NormalizeAngle(plan.leadInSideTangent);
    NormalizeAngle(plan.leadOutSideTangent);
    PlaceLeadEnds(plan);

    // Each candidate is turned from this first plan, not from the best one found so far.
    const LeadInPlan planned = plan;
    // Kept over the turns of the start point: the outlines every lead test meets.
    LeadOutlines outlines(circle);
    int turn = 0;
    int score = EvaluateLeadCollisions(job, circle, plan, turn, &outlines);
    if (score == kLeadsFree) return;
    // Tries turns of ±i·π/n for i = 1 to n−1, positive first, which sweeps nearly the whole circle
    // both ways. Example: n = 3 tries +60°, −60°, +120°, −120°.
    const int n = CircleRetrySteps(r, job.unit);
    const double step = cadlib::kPi / n;
    for (int i = 1; i < n && score != kLeadsFree; ++i) {
        for (const double angle : {i * step, -i * step}) {
            LeadInPlan candidate = planned;
            candidate.normalAngle = Normalized(planned.normalAngle + angle);
            candidate.leadInAngle = Normalized(planned.leadInAngle + angle);
            candidate.leadOutAngle = Normalized(planned.leadOutAngle + angle);
            candidate.leadInSideTangent = Normalized(planned.leadInSideTangent + angle);
            candidate.leadOutSideTangent = Normalized(planned.leadOutSideTangent + angle);
            // For an inner circle the normal points toward the centre, so π is added to find the
            // start point on the circle.
            candidate.startPoint =
                PointAtAngle(centre, candidate.normalAngle + (inner ? cadlib::kPi : 0.0), r);
            // The lead ends are rotated about the centre rather than rebuilt from the angles, so
            // their lengths stay as planned.
            candidate.leadInStart = Rotated(planned.leadInStart, centre, angle);
            candidate.leadOutEnd = Rotated(planned.leadOutEnd, centre, angle);
            int candidateScore = 0, candidateTurn = 0;
            // Only when this answers true does PreferLeadPlan get to choose between the current
            // plan and the candidate, with their scores and turns.
            if (EvaluateLeadCollisionsAgainst(job, circle, candidate, candidateScore, candidateTurn, plan, score,
                                              &outlines)) {
                PreferLeadPlan(plan, candidate, score, candidateScore, turn, candidateTurn);
            }
            if (score == kLeadsFree) break;
        }
    }
    // If every turn is still blocked, each blocked lead is cut to half its free length.
    if (score == kLeadsBlocked) ShortenBlockedLeads(plan);
}

// Writes nothing for kinds without a path or for a missing circle. Otherwise it plans the leads
// and draws the circle as two half-arcs between the start point and the point opposite it.
int WriteCirclePath(CuttingJob& job, CLaserSettings& settings, LeadInPlan& plan) {
    ContourRecord& record = job.contours[static_cast<std::size_t>(plan.contourIndex)];
    if (!KindHasPath(record.kind)) return 0;
    PathWriter().PathDescriptionText = host::sys::formatC("Slice_Circle T%i", int(record.kind));
    Point3d centre;
    double r = 0.0;
    {
        host::db::ObjectPtr<host::db::Circle> circle(IdOfHandle(record.handle), host::db::OpenMode::Read);
        if (!circle) return 0;
        centre = circle->center();
        r = circle->radius();
        // A start point given to a few decimals lies a little off the circle, and its own leads would then cross
        // the circle right beside it: it is put onto the circle first.
        const Point3d s = plan.startPoint;
        // A start point on the centre itself has no direction and is left where it is.
        if (s.x != centre.x || s.y != centre.y) {
            plan.startPoint = PointAtAngle(centre, std::atan2(s.y - centre.y, s.x - centre.x), r);
        }
        ComputeCircleLeadIn(job, settings, *circle, plan);
    }
    // Drawn-line kinds drop the offset only after the leads are planned, which also suppresses
    // their lead-out line below.
    if (KindCutsWithoutOffset(record.kind)) plan.offsetSide = kOffsetNone;
    BeginPathGroup();
    SetSysVarInt("OSMODE", 0);
    const Point3d& s = plan.startPoint;
    // atan2 points from s toward the centre, so the point at that angle from the centre lies
    // opposite s. Example: centre (0,0), r = 5, s = (5,0) gives (−5,0).
    const Point3d opposite = PointAtAngle(centre, std::atan2(centre.y - s.y, centre.x - s.x), r);
    AppendContourHead(record, plan.offsetSide);
    AddRapidAndLeadIn(s, plan.leadInLength, plan.leadInStart);
    if (plan.direction == kCircleCounterClockwise) {
        AddPathArcCCW(centre, s, opposite);
        AddPathArcCCW(centre, opposite, s);
    } else {
        AddPathArcCW(centre, s, opposite);
        AddPathArcCW(centre, opposite, s);
    }
    // A lead-out line is drawn only when the job has a lead-out span and the cut has an offset
    // side; otherwise " N" marks its absence.
    if (job.leadOutSpan > 0.0 && plan.offsetSide != kOffsetNone) {
        AppendPathHandleToken(AddPathLine(s, plan.leadOutEnd));
    } else {
        PathWriter().PathDescriptionText += " N";
    }
    // The contour starts and ends at the same point, so s is given twice.
    AppendPathTail(s, s);
    FinishContourGroup(record);
    return 0;
}

// Sends a picked contour to its writer. A missing job, an index out of range or a role other than
// part writes nothing and answers 0. The start point's z is dropped. Marking points are sent
// before the shape is checked, and shapes other than circles and polylines answer 0.
int WriteContourPath(const Point3d& start, int contourIndex) {
    CLaserSettings& settings = LaserSettings();
    CuttingJob* job = CurrentJob(settings);
    if (job == nullptr || contourIndex < 0 || contourIndex >= static_cast<int>(job->contours.size())) return 0;
    const ContourRecord& record = job->contours[static_cast<std::size_t>(contourIndex)];
    if (record.role != kRolePart) return 0;
    SetSysVarInt("OSMODE", 0);
    LeadInPlan plan;
    plan.startPoint = {start.x, start.y, 0.0};
    plan.contourIndex = contourIndex;
    if (record.kind == ContourKind::MarkPoint) return WriteMarkingPointPath(*job, settings, plan);
    if (record.shape == kShapeCircle) return WriteCirclePath(*job, settings, plan);
    if (record.shape == kShapePolyline) return WritePolylineContourPath(*job, settings, plan);
    return 0;
}
