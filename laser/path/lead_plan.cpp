// Lead collision tests: a lead's test line against its own contour and the other contours, turning blocked
// leads toward the contour's tangents, and the choice between two lead plans.
#include "laser/path/lead_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "cadlib/angles.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "laser/contours/contour_box_index.h"
#include "laser/job/drawing_slot.h"

using host::ge::Point3d;

struct LeadObstacleIndexScope::Index {
    const CuttingJob* job;
    const ContourRecord* records;
    int count;
    ContourBoxIndex boxes;
    std::unordered_map<std::uint64_t, std::vector<int>> jumperPoints;  // by the handle of the contour they lie on
    // The outlines of the contours the lead tests have met, by their place in the table: each made once for the
    // whole run, since the run changes no contour (a contour beside many others was otherwise made again for
    // each of their lead tests).
    std::vector<std::unique_ptr<host::db::IntersectIndex>> outlines;

    // Whether this index was built from `job`'s table as it stands.
    bool Fits(const CuttingJob& j) const {
        return job == &j && records == j.contours.data() && count == j.contourCount;
    }
};

namespace {

// A test line is this much longer than its lead, so a lead that ends just short of another part still counts as
// blocked: the kerf and the pierce need room beyond the lead's end.
constexpr double kLeadTestMargin = 1.3;
// Crossings this close to the start point are the lead meeting its own contour where it should.
constexpr double kStartPointReach = 1e-6;
// Turned lead angles keep one degree between lead-in and lead-out so that they never coincide.
constexpr double kOneDegree = cadlib::kRadiansPerDegree;
// Number of turned angle pairs tried when a lead is blocked.
constexpr int kTurnPairs = 9;
// How far, relative to the size of the coordinates, a crossing may lie off the box of the contour it was found
// on: far above rounding, far below any lead.
constexpr double kReachSlack = 1e-6;

double Normalized(double angle) {
    NormalizeAngle(angle);
    return angle;
}

double Distance(const Point3d& a, const Point3d& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool BoxesMeet(const host::db::Extents& a, const host::db::Extents& b) {
    return !(b.min.x > a.max.x || a.min.x > b.max.x || b.min.y > a.max.y || a.min.y > b.max.y);
}

// A lead's direction: the cosine and sine of its angle, made once for its test line, the box asked for its
// neighbours and its outer end (PointAtAngle would make them again for each).
struct Direction {
    double c = 0.0, s = 0.0;
};

Direction DirectionOf(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

// PointAtAngle(from, angle, length) for the angle of `d`, to the bit.
Point3d PointAlong(const Point3d& from, const Direction& d, double length) {
    return {from.x + length * d.c, from.y + length * d.s, 0.0};
}

// A settle length that never settles a test: every blocked free length is at least 0.
constexpr double kNeverSettled = -1.0;

// The test of one lead: its blocked flag, free length and crossing as the test leaves them. A test that has found
// the lead blocked no farther than `settle` from the start point stops there: its caller has no use for a lead
// that short, so it is left blocked with a free length no longer than `settle` and a crossing of the lead's.
struct LeadTest {
    std::uint8_t& blocked;
    double& freeLength;
    Point3d& crossing;
    double angle;
    double length;
    Direction direction;  // of angle
    double settle = kNeverSettled;

    bool settled() const { return blocked && freeLength <= settle; }
};

// The nearest of `points` to the plan's start point (see NearestCrossing).
int NearestOf(const std::vector<Point3d>& points, const LeadInPlan& plan, double& freeLength, Point3d& crossing,
              bool ignoreStart) {
    if (points.empty()) return 0;
    freeLength = kLeadUnblockedLength;
    int found = 0;
    for (const Point3d& p : points) {
        const double d = Distance(plan.startPoint, p);
        if (ignoreStart && d < kStartPointReach) continue;
        if (found == 0 || d < freeLength) {
            freeLength = d;
            crossing = {p.x, p.y, 0.0};
        }
        found = 1;
    }
    return found;
}

// The index of the innermost live scope.
LeadObstacleIndexScope::Index* activeIndex = nullptr;

// The outline of a contour for the lead tests: the run's when a scope of this job lives, else the one the writer
// keeps. Every outline is kept, whatever its size: making a circle's or a rectangle's pieces (plane to world,
// normals) costs more than crossing them, and a lead test meets the same few neighbours again and again.
const host::db::IntersectIndex& OutlineOf(const CuttingJob& job, int record, std::uint64_t handle,
                                          const host::db::Entity& entity, LeadOutlines& kept) {
    LeadObstacleIndexScope::Index* index = activeIndex;
    if (index == nullptr || !index->Fits(job) || record < 0 ||
        static_cast<std::size_t>(record) >= index->outlines.size()) {
        return kept.of(handle, entity);
    }
    std::unique_ptr<host::db::IntersectIndex>& outline = index->outlines[static_cast<std::size_t>(record)];
    if (!outline) outline = std::make_unique<host::db::IntersectIndex>(entity);
    return *outline;
}

// A lead whose line misses its own contour may still run so close beside it that its kerf cuts the part: a
// concave outline (a tongue, the inside of a C) that the line passes within half a kerf of. Tests the two edges
// of the kerf along the lead (its line moved aside by the clearance both ways) and the kerf's end across the
// lead's outer end against the contour; near the start point the kerf meets the contour where it should, up to
// where an edge leaves the contour's tangents there. Blocks the lead at the nearest meeting, measured along it.
void GrazesOwnContour(const host::db::Entity& contour, LeadOutlines* outlines, const CuttingJob& job,
                      const LeadInPlan& plan, LeadTest& lead) {
    const double h = plan.leadClearance;
    // The smaller angle between the lead and the contour leaving the start point either way.
    double sine = 1.0;
    for (const double tangent : {plan.leadInSideTangent, plan.leadOutSideTangent}) {
        sine = std::min(sine, std::abs(std::sin(lead.angle - tangent)));
    }
    // Where an edge of the kerf leaves the contour's tangent lines, with a margin for the contour's own bend.
    const double from = 2.0 * h / std::max(sine, 1e-9);
    if (!(from < lead.length)) return;
    const Direction& d = lead.direction;
    const Point3d side{-d.s * h, d.c * h, 0.0};
    const Point3d a = PointAlong(plan.startPoint, d, from), b = PointAlong(plan.startPoint, d, lead.length);
    const Point3d edges[3][2] = {
        {{a.x + side.x, a.y + side.y, 0.0}, {b.x + side.x, b.y + side.y, 0.0}},
        {{a.x - side.x, a.y - side.y, 0.0}, {b.x - side.x, b.y - side.y, 0.0}},
        {{b.x + side.x, b.y + side.y, 0.0}, {b.x - side.x, b.y - side.y, 0.0}},
    };
    // Once the lead is blocked, a meeting counts only where the kerf reaches less far along the lead than the
    // nearest meeting so far. An edge of the kerf that lies wholly beyond that is not walked, and a long edge is
    // walked only as far as a meeting could still count; the slack stands far above the tolerance and rounding
    // by which a meeting may lie off its edge.
    double scale = 0.0;
    for (const auto& edge : edges) {
        for (const Point3d& p : edge) scale = std::max({scale, std::abs(p.x), std::abs(p.y)});
    }
    const double slack = kReachSlack * (1.0 + scale) + 4.0 * host::ge::globalTolerance().equalPoint;
    for (int k = 0; k < 3; ++k) {
        if (lead.settled()) return;
        const auto& edge = edges[k];
        // The least a meeting on this edge can reach along the lead: the long edges start at `from`, the end
        // runs across the lead's outer end.
        const double least = k < 2 ? from : lead.length;
        if (lead.blocked && std::max(least - h - slack, 0.0) >= lead.freeLength) continue;
        const double walk = lead.blocked && k < 2 ? lead.freeLength + h - from + slack
                                                 : std::numeric_limits<double>::infinity();
        std::vector<Point3d> met;
        if (outlines != nullptr) {
            met = outlines->ownCrossings(job, plan.contourIndex, edge[0], edge[1], walk);
        } else {
            met = contour.intersectWith(host::db::Line(edge[0], edge[1]));
        }
        for (const Point3d& p : met) {
            // How far along the lead the kerf meets the contour.
            const double along = (p.x - plan.startPoint.x) * d.c + (p.y - plan.startPoint.y) * d.s;
            const double reach = std::max(along - h, 0.0);
            if (!lead.blocked || reach < lead.freeLength) {
                lead.blocked = 1;
                lead.freeLength = reach;
                lead.crossing = {p.x, p.y, 0.0};
            }
        }
    }
}

// Tests one lead against the contour itself and the other contours of the job (through their kept outlines when
// the caller keeps them).
void TestOneLead(const CuttingJob& job, const host::db::Entity& contour, LeadOutlines* outlines,
                 const LeadInPlan& plan, LeadTest lead) {
    const Point3d end = PointAlong(plan.startPoint, lead.direction, kLeadTestMargin * lead.length);
    // The test line as an entity, for a caller that keeps no outlines: they are crossed by its two ends alone.
    std::optional<host::db::Line> testLine;
    if (outlines == nullptr) testLine.emplace(plan.startPoint, end);
    // Nothing met yet: a crossing only ever shortens this. A free lead has no crossing: it keeps none from an
    // earlier test of the plan, so that what a test leaves does not hang on which tests came before it.
    lead.freeLength = kLeadUnblockedLength;
    lead.crossing = {};
    // A test that may settle first asks its own contour only within the settle length of the start point: most
    // turned leads cross their own contour nearer than that, and the rest of the line and the other contours are
    // then never walked. A crossing found that near, away from the start point and from the settle length by far
    // more than the tolerance and rounding by which the walk within reach may place a point otherwise than the
    // whole walk does, settles the test; otherwise the whole line is walked as below.
    if (outlines != nullptr && lead.settle >= 0.0 && std::isfinite(lead.settle)) {
        const double margin =
            kReachSlack * (1.0 + std::max({std::abs(plan.startPoint.x), std::abs(plan.startPoint.y), std::abs(end.x),
                                           std::abs(end.y)})) +
            4.0 * host::ge::globalTolerance().equalPoint;
        // A settle length that reaches the line's end would walk all of it twice.
        if (lead.settle > kStartPointReach + 2.0 * margin && lead.settle + margin < kLeadTestMargin * lead.length) {
            for (const Point3d& p :
                 outlines->ownCrossings(job, plan.contourIndex, plan.startPoint, end, lead.settle + margin)) {
                const double d = Distance(plan.startPoint, p);
                if (d >= kStartPointReach + margin && d <= lead.settle - margin && d < lead.freeLength) {
                    lead.blocked = 1;
                    lead.freeLength = d;
                    lead.crossing = {p.x, p.y, 0.0};
                }
            }
            if (lead.settled()) return;
        }
    }
    double ownFree = kLeadUnblockedLength;
    Point3d ownCrossing;
    const std::vector<Point3d> own =
        outlines ? outlines->ownCrossings(job, plan.contourIndex, plan.startPoint, end) : contour.intersectWith(*testLine);
    lead.blocked = NearestOf(own, plan, ownFree, ownCrossing, true) == 1 ? 1 : 0;
    if (lead.blocked) {
        lead.freeLength = ownFree;
        lead.crossing = ownCrossing;
    }
    // Also when the line crosses the contour farther on: a blocked lead is cut shorter than its free length, and
    // the kerf of what is left may still run beside a contour that bends toward the lead before it crosses it.
    if (plan.leadClearance > 0.0 && lead.length > 0.0 && !lead.settled()) {
        GrazesOwnContour(contour, outlines, job, plan, lead);
    }
    if (lead.settled()) return;

    host::db::Database* db = host::db::workingDatabase();
    if (db == nullptr) return;
    host::db::Extents lineBox{plan.startPoint, plan.startPoint};
    lineBox.add(end);
    // Only a crossing nearer than the nearest so far changes the answer once the lead is blocked: another contour
    // is looked for only within that reach of the start point (its box nearer, by more than rounding can move a
    // crossing off it), and the index is asked only along that part of the line.
    const double slack = kReachSlack * (1.0 + std::max({std::abs(lineBox.min.x), std::abs(lineBox.min.y),
                                                        std::abs(lineBox.max.x), std::abs(lineBox.max.y)}));
    const auto outOfReach = [&](const host::db::Extents& box) {
        if (!lead.blocked) return false;
        const double dx = std::max({box.min.x - plan.startPoint.x, 0.0, plan.startPoint.x - box.max.x});
        const double dy = std::max({box.min.y - plan.startPoint.y, 0.0, plan.startPoint.y - box.max.y});
        return std::hypot(dx, dy) > lead.freeLength + slack;
    };
    host::db::Extents askBox = lineBox;
    if (lead.blocked && lead.freeLength < kLeadTestMargin * lead.length) {
        askBox = {plan.startPoint, plan.startPoint};
        askBox.add(PointAlong(plan.startPoint, lead.direction, lead.freeLength));
        askBox.min.x -= slack, askBox.min.y -= slack, askBox.max.x += slack, askBox.max.y += slack;
    }
    const int count = job.contourCount;
    std::vector<int> near = ContoursNearBox(job, askBox.min.x, askBox.min.y, askBox.max.x, askBox.max.y);
    near.push_back(count);   // the stock record is never in the index
    for (const int i : near) {
        if (lead.settled()) return;
        if (i == plan.contourIndex || i >= static_cast<int>(job.contours.size())) continue;
        const ContourRecord& other = job.contours[static_cast<std::size_t>(i)];
        if (other.kind == ContourKind::InsideCutLine) continue;
        if (i == count && other.role != kRoleStock) continue;
        const host::db::Extents otherBox{{other.minX, other.minY, 0.0}, {other.maxX, other.maxY, 0.0}};
        if (!BoxesMeet(lineBox, otherBox) || outOfReach(otherBox)) continue;
        // An erased contour cannot be opened and blocks nothing.
        host::db::ObjectPtr<host::db::Entity> entity(db->idFromHandle(host::db::Handle(other.handle)),
                                                     host::db::OpenMode::Read);
        if (!entity) continue;
        const std::vector<Point3d> crossings =
            outlines ? OutlineOf(job, i, other.handle, *entity, *outlines)
                           .intersectWithSegment(plan.startPoint, end,
                                                 lead.blocked ? lead.freeLength + slack
                                                              : std::numeric_limits<double>::infinity())
                     : entity->intersectWith(*testLine);
        for (const Point3d& p : crossings) {
            const double d = Distance(plan.startPoint, p);
            lead.blocked = 1;
            if (d < lead.freeLength) {
                lead.freeLength = d;
                lead.crossing = {p.x, p.y, 0.0};
            }
        }
    }
}

// One lead of a plan, as EvaluateLeadCollisions keeps its best variant.
struct LeadVariant {
    std::uint8_t blocked = 0;
    double freeLength = 0.0;
    double angle = 0.0;
    Point3d end;
    Point3d crossing;
};

LeadVariant LeadInOf(const LeadInPlan& p) {
    return {p.leadInBlocked, p.leadInFreeLength, p.leadInAngle, p.leadInStart, p.leadInCrossing};
}
LeadVariant LeadOutOf(const LeadInPlan& p) {
    return {p.leadOutBlocked, p.leadOutFreeLength, p.leadOutAngle, p.leadOutEnd, p.leadOutCrossing};
}
void PutLeadIn(LeadInPlan& p, const LeadVariant& v) {
    p.leadInBlocked = v.blocked;
    p.leadInFreeLength = v.freeLength;
    p.leadInAngle = v.angle;
    p.leadInStart = v.end;
    p.leadInCrossing = v.crossing;
}
void PutLeadOut(LeadInPlan& p, const LeadVariant& v) {
    p.leadOutBlocked = v.blocked;
    p.leadOutFreeLength = v.freeLength;
    p.leadOutAngle = v.angle;
    p.leadOutEnd = v.end;
    p.leadOutCrossing = v.crossing;
}

// Whether a tried variant of a lead improves on the best so far: free beats blocked, a longer free run beats a
// shorter one.
bool Improves(const LeadVariant& tried, const LeadVariant& best) {
    if (!tried.blocked) return true;
    return tried.freeLength > best.freeLength;
}

}  // namespace

LeadObstacleIndexScope::LeadObstacleIndexScope(const CuttingJob& job) {
    const int count = std::min(job.contourCount, static_cast<int>(job.contours.size()));
    index_ = std::make_unique<Index>(Index{&job, job.contours.data(), job.contourCount,
                                           ContourBoxIndex(job.contours.data(), std::max(count, 0),
                                                           [](const ContourRecord&) { return true; }),
                                           {}, {}});
    index_->outlines.resize(job.contours.size());
    for (int i = 0; i < count; ++i) {
        const ContourRecord& r = job.contours[static_cast<std::size_t>(i)];
        if (r.kind == ContourKind::KindJumperPoint) index_->jumperPoints[r.parentHandle].push_back(i);
    }
    previous_ = activeIndex;
    activeIndex = index_.get();
}

LeadObstacleIndexScope::~LeadObstacleIndexScope() {
    activeIndex = previous_;
}

std::vector<int> ContoursNearBox(const CuttingJob& job, double minX, double minY, double maxX, double maxY) {
    LeadObstacleIndexScope::Index* index = activeIndex;
    if (index != nullptr && index->Fits(job)) return index->boxes.Query(ContourBox{minX, minY, maxX, maxY});
    std::vector<int> all;
    const int count = std::min(job.contourCount, static_cast<int>(job.contours.size()));
    all.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) all.push_back(i);
    return all;
}

bool IndexedJumperPoints(const CuttingJob& job, std::uint64_t parentHandle, std::vector<int>& points) {
    const LeadObstacleIndexScope::Index* index = activeIndex;
    if (index == nullptr || !index->Fits(job)) return false;
    const auto it = index->jumperPoints.find(parentHandle);
    points = it == index->jumperPoints.end() ? std::vector<int>{} : it->second;
    return true;
}

LeadOutlines::LeadOutlines(const host::db::Entity& contour) : contour_(contour) {}

std::vector<Point3d> LeadOutlines::ownCrossings(const CuttingJob& job, int record, const Point3d& start,
                                                const Point3d& end, double reach) {
    const std::uint64_t handle = contour_.handle().value;
    const bool listed = record >= 0 && static_cast<std::size_t>(record) < job.contours.size() &&
                        job.contours[static_cast<std::size_t>(record)].handle == handle;
    if (handle != 0 && listed) {
        return OutlineOf(job, record, handle, contour_, *this).intersectWithSegment(start, end, reach);
    }
    if (!own_) own_ = std::make_unique<host::db::IntersectIndex>(contour_);
    return own_->intersectWithSegment(start, end, reach);
}

const host::db::IntersectIndex& LeadOutlines::of(std::uint64_t handle, const host::db::Entity& entity) {
    std::unique_ptr<host::db::IntersectIndex>& kept = others_[handle];
    if (!kept) kept = std::make_unique<host::db::IntersectIndex>(entity);
    return *kept;
}

Point3d PointAtAngle(const Point3d& from, double angle, double length) {
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle), 0.0};
}

int NearestCrossing(const host::db::Entity& entity, const host::db::Entity& line, const LeadInPlan& plan,
                    double& freeLength, Point3d& crossing, bool ignoreStart) {
    return NearestOf(entity.intersectWith(line), plan, freeLength, crossing, ignoreStart);
}

namespace {

// TestLeadsCollision, each lead's test settled at its own length (see LeadTest).
bool TestLeads(const CuttingJob& job, const host::db::Entity& contour, LeadInPlan& plan, bool testLeadIn,
               bool testLeadOut, LeadOutlines* outlines, double settleIn, double settleOut) {
    if (plan.leadInLength == 0.0) {
        testLeadIn = false;
        plan.leadInBlocked = 0;
    }
    if (plan.leadOutLength == 0.0) {
        testLeadOut = false;
        plan.leadOutBlocked = 0;
        if (!testLeadIn) return true;
    }
    const Direction in = testLeadIn || plan.leadInLength > 0.0 ? DirectionOf(plan.leadInAngle) : Direction{};
    const Direction out = testLeadOut || plan.leadOutLength > 0.0 ? DirectionOf(plan.leadOutAngle) : Direction{};
    if (testLeadIn) {
        TestOneLead(job, contour, outlines, plan,
                    {plan.leadInBlocked, plan.leadInFreeLength, plan.leadInCrossing, plan.leadInAngle,
                     plan.leadInLength, in, settleIn});
    }
    if (testLeadOut) {
        TestOneLead(job, contour, outlines, plan,
                    {plan.leadOutBlocked, plan.leadOutFreeLength, plan.leadOutCrossing, plan.leadOutAngle,
                     plan.leadOutLength, out, settleOut});
    }
    plan.leadInStart = plan.leadInLength > 0.0 ? PointAlong(plan.startPoint, in, plan.leadInLength) : plan.startPoint;
    plan.leadOutEnd = plan.leadOutLength > 0.0 ? PointAlong(plan.startPoint, out, plan.leadOutLength) : plan.startPoint;
    return plan.leadInBlocked == 0 && plan.leadOutBlocked == 0;
}

}  // namespace

bool TestLeadsCollision(const CuttingJob& job, const host::db::Entity& contour, LeadInPlan& plan, bool testLeadIn,
                        bool testLeadOut, LeadOutlines* outlines) {
    return TestLeads(job, contour, plan, testLeadIn, testLeadOut, outlines, kNeverSettled, kNeverSettled);
}

namespace {

// The angles the turned leads take, pair by pair, from the leads as planned.
struct TurnedAngles {
    double in[kTurnPairs];
    double out[kTurnPairs];
};

TurnedAngles TurnedAnglesOf(const LeadInPlan& plan) {
    const double in = plan.leadInAngle;
    const double out = plan.leadOutAngle;
    const bool sector = IsAngleInRange(in, out, plan.normalAngle);
    // Quarter gaps between each lead and the contour on its side, and between the two leads.
    double g1, g2, g3;
    if (sector) {
        g1 = Normalized(in - plan.leadInSideTangent) / 4.0;
        g2 = Normalized(plan.leadOutSideTangent - out) / 4.0;
        g3 = Normalized(out - in) / 4.0;
    } else {
        g1 = Normalized(plan.leadInSideTangent - in) / 4.0;
        g2 = Normalized(out - plan.leadOutSideTangent) / 4.0;
        g3 = Normalized(in - out) / 4.0;
    }
    const double s = sector ? 1.0 : -1.0;
    TurnedAngles a;
    for (int k = 1; k <= 3; ++k) {
        a.in[2 * (k - 1)] = Normalized(in - s * k * g1);
        a.out[2 * (k - 1)] = Normalized(out + s * (k * g2 - kOneDegree));
        a.in[2 * (k - 1) + 1] = Normalized(in + s * k * g3);
        a.out[2 * (k - 1) + 1] = Normalized(out - s * (k * g3 - kOneDegree));
        a.in[5 + k] = Normalized(out + s * k * g2);
        a.out[5 + k] = Normalized(in - s * (k * g1 - kOneDegree));
    }
    return a;
}

// Turns one lead through its angles of the pairs, in turn, while it is blocked, keeping its best variant in
// `best`; answers the last pair that improved it (0 when none did). A lead's test reads nothing of the other
// lead, so each lead turns alone as it would beside the other.
// `need` is the free length a blocked lead must pass to be of any use to the caller (kNeverSettled: any): a
// variant blocked no farther than that, or than the best so far, cannot improve on the best or is of no use, so
// its test stops as soon as it is found blocked that near. While the best passes `need`, every variant that
// improves on it is tested in full and `best` and the answer are those of full tests; otherwise both still tell
// whether the lead was freed or passed `need`, and with which pair.
int TurnLead(const CuttingJob& job, const host::db::Entity& contour, const LeadInPlan& plan, bool leadIn,
             const double (&angles)[kTurnPairs], LeadVariant& best, LeadOutlines* outlines, double need) {
    int last = 0;
    for (int p = 0; p < kTurnPairs && best.blocked; ++p) {
        const double settle = std::max(best.freeLength, need);
        LeadInPlan trial = plan;
        if (leadIn) {
            PutLeadIn(trial, best);
            trial.leadInAngle = angles[p];
        } else {
            PutLeadOut(trial, best);
            trial.leadOutAngle = angles[p];
        }
        TestLeads(job, contour, trial, leadIn, !leadIn, outlines, leadIn ? settle : kNeverSettled,
                  leadIn ? kNeverSettled : settle);
        const LeadVariant tried = leadIn ? LeadInOf(trial) : LeadOutOf(trial);
        if (!(tried.blocked && tried.freeLength <= settle) && Improves(tried, best)) {
            best = tried;
            last = p;
        }
    }
    return last;
}

// What EvaluateLeadCollisions answers. With a rival (the plan kept, its score), answers -1 as soon as the
// lead-in's outcome shows that PreferLeadPlan cannot prefer this plan to the rival: its lead-in stays blocked
// (so the plan is blocked) and the rival is not blocked, or is but its lead-in runs as far free. The lead-out is
// then not turned, and the plan is left half tested.
// Against a rival, a lead is of use to the plan only where PreferLeadPlan could then prefer it: free, or, while
// the rival is blocked and its same lead too, blocked farther than the rival's. The tests of each lead stop as
// soon as it is found blocked nearer (see TurnLead), so that a plan the rival keeps out may come back with its
// leads half tested, but one that it may prefer comes back as the full tests leave it.
int EvaluateLeads(const CuttingJob& job, const host::db::Entity& contour, LeadInPlan& plan, int& turnIndex,
                  LeadOutlines* outlines, const LeadInPlan* rival, int rivalScore) {
    turnIndex = 0;
    constexpr double kFreeOnly = std::numeric_limits<double>::infinity();
    double needIn = kNeverSettled, needOut = kNeverSettled;
    if (rival != nullptr) {
        const bool rivalBlocked = rivalScore == kLeadsBlocked;
        needIn = rivalBlocked && rival->leadInBlocked ? rival->leadInFreeLength : kFreeOnly;
        needOut = rivalBlocked && rival->leadOutBlocked ? rival->leadOutFreeLength : kFreeOnly;
    }
    // The leads as planned, each alone: the lead-out is tested once the lead-in is known to leave the plan a
    // chance against the rival.
    TestLeads(job, contour, plan, true, false, outlines, needIn, kNeverSettled);
    const TurnedAngles angles = TurnedAnglesOf(plan);
    LeadVariant bestIn = LeadInOf(plan);
    int lastIn = 0;
    if (rival != nullptr && bestIn.blocked) {
        lastIn = TurnLead(job, contour, plan, true, angles.in, bestIn, outlines, needIn);
        if (bestIn.blocked && !(bestIn.freeLength > needIn)) return -1;
    }
    if (TestLeads(job, contour, plan, false, true, outlines, kNeverSettled, needOut) && plan.leadInBlocked == 0) {
        return kLeadsFree;
    }
    LeadVariant bestOut = LeadOutOf(plan);
    if (rival == nullptr) lastIn = TurnLead(job, contour, plan, true, angles.in, bestIn, outlines, needIn);
    const int lastOut = TurnLead(job, contour, plan, false, angles.out, bestOut, outlines, needOut);
    turnIndex = std::max(lastIn, lastOut);
    PutLeadIn(plan, bestIn);
    PutLeadOut(plan, bestOut);
    return (bestIn.blocked || bestOut.blocked) ? kLeadsBlocked : kLeadsFreedByTurn;
}

}  // namespace

int EvaluateLeadCollisions(const CuttingJob& job, const host::db::Entity& contour, LeadInPlan& plan,
                           int& turnIndex, LeadOutlines* outlines) {
    return EvaluateLeads(job, contour, plan, turnIndex, outlines, nullptr, 0);
}

bool EvaluateLeadCollisionsAgainst(const CuttingJob& job, const host::db::Entity& contour, LeadInPlan& plan,
                                   int& score, int& turnIndex, const LeadInPlan& rival, int rivalScore,
                                   LeadOutlines* outlines) {
    score = EvaluateLeads(job, contour, plan, turnIndex, outlines, &rival, rivalScore);
    return score >= 0;
}

int PreferLeadPlan(LeadInPlan& best, const LeadInPlan& candidate, int& bestScore, int candidateScore,
                   int& bestTurnIndex, int candidateTurnIndex) {
    if (candidateScore < bestScore) {
        best = candidate;
        bestScore = candidateScore;
        return bestScore;
    }
    if (candidateScore > bestScore) return bestScore;
    if (candidateScore == kLeadsFreedByTurn) {
        if (candidateTurnIndex < bestTurnIndex) {
            best = candidate;
            bestTurnIndex = candidateTurnIndex;
        }
        return bestScore;
    }
    const auto better = [](std::uint8_t blockedC, double freeC, std::uint8_t blockedB, double freeB) {
        if (!blockedC) return freeC > freeB;
        return blockedB && freeC > freeB;
    };
    if (better(candidate.leadInBlocked, candidate.leadInFreeLength, best.leadInBlocked, best.leadInFreeLength) &&
        better(candidate.leadOutBlocked, candidate.leadOutFreeLength, best.leadOutBlocked,
               best.leadOutFreeLength)) {
        best = candidate;
        bestTurnIndex = candidateTurnIndex;
    }
    return bestScore;
}

void BoxOfSegmentWithMargin(const Point3d& p, const Point3d& q, double margin, Point3d& boxMin, Point3d& boxMax) {
    boxMin = {std::min(p.x, q.x), std::min(p.y, q.y), 0.0};
    boxMax = {std::max(p.x, q.x), std::max(p.y, q.y), 0.0};
    const auto widen = [margin](double a, double b, double& lo, double& hi) {
        if (a == b) {
            lo -= margin;
            hi += margin;
        } else if (b < a) {
            lo -= margin;
        } else {
            hi += margin;
        }
    };
    widen(p.x, q.x, boxMin.x, boxMax.x);
    widen(p.y, q.y, boxMin.y, boxMax.y);
}
