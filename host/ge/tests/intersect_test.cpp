// Plane intersections: every pair of lines, circles and arcs, their kinds, point order and tolerance bands.
#include "host/ge/intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/ge/angle.h"
#include "test_support.h"

namespace host::ge {
namespace {

using testing::PointNear;

// Gives readable kind names for failure messages. The trailing "?" covers any value outside the
// five enumerators and gives every path a return.
const char* kindName(IntersectKind k) {
    switch (k) {
        case IntersectKind::None: return "None";
        case IntersectKind::Points: return "Points";
        case IntersectKind::Tangent: return "Tangent";
        case IntersectKind::Parallel: return "Parallel";
        case IntersectKind::Overlap: return "Overlap";
    }
    return "?";
}

// Checks kind and points (in order) of one answer.
::testing::AssertionResult Answers(const Intersections2d& r, IntersectKind kind, std::vector<Point2d> points,
                                   double eps = 1e-9) {
    // Kind is checked first, then count, then each point in order, so the right points in the
    // wrong order fail. eps goes on to PointNear.
    if (r.kind != kind)
        return ::testing::AssertionFailure() << "kind " << kindName(r.kind) << ", expected " << kindName(kind);
    // Checking the count before the loop keeps points[i] inside the expected vector.
    if (r.count != int(points.size()))
        return ::testing::AssertionFailure() << r.count << " points, expected " << points.size();
    for (int i = 0; i < r.count; ++i) {
        auto near = PointNear(r.points[i], points[i], eps);
        // Appending to PointNear's own result keeps its message and adds which point failed.
        if (!near) return near << " (point " << i << ")";
    }
    return ::testing::AssertionSuccess();
}

constexpr LineExtent kSeg = LineExtent::Segment;
constexpr LineExtent kInf = LineExtent::Infinite;

TEST(IntersectLines, TableOfSegmentsAndInfiniteLines) {
    struct Case {
        const char* name;
        LineSeg2d a, b;
        LineExtent ea, eb;
        IntersectKind kind;
        std::vector<Point2d> points;
    };
    // Each row gives both segments, their extents, and the expected kind and points. In "crossing
    // outside b", b lies on x + y = 2 and meets a's line at (1,1), beyond b's end at (0.5,1.5).
    // That is None as a segment but Points once b is infinite. Collinear segments that do not
    // touch give Parallel, not None, and collinear segments meeting end to end give one point, not
    // Overlap. The gap rows expect the default tolerance to accept 0.5e-10 and refuse 1e-9.
    const Case cases[] = {
        {"crossing inside both", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, kSeg, kSeg, IntersectKind::Points, {{1, 1}}},
        {"crossing outside b", {{0, 0}, {2, 2}}, {{0, 2}, {0.5, 1.5}}, kSeg, kSeg, IntersectKind::None, {}},
        {"b extended reaches", {{0, 0}, {2, 2}}, {{0, 2}, {0.5, 1.5}}, kSeg, kInf, IntersectKind::Points, {{1, 1}}},
        {"both infinite", {{0, 0}, {1, 0}}, {{5, 1}, {5, 2}}, kInf, kInf, IntersectKind::Points, {{5, 0}}},
        {"common end point", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, kSeg, kSeg, IntersectKind::Points, {{1, 0}}},
        {"T junction", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, kSeg, kSeg, IntersectKind::Points, {{1, 0}}},
        {"end just short, within tolerance", {{0, 0}, {2, 0}}, {{1, 0.5e-10}, {1, 1}}, kSeg, kSeg,
         IntersectKind::Points, {{1, 0.5e-10}}},
        {"end short by more than the tolerance", {{0, 0}, {2, 0}}, {{1, 1e-9}, {1, 1}}, kSeg, kSeg,
         IntersectKind::None, {}},
        {"parallel apart", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, kInf, kInf, IntersectKind::Parallel, {}},
        {"collinear, disjoint", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, kSeg, kSeg, IntersectKind::Parallel, {}},
        {"collinear, end to end", {{0, 0}, {1, 0}}, {{1, 0}, {3, 0}}, kSeg, kSeg, IntersectKind::Points, {{1, 0}}},
        {"collinear, overlapping", {{0, 0}, {2, 0}}, {{3, 0}, {1, 0}}, kSeg, kSeg, IntersectKind::Overlap, {}},
        {"collinear, inside", {{0, 0}, {4, 0}}, {{1, 0}, {2, 0}}, kSeg, kSeg, IntersectKind::Overlap, {}},
        {"zero-length a on b", {{1, 0}, {1, 0}}, {{0, 0}, {2, 0}}, kSeg, kSeg, IntersectKind::Points, {{1, 0}}},
        {"zero-length a off b", {{1, 1}, {1, 1}}, {{0, 0}, {2, 0}}, kSeg, kSeg, IntersectKind::None, {}},
        {"zero-length b past a's end", {{0, 0}, {1, 0}}, {{3, 0}, {3, 0}}, kSeg, kSeg, IntersectKind::None, {}},
        {"zero-length b on infinite a", {{0, 0}, {1, 0}}, {{3, 0}, {3, 0}}, kInf, kSeg, IntersectKind::Points,
         {{3, 0}}},
        {"two coincident zero-length", {{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}, kSeg, kSeg, IntersectKind::Points,
         {{1, 1}}},
    };
    // The row's name follows a failure so that the failing case can be found.
    for (const Case& c : cases)
        EXPECT_TRUE(Answers(intersectLines(c.a, c.b, c.ea, c.eb), c.kind, c.points)) << c.name;
}

TEST(IntersectLines, OverlapIsTheCommonPieceInTheFirstDirection) {
    // The overlap runs in a's direction whatever b's. Here a from (0,0) to (2,0) and b from (3,0)
    // to (1,0) share [1,2], reported from (1,0) to (2,0). With a reversed, the same piece runs
    // from (2,0) to (1,0).
    const auto r = intersectLines({{0, 0}, {2, 0}}, {{3, 0}, {1, 0}});
    ASSERT_EQ(r.kind, IntersectKind::Overlap);
    EXPECT_TRUE(PointNear(r.overlap.start, {1, 0}));
    EXPECT_TRUE(PointNear(r.overlap.end, {2, 0}));
    const auto back = intersectLines({{2, 0}, {0, 0}}, {{3, 0}, {1, 0}});
    EXPECT_TRUE(PointNear(back.overlap.start, {2, 0}));
    EXPECT_TRUE(PointNear(back.overlap.end, {1, 0}));
    // For two infinite collinear lines, the expected overlap end is a's own end point (1,1).
    const auto lines = intersectLines({{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}, kInf, kInf);
    ASSERT_EQ(lines.kind, IntersectKind::Overlap);
    EXPECT_TRUE(PointNear(lines.overlap.end, {1, 1}));
}

TEST(IntersectLines, ParameterToleranceFollowsEachSegmentsLength) {
    // The same end-point gap of 0.5e-10 sits inside the tolerance on a long segment and on a short one alike:
    // the tolerance is a length, not a parameter.
    const Tolerance tol{1e-10, 1e-12};
    // As a parameter, the 0.5e-10 gap is 5e-5 of a 1e-6 segment but 5e-17 of a 1e6 one, so no
    // fixed parameter tolerance could accept both. The test expects 0.5e-10 to be accepted and
    // 2e-10 refused at every length.
    for (double len : {1e-6, 1.0, 1e6}) {
        const LineSeg2d a{{0, 0}, {len, 0}};
        const LineSeg2d b{{len + 0.5e-10, -1}, {len + 0.5e-10, 1}};
        EXPECT_EQ(intersectLines(a, b, kSeg, kSeg, tol).kind, IntersectKind::Points) << len;
        const LineSeg2d c{{len + 2e-10, -1}, {len + 2e-10, 1}};
        EXPECT_EQ(intersectLines(a, c, kSeg, kSeg, tol).kind, IntersectKind::None) << len;
    }
}

// The answer of two lines that are neither degenerate nor parallel, as the plain formula gives it: lengths by
// hypot, the parameter ranges widened by the tolerance over each length.
Intersections2d CrossingByFormula(const LineSeg2d& a, const LineSeg2d& b, LineExtent ea, LineExtent eb,
                                  const Tolerance& tol) {
    Intersections2d r;
    const Vector2d da = a.direction(), db = b.direction();
    const double la = da.length(), lb = db.length();
    const double denom = da.cross(db);
    const Vector2d qp = b.start - a.start;
    // Solving a.start + t·da = b.start + u·db with 2D cross products gives t on a and u on b.
    // Callers must drop degenerate and parallel pairs first, because denom is zero or near zero
    // for them.
    const double t = qp.cross(db) / denom, u = qp.cross(da) / denom;
    const auto inside = [&](double s, LineExtent e, double len) {
        // A segment's range is widened by the tolerance over its length. Worked: length 2 with
        // tolerance 1e-10 lets t lie in [−5e-11, 1 + 5e-11].
        return e == LineExtent::Infinite || (s >= -tol.equalPoint / len && s <= 1.0 + tol.equalPoint / len);
    };
    if (!inside(t, ea, la) || !inside(u, eb, lb)) return r;
    const double tc = ea == LineExtent::Segment ? std::clamp(t, 0.0, 1.0) : t;
    const double uc = eb == LineExtent::Segment ? std::clamp(u, 0.0, 1.0) : u;
    r.kind = IntersectKind::Points;
    r.count = 1;
    // A crossing just past a segment's end snaps onto that end point. It takes a's end if t was
    // clamped, otherwise b's end if u was clamped, otherwise the point at t on a.
    r.points[0] = tc != t ? a.pointAt(tc) : uc != u ? b.pointAt(uc) : a.pointAt(t);
    return r;
}

TEST(IntersectLines, CrossingsNearTheSegmentEndsAnswerThePlainFormulaToTheBit) {
    // The line test decides most pairs from squared lengths and makes the lengths only near a range's end: its
    // answers must be the formula's exactly, at every scale, for crossings just inside and just past the
    // tolerance at either end of either segment, and for segments about as long as the tolerance.
    const Tolerance tol{1e-10, 1e-12};
    // The fixed seed makes every run draw the same pairs.
    std::mt19937_64 random(50);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (double scale : {1e-9, 3e-9, 1e-6, 0.01, 1.0, 1e3, 1e6}) {
        for (int k = 0; k < 4000; ++k) {
            const double angle = unit(random) * 6.283185307179586;
            const Point2d origin{(unit(random) - 0.5) * 1e4, (unit(random) - 0.5) * 1e4};
            const LineSeg2d a{origin, {origin.x + scale * std::cos(angle), origin.y + scale * std::sin(angle)}};
            // b crosses a's line at parameter t, chosen at a range's end give or take a few tolerances.
            const double slack = tol.equalPoint / scale;
            const double ends[] = {0.0, 1.0, 0.5};
            // k % 3 picks a's start, end or middle. The offset is within ±4 slack, or ±4e6 slack
            // on every fifth case, which puts the crossing far outside.
            const double t = ends[k % 3] + (unit(random) - 0.5) * 8.0 * slack * (k % 5 == 0 ? 1e6 : 1.0);
            const Point2d at = a.pointAt(t);
            // b turns 0.2 to 2.9 radians from a, so the pair always stays at least 0.2 radian from
            // parallel.
            const double turn = angle + 0.2 + unit(random) * 2.7;
            const double lb = scale * (0.5 + unit(random));
            // In two of every seven cases, b's start or end lies on the crossing, so b's own ends
            // are tested as well as a's.
            const double along = (k % 7 == 0) ? 0.0 : (k % 7 == 1) ? 1.0 : unit(random);
            // The x jitter of up to ±2e-10 moves b about two tolerances across the edge of the
            // band.
            const Point2d bStart{at.x - along * lb * std::cos(turn) + (unit(random) - 0.5) * 4e-10,
                                 at.y - along * lb * std::sin(turn)};
            const LineSeg2d b{bStart, {bStart.x + lb * std::cos(turn), bStart.y + lb * std::sin(turn)}};
            // These skips keep every compared pair within what the reference formula handles.
            if (a.isDegenerate(tol) || b.isDegenerate(tol)) continue;
            if (std::abs(a.direction().cross(b.direction())) <=
                tol.equalVector * a.direction().length() * b.direction().length())
                continue;
            for (LineExtent ea : {kSeg, kInf}) {
                for (LineExtent eb : {kSeg, kInf}) {
                    const Intersections2d got = intersectLines(a, b, ea, eb, tol);
                    const Intersections2d want = CrossingByFormula(a, b, ea, eb, tol);
                    ASSERT_EQ(got.kind, want.kind) << scale << " " << k;
                    ASSERT_EQ(got.count, want.count) << scale << " " << k;
                    if (got.count == 1) {
                        // ASSERT_EQ on doubles demands equal values, not nearness.
                        ASSERT_EQ(got.points[0].x, want.points[0].x) << scale << " " << k;
                        ASSERT_EQ(got.points[0].y, want.points[0].y) << scale << " " << k;
                    }
                    ++compared;
                }
            }
        }
    }
    // The test makes at most 7 × 4000 × 4 = 112000 comparisons. This floor stops the skips from
    // emptying the test unnoticed.
    EXPECT_GT(compared, 20000);
}

TEST(IntersectLines, SegmentsAsLongAsTheToleranceAreDegenerateAsTheirLengthSays) {
    // Zero-length tests compare the squared length where it decides and the length itself at the tolerance.
    const Tolerance tol{1e-10, 1e-12};
    // The target lies along y = 0.5e-10, so each probe's start (0.25, 0) is within the tolerance
    // of it.
    const LineSeg2d target{{-1, 0.5e-10}, {1, 0.5e-10}};
    // The lengths are half, one double below, exactly, one double above, and 1.5 times the 1e-10
    // tolerance.
    for (double len : {0.5e-10, std::nextafter(1e-10, 0.0), 1e-10, std::nextafter(1e-10, 1.0), 1.5e-10}) {
        for (double angle : {0.0, 0.3, 0.785398163397448, 1.2}) {
            const LineSeg2d s{{0.25, 0.0}, {0.25 + len * std::cos(angle), len * std::sin(angle)}};
            // The hypot length against the tolerance is the rule the segment is expected to follow
            // at the boundary.
            const bool degenerate = std::hypot(s.end.x - s.start.x, s.end.y - s.start.y) <= tol.equalPoint;
            const Intersections2d r = intersectLines(s, target, kSeg, kSeg, tol);
            if (degenerate) {
                // A point within the tolerance of the target: met there, at the segment's start.
                EXPECT_EQ(r.count, 1) << len << " " << angle;
                if (r.count == 1) {
                    EXPECT_EQ(r.points[0].x, s.start.x) << len << " " << angle;
                }
            } else {
                // A probe that is not degenerate and starts within the tolerance must still meet
                // the target. At angle 0 it lies parallel to the target, so the kind is not fixed.
                EXPECT_NE(r.kind, IntersectKind::None) << len << " " << angle;
            }
        }
    }
}

TEST(IntersectLineCircle, TableInTheLinesDirection) {
    struct Case {
        const char* name;
        LineSeg2d line;
        LineExtent extent;
        Point2d center;
        double radius;
        IntersectKind kind;
        std::vector<Point2d> points;
    };
    // Points come in the line's direction. A segment wholly inside the circle meets nothing until
    // it is extended. A tangency within the tolerance reports the point on the line, (0, 1 −
    // 0.5e-10). A zero radius gives None.
    const Case cases[] = {
        {"through, left to right", {{-5, 0}, {5, 0}}, kSeg, {0, 0}, 1, IntersectKind::Points, {{-1, 0}, {1, 0}}},
        {"through, right to left", {{5, 0}, {-5, 0}}, kSeg, {0, 0}, 1, IntersectKind::Points, {{1, 0}, {-1, 0}}},
        {"starts inside", {{0, 0}, {5, 0}}, kSeg, {0, 0}, 1, IntersectKind::Points, {{1, 0}}},
        {"inside, short", {{0, 0}, {0.5, 0}}, kSeg, {0, 0}, 1, IntersectKind::None, {}},
        {"inside, extended", {{0, 0}, {0.5, 0}}, kInf, {0, 0}, 1, IntersectKind::Points, {{-1, 0}, {1, 0}}},
        {"tangent", {{-5, 1}, {5, 1}}, kSeg, {0, 0}, 1, IntersectKind::Tangent, {{0, 1}}},
        {"tangent within the tolerance", {{-5, 1 - 0.5e-10}, {5, 1 - 0.5e-10}}, kSeg, {0, 0}, 1,
         IntersectKind::Tangent, {{0, 1 - 0.5e-10}}},
        {"just misses", {{-5, 1 + 2e-10}, {5, 1 + 2e-10}}, kSeg, {0, 0}, 1, IntersectKind::None, {}},
        {"ends on the circle, crossing there", {{0, 0}, {1, 0}}, kSeg, {0, 0}, 1, IntersectKind::Points, {{1, 0}}},
        {"ends at the touching point", {{-5, 1}, {0, 1}}, kSeg, {0, 0}, 1, IntersectKind::Tangent, {{0, 1}}},
        {"tangent point outside the segment", {{1, 1}, {5, 1}}, kSeg, {0, 0}, 1, IntersectKind::None, {}},
        {"zero radius refused", {{-5, 0}, {5, 0}}, kSeg, {0, 0}, 0, IntersectKind::None, {}},
        {"zero-length line on the circle", {{0, 1}, {0, 1}}, kSeg, {0, 0}, 1, IntersectKind::Points, {{0, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Answers(intersectLineCircle(c.line, c.center, c.radius, c.extent), c.kind, c.points)) << c.name;
}

TEST(IntersectLineArc, OnlyPointsOnTheSweep) {
    const CircArc2d upper = CircArc2d::fromCenter({0, 0}, 1, 0, kPi);  // the upper half, counter-clockwise
    struct Case {
        const char* name;
        LineSeg2d line;
        IntersectKind kind;
        std::vector<Point2d> points;
    };
    // At y = 0.5 the unit circle has x = ±√(1 − 0.25) = ±√0.75.
    const double h = std::sqrt(0.75);
    // End points of the sweep count. The line y = −1 touches at (0,−1), which the upper half does
    // not sweep, so it gives None.
    const Case cases[] = {
        {"one point on the arc", {{0, -5}, {0, 5}}, IntersectKind::Points, {{0, 1}}},
        {"both points", {{-5, 0.5}, {5, 0.5}}, IntersectKind::Points, {{-h, 0.5}, {h, 0.5}}},
        {"through the ends", {{-5, 0}, {5, 0}}, IntersectKind::Points, {{-1, 0}, {1, 0}}},
        {"below the arc", {{-5, -0.5}, {5, -0.5}}, IntersectKind::None, {}},
        {"tangent on the arc", {{-5, 1}, {5, 1}}, IntersectKind::Tangent, {{0, 1}}},
        {"tangent off the arc", {{-5, -1}, {5, -1}}, IntersectKind::None, {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Answers(intersectLineArc(c.line, upper), c.kind, c.points)) << c.name;

    // A clockwise arc of a polyline segment (negative bulge) from (1,0) to (-1,0) passes the bottom.
    const CircArc2d lower = *CircArc2d::fromBulge({1, 0}, {-1, 0}, -1.0);
    // Bulge −1 is a clockwise half circle, so from (1,0) it passes (0,−1). The vertical line meets
    // only that point, not (0,1).
    EXPECT_TRUE(Answers(intersectLineArc({{0, 5}, {0, -5}}, lower), IntersectKind::Points, {{0, -1}}));
}

TEST(IntersectCircles, TableWithLeftPointFirst) {
    struct Case {
        const char* name;
        Point2d c1;
        double r1;
        Point2d c2;
        double r2;
        IntersectKind kind;
        std::vector<Point2d> points;
    };
    // Radius-2 circles with centres 2 apart meet at x = 1, y = ±√(4 − 1) = ±√3.
    const double h = std::sqrt(3.0);
    // Swapping c1 and c2 reverses the direction, so the other point comes first. In the inner
    // touch, the centres are 1 = 3 − 2 apart and touch at (3,0). Concentric circles of unequal
    // radius give None; equal ones give Overlap.
    const Case cases[] = {
        // From c1 towards c2 (+x), the left point is the upper one.
        {"two points", {0, 0}, 2, {2, 0}, 2, IntersectKind::Points, {{1, h}, {1, -h}}},
        {"two points, reversed roles", {2, 0}, 2, {0, 0}, 2, IntersectKind::Points, {{1, -h}, {1, h}}},
        {"outer touch", {0, 0}, 1, {3, 0}, 2, IntersectKind::Tangent, {{1, 0}}},
        {"inner touch, c2 inside", {0, 0}, 3, {1, 0}, 2, IntersectKind::Tangent, {{3, 0}}},
        {"inner touch, c1 inside", {1, 0}, 2, {0, 0}, 3, IntersectKind::Tangent, {{3, 0}}},
        {"apart", {0, 0}, 1, {3, 0}, 1, IntersectKind::None, {}},
        {"one inside the other", {0, 0}, 5, {1, 0}, 1, IntersectKind::None, {}},
        {"concentric", {0, 0}, 1, {0, 0}, 2, IntersectKind::None, {}},
        {"coincident", {1, 1}, 2, {1, 1}, 2, IntersectKind::Overlap, {}},
        {"zero radius refused", {0, 0}, 0, {0, 0}, 0, IntersectKind::None, {}},
        {"outer touch within the tolerance", {0, 0}, 1, {3 + 0.5e-10, 0}, 2, IntersectKind::Tangent, {{1, 0}}},
        {"apart by more than the tolerance", {0, 0}, 1, {3 + 2e-10, 0}, 2, IntersectKind::None, {}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Answers(intersectCircles(c.c1, c.r1, c.c2, c.r2), c.kind, c.points)) << c.name;
}

TEST(IntersectCircles, NearTangentCirclesNeverGiveNaN) {
    // Circles whose centre distance is r1 + r2 or |r1 - r2| up to rounding: the cosine of the crossing angle can
    // land just outside [-1, 1]. Every answer must be finite and lie on both circles.
    std::mt19937 rng(20240521);
    std::uniform_real_distribution<double> coord(-1000.0, 1000.0), radius(0.001, 500.0), unit(0.0, kTwoPi);
    int tangents = 0;
    for (int i = 0; i < 20000; ++i) {
        const Point2d c1{coord(rng), coord(rng)};
        const double r1 = radius(rng), r2 = radius(rng);
        // Even cases touch from outside, odd cases from inside.
        const double d = (i % 2 == 0) ? r1 + r2 : std::abs(r1 - r2);
        const double dir = unit(rng);
        // (i % 7 − 3) · 1e-16 moves the distance by up to three units of relative rounding either
        // way. That is where the cosine can leave [−1, 1].
        const Point2d c2 = polarPoint(c1, dir, d * (1.0 + (i % 7 - 3) * 1e-16));
        const Intersections2d r = intersectCircles(c1, r1, c2, r2);
        if (r.kind == IntersectKind::Tangent) ++tangents;
        for (int k = 0; k < r.count; ++k) {
            ASSERT_TRUE(std::isfinite(r.points[k].x) && std::isfinite(r.points[k].y)) << "case " << i;
            // Distances to the centres carry the rounding of coordinates up to 1000 in size.
            EXPECT_NEAR(r.points[k].distanceTo(c1), r1, 1e-6) << "case " << i;
            EXPECT_NEAR(r.points[k].distanceTo(c2), r2, 1e-6) << "case " << i;
        }
    }
    // This bound fails if near-tangent pairs are answered with None instead.
    EXPECT_GT(tangents, 15000);  // nearly all of them touch; none is lost
}

TEST(IntersectArcs, PointsOnBothArcs) {
    const CircArc2d upper = CircArc2d::fromCenter({0, 0}, 2, 0, kPi);
    const CircArc2d lowerOfOther = CircArc2d::fromCenter({2, 0}, 2, kPi, kTwoPi);
    const CircArc2d upperOfOther = CircArc2d::fromCenter({2, 0}, 2, 0, kPi);
    const double h = std::sqrt(3.0);
    // The circles meet at (1, ±√3), and only (1, √3) lies on the upper half. Neither point lies on
    // the other circle's lower half, hence None.
    EXPECT_TRUE(Answers(intersectArcs(upper, CircArc2d::fullCircle({2, 0}, 2)), IntersectKind::Points, {{1, h}}));
    EXPECT_TRUE(Answers(intersectArcs(upper, upperOfOther), IntersectKind::Points, {{1, h}}));
    EXPECT_TRUE(Answers(intersectArcs(upper, lowerOfOther), IntersectKind::None, {}));
    EXPECT_TRUE(Answers(intersectArcs(CircArc2d::fullCircle({0, 0}, 2), CircArc2d::fullCircle({2, 0}, 2)),
                        IntersectKind::Points, {{1, h}, {1, -h}}));
    // Touching: on both arcs, or off one of them.
    const CircArc2d right = CircArc2d::fromCenter({0, 0}, 1, 1.5 * kPi, kHalfPi);
    EXPECT_TRUE(Answers(intersectArcs(right, CircArc2d::fromCenter({2, 0}, 1, kHalfPi, 1.5 * kPi)),
                        IntersectKind::Tangent, {{1, 0}}));
    EXPECT_TRUE(Answers(intersectArcs(right, CircArc2d::fromCenter({2, 0}, 1, 1.5 * kPi, kHalfPi)),
                        IntersectKind::None, {}));
}

TEST(IntersectArcs, ArcsOfOneCircle) {
    const CircArc2d q1 = CircArc2d::fromCenter({0, 0}, 1, 0, kHalfPi);
    const CircArc2d q2 = CircArc2d::fromCenter({0, 0}, 1, kHalfPi, kPi);
    const CircArc2d q3 = CircArc2d::fromCenter({0, 0}, 1, kPi, 1.5 * kPi);
    const CircArc2d firstHalf = CircArc2d::fromCenter({0, 0}, 1, 0, kPi);
    // q1 and q2 share only (0,1). q1 ends at π/2 before q3 starts at π, so they share nothing. q1
    // lies inside firstHalf, so the answer is Overlap.
    EXPECT_TRUE(Answers(intersectArcs(q1, q2), IntersectKind::Points, {{0, 1}}));  // end to end
    EXPECT_TRUE(Answers(intersectArcs(q1, q3), IntersectKind::None, {}));
    EXPECT_TRUE(Answers(intersectArcs(q1, firstHalf), IntersectKind::Overlap, {}));
    // Two halves closing a circle meet at both ends: a's start first.
    const CircArc2d secondHalf = CircArc2d::fromCenter({0, 0}, 1, kPi, 0);
    EXPECT_TRUE(Answers(intersectArcs(firstHalf, secondHalf), IntersectKind::Points, {{1, 0}, {-1, 0}}));
    // The same arc run clockwise still overlaps.
    EXPECT_TRUE(Answers(intersectArcs(q1, q1.reversed()), IntersectKind::Overlap, {}));
    // A sweep through angle 0 overlapping one that starts there.
    const CircArc2d wrap = CircArc2d::fromCenter({0, 0}, 1, 1.5 * kPi, kHalfPi);
    // wrap contains q1, while q2 only touches wrap's end at (0,1).
    EXPECT_TRUE(Answers(intersectArcs(wrap, q1), IntersectKind::Overlap, {}));
    EXPECT_TRUE(Answers(intersectArcs(q2, wrap), IntersectKind::Points, {{0, 1}}));
}

TEST(PointOnCurve, WithinTheToleranceAsADistance) {
    const Tolerance tol{1e-4, 1e-12};
    const LineSeg2d seg{{0, 0}, {10, 0}};
    // With tolerance 1e-4, a point 0.9e-4 beside the segment or past its end is on it, and one
    // 1.1e-4 away is off. The infinite line accepts (20,0).
    EXPECT_TRUE(isPointOnLine(seg, {5, 0.9e-4}, kSeg, tol));
    EXPECT_FALSE(isPointOnLine(seg, {5, 1.1e-4}, kSeg, tol));
    EXPECT_TRUE(isPointOnLine(seg, {10 + 0.9e-4, 0}, kSeg, tol));
    EXPECT_FALSE(isPointOnLine(seg, {10 + 1.1e-4, 0}, kSeg, tol));
    EXPECT_TRUE(isPointOnLine(seg, {20, 0}, kInf, tol));
    const CircArc2d arc = CircArc2d::fromCenter({0, 0}, 10, 0, kHalfPi);
    // On the arc, the radial distance is what counts. (−10,0), at angle π, is off the sweep.
    EXPECT_TRUE(isPointOnArc(arc, {0, 10 + 0.9e-4}, tol));
    EXPECT_FALSE(isPointOnArc(arc, {0, 10 + 1.1e-4}, tol));
    EXPECT_FALSE(isPointOnArc(arc, {-10, 0}, tol));
    // An angle 0.9e-5 before the start at radius 10 lies 9e-5 away along the circle, within 1e-4.
    // So the angular slack follows the radius.
    EXPECT_TRUE(isPointOnArc(arc, polarPoint(Point2d{0, 0}, -0.9e-5, 10), tol));  // just before the start
}

}  // namespace
}  // namespace host::ge
