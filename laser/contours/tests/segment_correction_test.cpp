// Polyline repairs: closing nearly closed polylines, removing runs of short arcs, straightening flat arcs, the
// big-radius report, and smoothing nearly straight runs.
#include "laser/contours/segment_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/ed/transcript.h"
#include "host/ge/intersect.h"
#include "laser/contours/tests/contour_stage_fixture.h"

namespace {

using host::db::LwPolyline;
using host::ge::Point2d;

struct V {
    double x, y, bulge = 0.0;
};

LwPolyline Make(const std::vector<V>& vs, bool closed = false) {
    LwPolyline pl;
    unsigned i = 0;
    for (const V& v : vs) pl.addVertexAt(i++, {v.x, v.y}, v.bulge);
    pl.setClosed(closed);
    return pl;
}

std::vector<Point2d> Points(const LwPolyline& pl) {
    std::vector<Point2d> out;
    for (const auto& v : pl.vertices()) out.push_back(v.point);
    return out;
}

// The chord of a half circle (bulge 1) whose arc is `length` long.
double HalfCircleChord(double length) { return 2.0 * length / std::numbers::pi; }

class SegmentCorrection : public contour_testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        host::ed::transcript().clear();
    }
};

TEST_F(SegmentCorrection, ClosesOnlyWhenTheEndsLieWithinTheJoiningDistance) {
    settings().AutoConnectDist = 0.0001;
    struct Case {
        double gapX, gapY;
        bool closes;
    } cases[] = {
        {0.00005, 0.0, true},
        {0.00005, 0.00005, true},
        {0.0001, 0.0, true},  // inclusive
        {0.0002, 0.0, false},
        {0.0, 0.0002, false},
    };
    for (const Case& c : cases) {
        LwPolyline pl = Make({{0, 0}, {10, 0}, {10, 10}, {c.gapX, c.gapY}});
        CorrectPolylineSegments(pl, 0, 0.1, 0.05, kCorrectionSilent);
        EXPECT_EQ(pl.isClosed(), c.closes) << c.gapX << ", " << c.gapY;
        EXPECT_EQ(pl.numVerts(), 4u) << "the last vertex stays, on top of the first when closed";
        const Point2d last = pl.vertices().back().point;
        if (c.closes) {
            EXPECT_EQ(last, Point2d(0, 0));
        } else {
            EXPECT_EQ(last, Point2d(c.gapX, c.gapY));
        }
    }
}

TEST_F(SegmentCorrection, RemovesARunOfShortArcsUntilTheRemovedLengthWouldPassTheMinimum) {
    const double c = HalfCircleChord(0.04);
    // Three half circles of 0.04 each between two straight pieces.
    LwPolyline pl = Make({{0, 0}, {10, 0, 1}, {10 + c, 0, 1}, {10 + 2 * c, 0, 1}, {10 + 3 * c, 0}, {20, 0}});
    CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
    // 0.04 and 0.04 + 0.04 stay within 0.1 and go; the third would make 0.12, so it stays.
    ASSERT_EQ(pl.numVerts(), 4u);
    EXPECT_EQ(pl.vertices()[1].point, Point2d(10 + 2 * c, 0));
    EXPECT_EQ(pl.vertices()[1].bulge, 1.0);
    EXPECT_EQ(pl.vertices()[0].bulge, 0.0);
}

// An open polyline is a piece of a contour whose other pieces meet it at its two ends (a real drawing drew a
// sliver hole as two such polylines and two short lines). Removing a short arc at its start used to drop its first
// vertex: the polyline then began a few hundredths away, the contour stayed open, and the hole was cut on its line
// or not at all. Its ends stay wherever the short arcs lie.
TEST_F(SegmentCorrection, RemovingShortArcsNeverMovesTheEndsOfAnOpenPolyline) {
    const double c = HalfCircleChord(0.03);
    const std::vector<std::pair<const char*, std::vector<V>>> table = {
        {"one short arc first", {{0, 0, 1}, {c, 0}, {10, 0}, {10, 5}}},
        {"a run of short arcs first", {{0, 0, 1}, {c, 0, -1}, {2 * c, 0}, {10, 0}, {10, 5}}},
        {"short arcs first and last", {{0, 0, 1}, {c, 0}, {10, 0, 1}, {10 + c, 0}}},
        {"a short arc first before an arc", {{0, 0, 1}, {c, 0, 0.5}, {10, 0}}},
        {"only short arcs", {{0, 0, 1}, {c, 0, 1}, {2 * c, 0}}},
        {"one short arc alone", {{0, 0, 1}, {c, 0}}},
    };
    for (const auto& [name, vs] : table) {
        LwPolyline pl = Make(vs);
        CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
        ASSERT_GE(pl.numVerts(), 2u) << name;
        EXPECT_FALSE(pl.isClosed()) << name;
        EXPECT_EQ(pl.vertices().front().point, Point2d(vs.front().x, vs.front().y)) << name;
        EXPECT_EQ(pl.vertices().back().point, Point2d(vs.back().x, vs.back().y)) << name;
        for (std::size_t k = 0; k + 1 < pl.numVerts(); ++k) {
            const host::db::LwPolyline::Vertex& v = pl.vertices()[k];
            if (v.bulge == 0.0) continue;
            const double chord = v.point.distanceTo(pl.vertices()[k + 1].point);
            const double sweep = 4.0 * std::atan(std::fabs(v.bulge));
            EXPECT_GE(chord / 2.0 / std::sin(sweep / 2.0) * sweep, 0.1) << name << ": a short arc stays at " << k;
        }
    }
    // The arc after a removed first one now runs from the first vertex: a tenth of a millimetre longer, its bulge
    // as it was.
    LwPolyline pl = Make({{0, 0, 1}, {c, 0, 0.5}, {10, 0}});
    CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
    ASSERT_EQ(pl.numVerts(), 2u);
    EXPECT_EQ(pl.vertices()[0].bulge, 0.5);
}

// A hole finer than the smallest segment, drawn as a ring of short arcs (an eye 0.05 across in a real drawing):
// removing them all leaves a polyline without length, which contour creation erased as an object without length,
// and nobody learnt that a hole of the drawing was not cut. The collapse is noted, with where and how large; a
// polyline of short arcs that keeps its area, or an open one, is not.
TEST_F(SegmentCorrection, AClosedPolylineOfShortArcsOnlyIsNotedWhenItCollapses) {
    TakeCollapsedContours();
    for (const unsigned arcs : {2u, 3u, 12u}) {
        std::vector<V> ring;
        const double step = 2.0 * std::numbers::pi / arcs;
        for (unsigned k = 0; k < arcs; ++k) {
            ring.push_back({0.025 * std::cos(k * step), 0.025 * std::sin(k * step), std::tan(step / 4.0)});
        }
        LwPolyline pl = Make(ring, true);
        CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
        const std::vector<CollapsedContour> noted = TakeCollapsedContours();
        ASSERT_EQ(noted.size(), 1u) << arcs;
        EXPECT_EQ(noted[0].at, host::ge::Point3d(0.025, 0.0, 0.0)) << arcs;
        EXPECT_NEAR(noted[0].across, 0.05, 1e-9) << arcs;
    }
    LwPolyline square = Make({{0, 0, 0.1}, {0.05, 0}, {0.05, 0.05}, {0, 0.05}}, true);
    CorrectPolylineSegments(square, 1, 0.1, 0.05, kCorrectionSilent);
    LwPolyline open = Make({{0, 0, 1}, {0.02, 0, 1}, {0.04, 0}});
    CorrectPolylineSegments(open, 1, 0.1, 0.05, kCorrectionSilent);
    EXPECT_TRUE(TakeCollapsedContours().empty());
}

// Whether two segments of the polyline that are not neighbours meet, or two neighbours meet away from their
// common vertex (farther than a ten-thousandth from every end).
bool CrossesItself(const LwPolyline& pl) {
    const unsigned n = pl.numVerts();
    auto pointAt = [&](unsigned k) { return pl.vertices()[k].point; };
    struct Seg {
        bool arc;
        host::ge::LineSeg2d line;
        host::ge::CircArc2d circ;
    };
    std::vector<Seg> segs;
    for (unsigned k = 0; k + 1 < n; ++k) {
        Seg seg{false, {pointAt(k), pointAt(k + 1)}, {}};
        if (pl.vertices()[k].bulge != 0.0) {
            seg.arc = true;
            seg.circ = *host::ge::CircArc2d::fromBulge(pointAt(k), pointAt(k + 1), pl.vertices()[k].bulge);
        }
        segs.push_back(seg);
    }
    for (std::size_t a = 0; a < segs.size(); ++a) {
        for (std::size_t b = a + 1; b < segs.size(); ++b) {
            const Seg& p = segs[a];
            const Seg& q = segs[b];
            const host::ge::Intersections2d met =
                !p.arc && !q.arc ? host::ge::intersectLines(p.line, q.line)
                : !p.arc         ? host::ge::intersectLineArc(p.line, q.circ)
                : !q.arc         ? host::ge::intersectLineArc(q.line, p.circ)
                                 : host::ge::intersectArcs(p.circ, q.circ);
            if (met.kind == host::ge::IntersectKind::Overlap) return true;
            for (int m = 0; m < met.count; ++m) {
                bool atAnEnd = false;
                for (const Point2d& e : {p.line.start, p.line.end, q.line.start, q.line.end}) {
                    if (met.points[static_cast<std::size_t>(m)].distanceTo(e) <= 1e-4) atAnEnd = true;
                }
                if (!atAnEnd) return true;
            }
        }
    }
    return false;
}

// A spike an exporter left on an outline (from a real drawing): the line runs up, turns back within a few
// hundredths through arcs of a few thousandths and runs back beside itself. Removing the short arcs one by one
// gave the arc before them a longer chord with its own bulge, and that arc crossed the way back: the contours
// were refused for lines that cross although the drawing has none. The spike walked both ways and mirrored.
TEST_F(SegmentCorrection, RemovingShortArcsNeverMakesThePolylineCrossItself) {
    const std::vector<V> spike = {
        {-0.008110, -0.265631, -0.025936}, {0.005801, -0.206747, -0.005745}, {0.035969, -0.107587, -0.006193},
        {0.069109, -0.007320, -0.017531},  {0.095529, 0.061477, 0.007430},   {0.104491, 0.083476, 0.390497},
        {0.102962, 0.087389, 0.277195},    {0.097994, 0.086955, 0.005263},   {0.076299, 0.070853, -0.003988},
        {0.055915, 0.055643, -0.670022},   {0.054169, 0.056707, -0.135764},  {0.056395, 0.061596, -0.001636},
        {0.079105, 0.088534, 0.044057},    {0.100299, 0.118496, 0.003780},   {0.147006, 0.200063, 0.004970},
        {0.201106, 0.298498, 0.003833},    {0.258214, 0.406884, -0.003538},  {0.321004, 0.526224, 0.0},
    };
    std::vector<V> reversed;
    for (std::size_t k = spike.size(); k-- > 0;) {
        reversed.push_back({spike[k].x, spike[k].y, k > 0 ? -spike[k - 1].bulge : 0.0});
    }
    std::vector<V> mirrored;
    for (const V& v : spike) mirrored.push_back({-v.x, v.y, -v.bulge});
    const std::vector<std::pair<const char*, std::vector<V>>> table = {
        {"as drawn", spike}, {"reversed", reversed}, {"mirrored", mirrored}};
    for (const auto& [name, vs] : table) {
        LwPolyline pl = Make(vs);
        ASSERT_FALSE(CrossesItself(pl)) << name;
        CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
        EXPECT_FALSE(CrossesItself(pl)) << name;
        EXPECT_LT(pl.numVerts(), vs.size()) << name;  // short arcs that cross nothing still go
        EXPECT_EQ(pl.vertices().back().point, Point2d(vs.back().x, vs.back().y)) << name;
    }
}

TEST_F(SegmentCorrection, TreatsEachArcByLengthAndHeight) {
    struct Case {
        const char* what;
        V arcStart;
        V arcEnd;
        unsigned vertsAfter;
        double bulgeAfter;  // of the arc's vertex when it stays
    } cases[] = {
        {"short arc of 0.05 goes", {0, 0, 1}, {HalfCircleChord(0.05), 0}, 2, 0.0},
        {"flat arc (height value 0.025) becomes straight", {0, 0, 0.01}, {0.2, 0}, 3, 0.0},
        {"high arc stays", {0, 0, 0.5}, {1, 0}, 3, 0.5},
    };
    for (const Case& t : cases) {
        LwPolyline pl = Make({t.arcStart, t.arcEnd, {5, 5}});
        CorrectPolylineSegments(pl, 1, 0.1, 0.05, kCorrectionSilent);
        ASSERT_EQ(pl.numVerts(), t.vertsAfter) << t.what;
        if (t.vertsAfter == 3) {
            EXPECT_EQ(pl.vertices()[0].bulge, t.bulgeAfter) << t.what;
        }
    }

    // Status 0 closes but leaves the arcs alone.
    LwPolyline pl = Make({{0, 0, 1}, {HalfCircleChord(0.05), 0}, {5, 5}});
    CorrectPolylineSegments(pl, 0, 0.1, 0.05, kCorrectionSilent);
    EXPECT_EQ(pl.numVerts(), 3u);
}

TEST_F(SegmentCorrection, ReportsSurvivingArcsAboveTheBigRadiusOnlyWhenAsked) {
    // An arc of 0.1 rad: bulge tan(0.025), chord 2 r sin(0.05).
    auto arcOfRadius = [](double r) {
        return Make({{0, 0, std::tan(0.025)}, {2 * r * std::sin(0.05), 0}, {0, -50}});
    };
    LwPolyline big = arcOfRadius(1500);
    // What the host's join printed last ends without a line break: each report starts a line of its own. Before,
    // the first report was glued onto "1 segment added to 1 polyline".
    host::ed::print("\n1 segment added to 1 polyline");
    CorrectPolylineSegments(big, 1, 0.1, 0.05, kCorrectionPrintBigRadius);
    CorrectPolylineSegments(big, 1, 0.1, 0.05, kCorrectionPrintBigRadius);
    const std::string text = host::ed::transcript().text();
    EXPECT_NE(text.find("1 polyline\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\r>> Big Radius=1500.0 Start="), std::string::npos) << text;
    EXPECT_EQ(text.find("\n\n\r>> Big Radius"), std::string::npos) << "an empty line between reports\n" << text;
    EXPECT_NE(text.find(">> Big Radius=1500.0 Start="), std::string::npos) << text;
    EXPECT_NE(text.find(" Center=74.969,"), std::string::npos) << text;
    EXPECT_EQ(big.vertices()[0].bulge, std::tan(0.025));

    host::ed::transcript().clear();
    LwPolyline silent = arcOfRadius(1500);
    CorrectPolylineSegments(silent, 1, 0.1, 0.05, kCorrectionSilent);
    LwPolyline limit = arcOfRadius(1000);
    CorrectPolylineSegments(limit, 1, 0.1, 0.05, kCorrectionPrintBigRadius);
    EXPECT_EQ(host::ed::transcript().text().find("Big Radius"), std::string::npos);

    SetLanguageFlag(1);
    LwPolyline russian = arcOfRadius(1500);
    CorrectPolylineSegments(russian, 1, 0.1, 0.05, kCorrectionPrintBigRadius);
    EXPECT_NE(host::ed::transcript().text().find(">> Большой радиус=1500.0"), std::string::npos);
}

TEST_F(SegmentCorrection, SmoothingDropsInnerVerticesOfStraightRunsAndLeftTurnsOnly) {
    struct Case {
        const char* what;
        std::vector<V> in;
        std::vector<Point2d> out;
    } cases[] = {
        {"collinear run",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
         {{0, 0}, {9, 0}}},
        {"small turn to the left", {{0, 0}, {1, 0.001}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"small turn to the right reads as almost a full turn", {{0, 0}, {1, -0.001}, {2, 0}},
         {{0, 0}, {1, -0.001}, {2, 0}}},
        {"a corner ends the run", {{0, 0}, {1, 0}, {2, 0}, {2, 5}}, {{0, 0}, {2, 0}, {2, 5}}},
        {"deviation above the maximum stays", {{0, 0}, {1, 0.1}, {2, 0}}, {{0, 0}, {1, 0.1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        LwPolyline pl = Make(c.in);
        SmoothPolyline(pl, 1, 0.1, 0.05);
        EXPECT_EQ(Points(pl), c.out) << c.what;
    }

    LwPolyline disabled = Make({{0, 0}, {1, 0}, {2, 0}});
    SmoothPolyline(disabled, 0, 0.1, 0.05);
    EXPECT_EQ(disabled.numVerts(), 3u);
}

TEST_F(SegmentCorrection, SmoothingStraightensFlatArcsButNeverSwallowsAnArc) {
    // Flat arc (height 0.01 over a chord of 2) becomes straight and then joins the run.
    LwPolyline flat = Make({{0, 0, 0.01}, {2, 0}, {4, 0}});
    SmoothPolyline(flat, 1, 0.1, 0.05);
    EXPECT_EQ(Points(flat), (std::vector<Point2d>{{0, 0}, {4, 0}}));

    // A real arc right after the run's first vertex: removing vertex 1 would have replaced the half circle from
    // (1,0) to (3,0) by a straight line, though every vertex lies on the x axis.
    LwPolyline arc = Make({{0, 0}, {1, 0, 1}, {3, 0}, {4, 0}});
    SmoothPolyline(arc, 1, 0.1, 0.05);
    ASSERT_EQ(arc.numVerts(), 4u);
    EXPECT_EQ(arc.vertices()[1].bulge, 1.0);
}

}  // namespace
