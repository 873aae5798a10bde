// Direction angles, grid comparisons and the intersections of segments, circles and arcs.
#include "nesting/geometry/element_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/ge/angle.h"
#include "nesting/geometry/contour_box.h"
#include "nesting/geometry/contour_kernel.h"
#include "nesting/testing/job_builder.h"

using host::ge::Point2d;

namespace {

using host::ge::kPi;
constexpr double kDeg = kPi / 180.0;

Point2d onCircle(Point2d centre, double r, double angle) {
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
}

void expectPoint(const Point2d& actual, const Point2d& expected, double tolerance, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
}

ContourElement lineElement(Point2d a, Point2d b) {
    ContourElement e;
    e.Type = kElementLine;
    e.Start = a;
    e.End = b;
    SetLineAngles(e);
    return e;
}

ContourElement arcElement(Point2d centre, double r, double startAngle, double endAngle) {
    ContourElement e;
    e.Type = kElementArc;
    e.Centre = centre;
    e.Radius = r;
    e.StartAngle = startAngle;
    e.EndAngle = endAngle;
    e.Start = onCircle(centre, r, startAngle);
    e.End = onCircle(centre, r, endAngle);
    return e;
}

ContourElement circleElement(Point2d centre, double r) {
    ContourElement e;
    e.Type = kElementCircle;
    e.Centre = centre;
    e.Radius = r;
    e.Start = {centre.x + r, centre.y};
    return e;
}

TEST(DirectionAngle, QuadrantsAndVerticalVectors) {
    struct Case {
        Point2d from, to;
        double expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1.5 * kPi},       // the zero vector points down
        {{0, 0}, {1e-15, -1}, 1.5 * kPi},  // |dx| below 1e-14 is vertical
        {{0, 0}, {1e-15, 1}, 0.5 * kPi},
        {{0, 0}, {-1, 0}, kPi},
        {{0, 0}, {1, 0}, 0.0},
        {{0, 0}, {1, 1}, 0.25 * kPi},
        {{0, 0}, {-1, 1}, 0.75 * kPi},
        {{0, 0}, {-1, -1}, 1.25 * kPi},
        {{0, 0}, {1, -1}, 1.75 * kPi},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GetDirectionAngle(c.from, c.to), c.expected) << c.to.x << "," << c.to.y;
    }
    EXPECT_EQ(GetDirectionAngle({0, 0}, {-1, 0}), kPi);  // exactly
}

TEST(GridComparison, PointsDifferAtBothSidesOfTheGrid) {
    EXPECT_EQ(PointsDiffer({0, 0}, {0.00009, 0}, 1e4), 0);
    EXPECT_EQ(PointsDiffer({0, 0}, {0.00011, 0}, 1e4), 1);
    EXPECT_EQ(PointsDiffer({0, 0}, {0, -0.00011}, 1e4), 1);
    EXPECT_EQ(DiffersFromJoint({1, 1}, {1.00001, 1}, {1, 1.00001}, 1e4), 0);
    EXPECT_EQ(DiffersFromJoint({1, 1}, {2, 1}, {1, 1}, 1e4), 1);
}

TEST(GridComparison, PointInBoxRoundsToTheGridAndRefusesNaN) {
    const Point2d a{0, 0}, b{1, 1};
    EXPECT_TRUE(PointInBoxOnGrid(a, b, {1 + 4e-7, 0.5}, 1e6));  // same grid step as 1
    EXPECT_FALSE(PointInBoxOnGrid(a, b, {1 + 6e-7, 0.5}, 1e6));
    EXPECT_TRUE(PointInBoxOnGrid(b, a, {0.5, 0.0}, 1e6));  // corner order does not matter
    EXPECT_FALSE(PointInBoxOnGrid(a, b, {std::numeric_limits<double>::quiet_NaN(), 0.5}, 1e6));
    EXPECT_FALSE(PointInBoxOnGrid(a, b, {1e300, 0.5}, 1e6));  // saturates instead of overflowing
}

TEST(SegmentIntersection, TableOfCases) {
    struct Case {
        const char* label;
        Point2d p0, p1, p2, p3;
        int count;
        Point2d point;
    };
    const Case cases[] = {
        {"vertical overlap answers the first end inside", {0, 10}, {0, 0}, {0, 15}, {0, 5}, 1, {0, 10}},
        {"vertical 1e-12 apart", {0, 10}, {0, 0}, {1e-12, 15}, {1e-12, 5}, 0, {}},
        {"vertical end on slanted segment", {0, 0}, {0, 1}, {-1, 0}, {1, 2}, 1, {0, 1}},
        {"collinear slanted sharing an end", {0, 0}, {1, 1}, {1, 1}, {2, 2}, 1, {1, 1}},
        {"collinear slanted apart", {0, 0}, {1, 1}, {2, 2}, {3, 3}, 0, {}},
        {"parallel slanted", {0, 0}, {1, 1}, {0, 1}, {1, 2}, 0, {}},
        {"horizontal overlap answers the first end inside", {0, 0}, {5, 0}, {3, 0}, {9, 0}, 1, {5, 0}},
        {"horizontal on different heights", {0, 0}, {5, 0}, {3, 1}, {9, 1}, 0, {}},
        {"plain crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},
        {"T at an end", {0, 0}, {2, 0}, {1, 0}, {1, 5}, 1, {1, 0}},
        {"end to end at a corner", {0, 0}, {2, 0}, {2, 0}, {2, 3}, 1, {2, 0}},
        {"zero-length segment on the other", {1, 1}, {1, 1}, {0, 0}, {2, 2}, 1, {1, 1}},
        {"zero-length segment beside the other", {1, 2}, {1, 2}, {0, 0}, {2, 2}, 0, {}},
    };
    for (const Case& c : cases) {
        Point2d out{-99, -99};
        EXPECT_EQ(SegmentIntersection(c.p0, c.p1, c.p2, c.p3, out), c.count) << c.label;
        if (c.count == 1) {
            EXPECT_EQ(out, c.point) << c.label;
        }
        Point2d plain{-99, -99};
        EXPECT_EQ(SegmentIntersectionPlain(c.p0, c.p1, c.p2, c.p3, plain), c.count) << c.label;
    }
}

TEST(SegmentIntersection, LeavesTheLinePointOutsideTheSegments) {
    // The foot of a perpendicular is read from out even when the segments miss each other.
    Point2d out;
    EXPECT_EQ(SegmentIntersection({0, 0}, {1, 0}, {2, -1}, {2, 1}, out), 0);
    EXPECT_EQ(out, Point2d(2, 0));
}

TEST(CircleIntersection, TableOfCases) {
    struct Case {
        const char* label;
        Point2d c1;
        double r1;
        Point2d c2;
        double r2;
        int count;
        Point2d first, second;
    };
    const Case cases[] = {
        {"touching from outside", {0, 0}, 1, {2, 0}, 1, 1, {1, 0}, {}},
        {"touching from inside gives two equal points", {0, 0}, 2, {1, 0}, 1, 2, {2, 0}, {2, 0}},
        {"crossing", {0, 0}, 5, {8, 0}, 5, 2, {4, 3}, {4, -3}},
        {"equal circles", {1, 1}, 3, {1, 1}, 3, 0, {}, {}},
        {"apart", {0, 0}, 1, {3, 0}, 1, 0, {}, {}},
        {"one inside the other", {0, 0}, 5, {1, 0}, 1, 0, {}, {}},
        {"concentric", {0, 0}, 5, {0, 0}, 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Point2d out1, out2;
        ASSERT_EQ(CircleIntersection(c.c1, c.r1, c.c2, c.r2, out1, out2), c.count) << c.label;
        if (c.count >= 1) expectPoint(out1, c.first, 1e-12, c.label);
        if (c.count == 2) expectPoint(out2, c.second, 1e-12, c.label);
    }
}

TEST(CircleIntersection, NearTangencyGivesNoNaN) {
    // 0.1 + 0.2 rounds above 0.3: the circles count as crossing, and the cosine rule lands just past 1.
    Point2d out1, out2;
    ASSERT_EQ(CircleIntersection({0, 0}, 0.1, {0.3, 0}, 0.2, out1, out2), 2);
    EXPECT_TRUE(std::isfinite(out1.x) && std::isfinite(out1.y));
    EXPECT_TRUE(std::isfinite(out2.x) && std::isfinite(out2.y));
    expectPoint(out1, {0.1, 0}, 1e-6, "touching point");
}

TEST(ArcCircleIntersection, ArcAcrossAngleZero) {
    // The arc from 350 to 10 degrees about the origin; a circle about (1, 0) or about a point at 12.5 degrees
    // meets the unit circle at the angles +-a of its half chord.
    const double s = 350 * kDeg, e = 10 * kDeg;
    struct Case {
        const char* label;
        Point2d centre;
        double radius;
        int count;
        double firstAngle;
    };
    const Case cases[] = {
        {"both points at +-5 degrees", {1, 0}, 2 * std::sin(2.5 * kDeg), 2, 5 * kDeg},
        {"both points at +-20 degrees", {1, 0}, 2 * std::sin(10 * kDeg), 0, 0},
        {"points at 5 and 20 degrees", onCircle({0, 0}, 1, 12.5 * kDeg), 2 * std::sin(3.75 * kDeg), 1, 5 * kDeg},
        {"touching at 0 degrees", {2, 0}, 1, 4, 0},
        {"touching at 90 degrees", {0, 2}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Point2d out1, out2;
        ASSERT_EQ(ArcCircleIntersection({0, 0}, 1, s, e, c.centre, c.radius, out1, out2), c.count) << c.label;
        if (c.count != 0) expectPoint(out1, onCircle({0, 0}, 1, c.firstAngle), 1e-12, c.label);
    }
    // Equal start and end angles are the whole circle.
    Point2d out1, out2;
    EXPECT_EQ(ArcCircleIntersection({0, 0}, 1, 1.0, 1.0, {0, 2}, 1, out1, out2), 4);
}

TEST(ArcArcIntersection, PointsMustLieOnBothArcs) {
    // Circles of radius 5 about (0, 0) and (8, 0) meet at (4, 3) and (4, -3).
    struct Case {
        const char* label;
        double s1, e1, s2, e2;
        int count;
        Point2d first;
    };
    const Case cases[] = {
        {"upper point only", 0, kPi / 2, kPi / 2, kPi, 1, {4, 3}},
        {"lower point only, compacted", 1.5 * kPi, 0.5 * kPi, kPi, 1.5 * kPi, 1, {4, -3}},
        {"lower point on one arc only", 0, kPi / 2, kPi, 1.5 * kPi, 0, {}},
        {"both points, first arc through 0", 1.5 * kPi, 0.5 * kPi, 0.5 * kPi, 1.5 * kPi, 2, {4, 3}},
    };
    for (const Case& c : cases) {
        Point2d out1, out2;
        ASSERT_EQ(ArcArcIntersection({0, 0}, 5, c.s1, c.e1, {8, 0}, 5, c.s2, c.e2, out1, out2), c.count) << c.label;
        if (c.count != 0) expectPoint(out1, c.first, 1e-12, c.label);
    }
}

TEST(ArcArcIntersection, NoPointIsCountedOutsideTheArcsRangeBoxes) {
    // Pairs of circles that touch or nearly touch (from outside and from inside) or cross, at coordinates up to
    // 1e4 and radii from 1e-3 to 1e3, with arcs whose ends lie on the axes (as the corners of offset rectangles,
    // turned by quarter turns, have them), at the found points' own angles, or anywhere. Wherever the range boxes
    // of two arcs (or of an arc and a whole circle) lie apart, the full tests count no point.
    std::uint64_t state = 97531;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    const double quarter = kPi / 2;
    auto arcAngles = [&](const Point2d& c, const Point2d& near, double& s, double& e) {
        switch (static_cast<int>(next() * 3)) {
        case 0: {  // a quarter between axes, the last one written through 0
            const int q = static_cast<int>(next() * 4);
            s = q * quarter;
            e = q == 3 ? 0.0 : (q + 1) * quarter;
            break;
        }
        case 1: {  // an end at the other circle's nearest point, on either side
            const double a = GetDirectionAngle(c, near);
            const double span = 3.0 * next();
            s = next() < 0.5 ? a : std::fmod(a - span + 2 * kPi, 2 * kPi);
            e = std::fmod(s + span, 2 * kPi);
            break;
        }
        default:
            s = 2 * kPi * next();
            e = 2 * kPi * next();
            break;
        }
    };
    int apart = 0, near = 0;
    for (int k = 0; k < 30000; ++k) {
        const double scale = std::pow(10.0, 4.0 * next());
        const Point2d c1{scale * (2 * next() - 1), scale * (2 * next() - 1)};
        const double r1 = std::pow(10.0, 6.0 * next() - 3.0);
        const double r2 = r1 * std::pow(10.0, 2.0 * next() - 1.0);
        const double tiny = (2 * next() - 1) * std::pow(10.0, -12.0 * next()) * (r1 + r2);
        const int shape = k % 3;
        const double d = shape == 0 ? r1 + r2 + tiny : shape == 1 ? std::fabs(r1 - r2) + tiny : (r1 + r2) * next();
        const double direction = next() < 0.25 ? quarter * static_cast<int>(next() * 4) : 2 * kPi * next();
        const Point2d c2 = onCircle(c1, d, direction);
        double s1 = 0, e1 = 0, s2 = 0, e2 = 0;
        arcAngles(c1, onCircle(c1, r1, direction), s1, e1);
        arcAngles(c2, onCircle(c2, r2, direction + kPi), s2, e2);
        const double margin = ArcPointMargin(c1, r1, c2, r2);
        const BoundingBox box1 = ArcRangeBox(c1, r1, s1, e1, margin);
        const BoundingBox circle2{c2.x - r2 - margin, c2.y - r2 - margin, c2.x + r2 + margin, c2.y + r2 + margin};
        Point2d out1, out2;
        if (BoxesApart(box1, ArcRangeBox(c2, r2, s2, e2, margin))) {
            ++apart;
            ASSERT_EQ(ArcArcIntersection(c1, r1, s1, e1, c2, r2, s2, e2, out1, out2), 0) << k;
        } else {
            ++near;
        }
        if (BoxesApart(box1, circle2)) {
            ASSERT_EQ(ArcCircleIntersection(c1, r1, s1, e1, c2, r2, out1, out2), 0) << k;
        }
    }
    EXPECT_GT(apart, 1000);
    EXPECT_GT(near, 1000);
    // Equal angles and angles outside a turn give the whole circle's box.
    const BoundingBox whole{-2.5, -2.5, 2.5, 2.5};
    EXPECT_EQ(ArcRangeBox({0, 0}, 2, 1.0, 1.0, 0.5), whole);
    EXPECT_EQ(ArcRangeBox({0, 0}, 2, -0.1, 1.0, 0.5), whole);
    EXPECT_EQ(ArcRangeBox({0, 0}, 2, 0.0, std::nan(""), 0.5), whole);
    // A quarter from the top to the left, and the same quarter run the other way round (three quarters).
    EXPECT_EQ(ArcRangeBox({0, 0}, 2, quarter + 0.1, kPi - 0.1, 0.0), (BoundingBox{-2, 0, 0, 2}));
    EXPECT_EQ(ArcRangeBox({0, 0}, 2, kPi - 0.1, quarter + 0.1, 0.0), (BoundingBox{-2, -2, 2, 2}));
}

TEST(SegmentCircleIntersection, TableOfCases) {
    struct Case {
        const char* label;
        Point2d p0, p1;
        int count;
        Point2d first, second;
    };
    const Case cases[] = {
        {"tangent line", {-2, 1}, {2, 1}, 4, {0, 1}, {}},
        {"tangent line's carrier only", {2, 1}, {3, 1}, 0, {}, {}},
        {"secant", {-2, 0}, {2, 0}, 2, {1, 0}, {-1, 0}},
        {"one end inside", {0, 0}, {2, 0}, 1, {1, 0}, {}},
        {"second point only, compacted", {-2, 0}, {0, 0}, 1, {-1, 0}, {}},
        {"wholly inside", {-0.5, 0}, {0.5, 0}, 0, {}, {}},
        {"apart", {-2, 3}, {2, 3}, 0, {}, {}},
        {"vertical secant", {0, -3}, {0, 3}, 2, {0, 1}, {0, -1}},
    };
    for (const Case& c : cases) {
        Point2d out1{-99, -99}, out2{-99, -99};
        ASSERT_EQ(SegmentCircleIntersection(c.p0, c.p1, {0, 0}, 1, out1, out2), c.count) << c.label;
        if (c.count != 0) expectPoint(out1, c.first, 1e-12, c.label);
        if (c.count == 2) expectPoint(out2, c.second, 1e-12, c.label);
    }
}

TEST(SegmentCircleIntersection, TheQuickClearanceTestLeavesEveryLineNearTheCircleToTheFullTest) {
    // Lines at distances from r (1 - 1e-6) to r (1 + 1e-6) from circles at coordinates up to 1e4, in every
    // direction: wherever the quick test says the line is clear, the foot of the perpendicular found as the full
    // test finds it (through the direction angle and the crossing with the diameter) lies farther than r, so the
    // full test would answer 0 too; and lines clear by a thousandth are taken by the quick test.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    int quick = 0;
    for (int k = 0; k < 20000; ++k) {
        const double scale = std::pow(10.0, 4.0 * next());
        const Point2d c{scale * (2 * next() - 1), scale * (2 * next() - 1)};
        const double r = 0.5 + 5 * next();
        const double direction = 2 * kPi * next();
        const double distance = r * (1.0 + 2e-6 * (next() - 0.5));
        const Point2d foot = onCircle(c, distance, direction + kPi / 2);
        const double half = 0.1 + 10 * next();
        const Point2d p0 = onCircle(foot, half, direction), p1 = onCircle(foot, half, direction + kPi);
        if (LineClearsCircle(p0, p1, c, r)) {
            ++quick;
            const double theta = GetDirectionAngle(p0, p1);
            Point2d a, b, computedFoot = p0;
            PolarPoint(c, theta + kPi / 2, r, a);
            PolarPoint(c, theta - kPi / 2, r, b);
            SegmentIntersection(p0, p1, a, b, computedFoot);
            ASSERT_GT(GetDistance(computedFoot, c), r) << k;
        }
        EXPECT_TRUE(LineClearsCircle(onCircle(p0, 1e-3 + scale * 1e-8, direction + kPi / 2),
                                     onCircle(p1, 1e-3 + scale * 1e-8, direction + kPi / 2), c, distance))
            << k;
    }
    EXPECT_LT(quick, 20000);
    // A point, a radius that is not positive and NaN are left to the full test.
    EXPECT_FALSE(LineClearsCircle({5, 5}, {5, 5}, {0, 0}, 1));
    EXPECT_FALSE(LineClearsCircle({5, 5}, {6, 5}, {0, 0}, 0));
    EXPECT_FALSE(LineClearsCircle({5, std::nan("")}, {6, 5}, {0, 0}, 1));
}

TEST(SegmentCircleIntersection, TheQuickSegmentTestLeavesEverySegmentThatReachesTheCircleToTheFullTest) {
    // Segments whose nearest point to the circle lies within a ten-thousandth of it, in three shapes: tangent
    // lines ending near the tangent point, secants ending just short of the circle, and segments aimed at the
    // centre stopping short of it; circles of radius 1e-3 to 1e3 at coordinates up to 1e4. Wherever the quick
    // test says the segment is clear, the full segment-circle and segment-arc tests find no point either; and
    // segments clear by a hundredth are taken by it.
    std::uint64_t state = 424242;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    int quick = 0, slow = 0;
    for (int k = 0; k < 30000; ++k) {
        const double scale = std::pow(10.0, 4.0 * next());
        const Point2d c{scale * (2 * next() - 1), scale * (2 * next() - 1)};
        const double r = std::pow(10.0, 6.0 * next() - 3.0);
        const double direction = 2 * kPi * next();
        const double gap = r * 1e-4 * (2 * next() - 1) * std::pow(10.0, -6.0 * next());
        const double length = r * (0.01 + 3 * next());
        Point2d p0, p1;
        switch (k % 3) {
        case 0: {  // a tangent line, its end near the tangent point
            const Point2d touch = onCircle(c, r + gap, direction);
            p0 = onCircle(touch, gap * 10 * next(), direction + kPi / 2);
            p1 = onCircle(p0, length, direction + kPi / 2);
            break;
        }
        case 1: {  // a secant stopping near the circle
            const double depth = r * next();
            const Point2d foot = onCircle(c, depth, direction);
            const double half = std::sqrt(r * r - depth * depth);
            p0 = onCircle(foot, half + gap, direction + kPi / 2);
            p1 = onCircle(p0, length, direction + kPi / 2);
            break;
        }
        default:  // aimed at the centre from outside, stopping near the circle
            p0 = onCircle(c, r + gap, direction);
            p1 = onCircle(c, r + gap + length, direction);
            break;
        }
        if (next() < 0.5) std::swap(p0, p1);
        const bool clear = SegmentClearsCircle(p0, p1, c, r);
        (clear ? quick : slow) += 1;
        if (clear) {
            Point2d out1, out2;
            ASSERT_EQ(SegmentCircleIntersection(p0, p1, c, r, out1, out2), 0) << k;
            const Point2d arcStart = onCircle(c, r, direction - 1.0), arcEnd = onCircle(c, r, direction + 1.0);
            ASSERT_EQ(SegmentArcIntersection(p0, p1, c, r, arcStart, arcEnd, out1, out2), 0) << k;
        }
        const Point2d away = onCircle(c, r + 1e-2 + scale * 1e-8, direction);
        EXPECT_TRUE(SegmentClearsCircle(away, onCircle(away, length, direction + kPi / 2), c, r)) << k;
    }
    EXPECT_GT(quick, 0);
    EXPECT_GT(slow, 0);
    // A segment that crosses the circle, a point, a radius that is not positive and NaN are left to the full test.
    EXPECT_FALSE(SegmentClearsCircle({-2, 0.5}, {2, 0.5}, {0, 0}, 1));
    EXPECT_FALSE(SegmentClearsCircle({5, 5}, {5, 5}, {0, 0}, 1));
    EXPECT_FALSE(SegmentClearsCircle({5, 5}, {6, 5}, {0, 0}, 0));
    EXPECT_FALSE(SegmentClearsCircle({5, std::nan("")}, {6, 5}, {0, 0}, 1));
}

TEST(SegmentArcIntersection, EndAnglesAreComparedOnTheNanoradianGrid) {
    // The unit arc from angle 0 to angle 1; radial segments from the centre cross it at their own angle.
    const Point2d start = onCircle({0, 0}, 1, 0.0), end = onCircle({0, 0}, 1, 1.0);
    struct Case {
        const char* label;
        double angle;
        int count;
    };
    const Case cases[] = {
        {"inside the arc", 0.5, 1},
        {"4e-10 beyond the end rounds onto it", 1.0 + 4e-10, 1},
        {"6e-10 beyond the end", 1.0 + 6e-10, 0},
        {"before the start", 2 * kPi - 1e-3, 0},
    };
    for (const Case& c : cases) {
        Point2d out1, out2;
        EXPECT_EQ(SegmentArcIntersection({0, 0}, onCircle({0, 0}, 2, c.angle), {0, 0}, 1, start, end, out1, out2),
                  c.count)
            << c.label;
    }
    // The unrounded arc test of the circle functions refuses the point 4e-10 beyond the end.
    EXPECT_FALSE(IsAngleOnArc(0.0, 1.0, 1.0 + 4e-10));
}

TEST(SegmentArcIntersection, CountsOnlyPointsOnTheArc) {
    // Upper half of the unit circle, from (1, 0) to (-1, 0).
    Point2d out1, out2;
    EXPECT_EQ(SegmentArcIntersection({-2, 0.5}, {2, 0.5}, {0, 0}, 1, {1, 0}, {-1, 0}, out1, out2), 2);
    EXPECT_EQ(SegmentArcIntersection({-2, -0.5}, {2, -0.5}, {0, 0}, 1, {1, 0}, {-1, 0}, out1, out2), 0);
    EXPECT_EQ(SegmentArcIntersection({0, -2}, {0, 2}, {0, 0}, 1, {1, 0}, {-1, 0}, out1, out2), 1);
    expectPoint(out1, {0, 1}, 1e-12, "vertical through the centre");
    EXPECT_EQ(SegmentArcIntersection({-2, 1}, {2, 1}, {0, 0}, 1, {1, 0}, {-1, 0}, out1, out2), 4);
    EXPECT_EQ(SegmentArcIntersection({-2, -1}, {2, -1}, {0, 0}, 1, {1, 0}, {-1, 0}, out1, out2), 0);
}

TEST(IntersectElements, DispatchesEveryPairOfTypes) {
    const ContourElement circle = circleElement({0, 0}, 1);
    const ContourElement line = lineElement({-3, -0.5}, {3, -0.5});
    const ContourElement upperArc = arcElement({0, -0.5}, 1, 0, kPi);  // crosses the unit circle twice
    const ContourElement lowerArc = arcElement({0, 0}, 2, kPi, 2 * kPi - 1e-9);
    ContourElement placeholder = line;
    placeholder.Type = 3;
    ContourElement imported = line;
    imported.Type = kElementLine + kImportedElementOffset;
    struct Case {
        const char* label;
        const ContourElement& a;
        const ContourElement& b;
        int count;
    };
    const Case cases[] = {
        {"circle, line", circle, line, 2},        {"line, circle", line, circle, 2},
        {"circle, arc", circle, upperArc, 2},     {"arc, circle", upperArc, circle, 2},
        {"line, arc", line, lowerArc, 2},         {"arc, line", lowerArc, line, 2},
        {"arc, arc apart", upperArc, lowerArc, 0}, {"circle, circle", circle, circleElement({1, 0}, 1), 2},
        {"line, line", line, lineElement({0, -1}, {0, 1}), 1},
        {"circle, line apart", circle, lineElement({-2, 3}, {2, 3}), 0},
        {"placeholder", placeholder, line, 0},   {"imported move", imported, line, 0},
        {"line, imported move", line, imported, 0},
    };
    for (const Case& c : cases) {
        Point2d out1, out2;
        EXPECT_EQ(IntersectElements(c.a, c.b, out1, out2), c.count) << c.label;
    }
}

TEST(ContourHitsElement, LinesAndArcsAgainstAContour) {
    const Contour square = MakeRectangle(10, 10);
    EXPECT_EQ(ContourHitsElement(square, lineElement({5, 5}, {15, 5})), 1);
    EXPECT_EQ(ContourHitsElement(square, lineElement({2, 2}, {8, 8})), 0);
    EXPECT_EQ(ContourHitsElement(square, lineElement({11, 0}, {11, 10})), 0);
    EXPECT_EQ(ContourHitsElement(square, arcElement({5, 12}, 2, kPi, 2 * kPi)), 1);  // touches the top side
    EXPECT_EQ(ContourHitsElement(square, arcElement({5, 12}, 1, kPi, 2 * kPi)), 0);
    EXPECT_EQ(ContourHitsElement(square, circleElement({10, 5}, 2)), 0);  // circles are not tested
    EXPECT_EQ(ContourHitsElement(Contour{}, lineElement({5, 5}, {15, 5})), 0);
    EXPECT_EQ(ContourHitsElement(MakeArcSlot(10, 4), lineElement({-5, 0}, {-1, 0})), 1);  // crosses the end arc
}

}  // namespace
