// The crossing scan: which pieces cross away from their ends, which of a pair is first, the order and the limit
// of the table, the parallel scan against the single-threaded one, and the creation-mode report.
#include "laser/contours/line_intersection_check.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

#include "cadlib/angles.h"
#include "host/ui/message_box.h"
#include "laser/contours/contour_entity_table.h"
#include "laser/contours/tests/contour_stage_fixture.h"
#include "laser/job/drawing_slot.h"
#include "laser/job/job_life_cycle.h"

namespace {

using cadlib::kHalfPi;
using cadlib::kPi;
using contour_testing::StageOf;
using host::ge::Point3d;

// Builds a line record. The default kind, KindBase, is one that takes part in the crossing scan.
ContourEntity L(Point3d a, Point3d b, ContourKind kind = ContourKind::KindBase) {
    ContourEntity e;
    e.type = kEntityLine;
    e.startPoint = a;
    e.endPoint = b;
    e.kind = kind;
    return e;
}

// Builds an arc from its centre, radius and angles in radians. The end points are derived with cos
// and sin; for example, centre (5,5), r 5 and start pi give a start point of (0,5).
ContourEntity A(Point3d c, double r, double start, double end) {
    ContourEntity e;
    e.type = kEntityArc;
    e.center = c;
    e.radius = r;
    e.startAngle = start;
    e.endAngle = end;
    e.startPoint = Point3d(c.x + r * std::cos(start), c.y + r * std::sin(start));
    e.endPoint = Point3d(c.x + r * std::cos(end), c.y + r * std::sin(end));
    e.kind = ContourKind::KindBase;
    return e;
}

// A circle has no ends, so its start and end are set to the same point, (c.x + r, c.y).
ContourEntity C(Point3d c, double r, ContourKind kind = ContourKind::KindBase) {
    ContourEntity e;
    e.type = kEntityCircle;
    e.center = c;
    e.radius = r;
    e.startPoint = e.endPoint = Point3d(c.x + r, c.y);
    e.kind = kind;
    return e;
}

// Rounds to 1e-6 so computed crossings can be compared exactly with literals. For example,
// 5.0000000003 becomes 5.
double R(double v) { return std::round(v * 1e6) / 1e6; }

struct Found {
    std::uint32_t first, second;
    double x, y;
    // The defaulted == compares both indices and both rounded coordinates. A pair with its pieces
    // swapped or its crossing moved therefore fails.
    bool operator==(const Found&) const = default;
};

// The pairs with their crossings rounded to 1e-6.
std::vector<Found> Scan(const ContourEntityStage& stage) {
    // A fresh table per call, so no pair from an earlier case can be counted again.
    IntersectionPairTable table;
    ScanEntityCrossings(stage, table);
    std::vector<Found> out;
    for (const IntersectionPair& p : table.pairs) {
        out.push_back({p.firstIndex, p.secondIndex, R(p.crossingX), R(p.crossingY)});
    }
    return out;
}

TEST(CrossingScan, WhatCrossesAndWhichPieceIsFirst) {
    // On x^2 + y^2 = 100 with y = s = 7.0711, x is +s or -s. The line therefore meets the circle
    // at two points.
    const double s = std::sqrt(0.5) * 10;  // where a line at y = s meets the circle of radius 10
    struct Case {
        const char* what;
        std::vector<ContourEntity> pieces;
        std::vector<Found> pairs;
    } cases[] = {
        {"two lines crossing inside: the later line is first",
         {L({0, 0}, {10, 10}), L({0, 10}, {10, 0})}, {{1, 0, 5, 5}}},
        {"lines meeting at a common end", {L({0, 0}, {10, 0}), L({10, 0}, {10, 10})}, {}},
        {"a T: one line ends inside the other", {L({0, 0}, {10, 0}), L({5, 0}, {5, 10})}, {}},
        {"collinear lines that overlap", {L({0, 0}, {10, 0}), L({5, 0}, {15, 0})}, {}},
        {"a line tangent to an arc away from its ends", {A({5, 5}, 5, kPi, 2 * kPi), L({0, 0}, {10, 0})},
         {{1, 0, 5, 0}}},
        {"a line cutting a circle twice: two pairs of the same pieces",
         {C({0, 0}, 10), L({-20, s}, {20, s})}, {{1, 0, R(s), R(s)}, {1, 0, R(-s), R(s)}}},
        {"two arcs: the earlier is first", {A({0, 0}, 10, 0, kPi), A({10, 0}, 10, kHalfPi, kPi + kHalfPi)},
         {{0, 1, 5, R(std::sqrt(75.0))}}},
        {"an arc before a circle, whatever the order",
         {C({0, 0}, 10), A({10, 0}, 10, kHalfPi, kPi + kHalfPi)},
         {{1, 0, 5, R(-std::sqrt(75.0))}, {1, 0, 5, R(std::sqrt(75.0))}}},
        {"two circles", {C({0, 0}, 10), C({20, 0}, 10.5)}, {{0, 1, 9.74375, R(std::sqrt(100 - 9.74375 * 9.74375))}, {0, 1, 9.74375, R(-std::sqrt(100 - 9.74375 * 9.74375))}}},
        {"a crossing 0.00009 from an end in x and y is that end",
         {L({0, 0}, {10, 0}), L({0.00009, -5}, {0.00009, 5})}, {}},
        {"a crossing 0.00011 from an end counts",
         {L({0, 0}, {10, 0}), L({0.00011, -5}, {0.00011, 5})}, {{1, 0, 0.00011, 0}}},
        {"boxes apart: no pair", {L({0, 0}, {10, 0}), C({50, 50}, 1)}, {}},
        // The slope-intercept crossing of the nearly vertical edge (the later piece, so the first of its pairs) with
        // the edge before it stood 0.00025 from their shared vertex, past the end test.
        {"a triangle with an edge 2.3e-7 off vertical over 714: adjacent edges meet only at their ends",
         {L({2358.4189, 121.5481}, {1468.9662, 657.752}), L({1468.9662, 657.752}, {2358.41890023, 835.5481}),
          L({2358.41890023, 835.5481}, {2358.4189, 121.5481})},
         {}},
    };
    // Each case is scanned on its own stage, and the failure message names the case.
    for (const Case& c : cases) EXPECT_EQ(Scan(StageOf(c.pieces)), c.pairs) << c.what;
}

TEST(CrossingScan, OnlyCutKindsTakePart) {
    using K = ContourKind;
    const K outside[] = {K::NoCloseLine, K::EngraveLine,  K::CommonLine, K::MarkPoint,          K::HeatTreatmentLine,
                         K::InsideCutLine, K::KindLayer1, K::KindLayer9, K::EngraveAndMarkLine, K::MarkLine};
    for (K kind : outside) {
        // The second line is given each kind that takes no part, so no pair may be found.
        EXPECT_TRUE(Scan(StageOf({L({0, 0}, {10, 10}), L({0, 10}, {10, 0}, kind)})).empty()) << int(kind);
    }
    const K inside[] = {K::KindBase, K::NoLeadIn, K::JumperLine, K::CutT2Line, K::KindUnset};
    for (K kind : inside) {
        EXPECT_EQ(Scan(StageOf({L({0, 0}, {10, 10}), L({0, 10}, {10, 0}, kind)})).size(), 1u) << int(kind);
    }
    ContourEntity point = L({0, 10}, {10, 0});
    point.type = kEntityPoint;
    // A point record takes no part even though it keeps the default kind KindBase.
    EXPECT_TRUE(Scan(StageOf({L({0, 0}, {10, 10}), point})).empty());
}

// A grid of horizontal and vertical lines: n x n crossings, in a table of 2n pieces.
ContourEntityStage Grid(int n) {
    std::vector<ContourEntity> pieces;
    // Horizontals get indices 0..n-1 at y = k + 0.5, and verticals get n..2n-1 at x = k + 0.5.
    // Each spans -1 to n + 1, so every horizontal crosses every vertical away from its ends.
    for (int k = 0; k < n; ++k) pieces.push_back(L({-1, k + 0.5}, {n + 1.0, k + 0.5}));
    for (int k = 0; k < n; ++k) pieces.push_back(L({k + 0.5, -1}, {k + 0.5, n + 1.0}));
    return StageOf(pieces);
}

TEST(CrossingScan, ThePairTableKeepsItsLimitWithTheFirstPairsInScanOrder) {
    host::ed::transcript().clear();
    const ContourEntityStage stage = Grid(30);  // 900 crossings
    IntersectionPairTable table;
    ScanEntityCrossings(stage, table);
    // 900 crossings exceed the capacity, so the table holds exactly kIntersectionPairCapacity
    // pairs and records the overflow.
    ASSERT_EQ(table.pairs.size(), kIntersectionPairCapacity);
    EXPECT_TRUE(table.overflowed);
    // Horizontal line 0 meets vertical lines 30, 31, ... first; the 800th pair is horizontal 26 with vertical 49.
    EXPECT_EQ(table.pairs[0].firstIndex, 30u);
    EXPECT_EQ(table.pairs[0].secondIndex, 0u);
    // Each horizontal meets 30 verticals. Index 799 = 26 x 30 + 19, so it is horizontal 26 with
    // vertical 30 + 19 = 49.
    EXPECT_EQ(table.pairs[799].secondIndex, 26u);
    EXPECT_EQ(table.pairs[799].firstIndex, 49u);
    EXPECT_NE(host::ed::transcript().text().find("More than 800 intersections were found; the first 800 are listed."),
              std::string::npos);
}

TEST(CrossingScan, TheParallelScanGivesTheSinglePassOrderAndRestoresTheThreadSettings) {
    // 520 + 520 lines: 1040 pieces, above the threshold; crossings only where short vertical strokes cut the
    // horizontals, so the table stays below its limit.
    std::vector<ContourEntity> pieces;
    for (int k = 0; k < 520; ++k) pieces.push_back(L({0, k * 2.0}, {1000, k * 2.0}));
    // Stroke k runs from y = 2k - 1 to 2k + 1 at x = k + 0.5. It cuts horizontal k alone, because
    // the neighbouring horizontals lie at its ends' y only 1 away and are never reached inside it.
    // That gives 520 crossings, below the 800 limit.
    for (int k = 0; k < 520; ++k) pieces.push_back(L({k + 0.5, k * 2.0 - 1}, {k + 0.5, k * 2.0 + 1}));
    const ContourEntityStage stage = StageOf(pieces);
    ASSERT_GE(stage.ContourEntityCount, kParallelScanThreshold);

    std::vector<IntersectionPair> single;
    // The reference result: each piece is searched once with its end-point box, in index order.
    // Every piece here is a line, so the end points bound it.
    for (int i = 0; i < stage.ContourEntityCount; ++i) {
        const ContourEntity& e = stage.ContourEntityTable[i];
        FindEntityCrossings(stage, i, std::min(e.startPoint.x, e.endPoint.x), std::min(e.startPoint.y, e.endPoint.y),
                            std::max(e.startPoint.x, e.endPoint.x), std::max(e.startPoint.y, e.endPoint.y), single,
                            kIntersectionPairCapacity);
    }
    ASSERT_EQ(single.size(), 520u);

    // Dynamic threads are switched on before the scan so the test can check that the scan hands
    // this setting back unchanged. It is then reset to 0.
    omp_set_dynamic(1);
    IntersectionPairTable table;
    ScanEntityCrossings(stage, table);
    EXPECT_EQ(omp_get_dynamic(), 1) << "the caller's thread settings are given back";
    omp_set_dynamic(0);
    // Only the order of the indices is compared: the parallel result must match the single pass
    // pair for pair.
    ASSERT_EQ(table.pairs.size(), single.size());
    for (std::size_t k = 0; k < single.size(); ++k) {
        EXPECT_EQ(table.pairs[k].firstIndex, single[k].firstIndex) << k;
        EXPECT_EQ(table.pairs[k].secondIndex, single[k].secondIndex) << k;
    }
}

// Every piece against every later one, as the scan is defined; the scan itself may skip what cannot overlap.
std::vector<IntersectionPair> PairwiseScan(const ContourEntityStage& stage) {
    std::vector<IntersectionPair> out;
    for (int i = 0; i < stage.ContourEntityCount; ++i) {
        const ContourEntity& e = stage.ContourEntityTable[i];
        if (!TakesPartInCrossingScan(e)) continue;
        // Arcs and circles take the box of the whole circle, centre +/- radius. This bounds any
        // arc, at the cost of a wider box.
        double minX = e.center.x - e.radius, minY = e.center.y - e.radius;
        double maxX = e.center.x + e.radius, maxY = e.center.y + e.radius;
        if (e.type == kEntityLine) {
            minX = std::min(e.startPoint.x, e.endPoint.x), minY = std::min(e.startPoint.y, e.endPoint.y);
            maxX = std::max(e.startPoint.x, e.endPoint.x), maxY = std::max(e.startPoint.y, e.endPoint.y);
        }
        // A limit of 1 << 20 (1048576) keeps this reference from being cut short.
        FindEntityCrossings(stage, i, minX, minY, maxX, maxY, out, 1u << 20);
    }
    return out;
}

TEST(CrossingScan, SkippingFarPiecesFindsExactlyThePairwisePairsInTheirOrder) {
    // Seeded random pieces of every shape and size over a sheet, a line across the whole sheet, a piece of a kind
    // that takes no part, and both sizes of table (one thread and several).
    for (int pieces : {300, 1200}) {
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(pieces);
        auto next = [&seed](double lo, double hi) {
            // A 32-bit linear congruential step that wraps by unsigned overflow. The top 24 bits,
            // divided by 2^24, fall in [0,1) and are scaled to [lo,hi).
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * (seed >> 8) / double(1u << 24);
        };
        // Piece 0 runs across the whole 1000-wide sheet at y = 250, so it can meet pieces from
        // every part of it.
        std::vector<ContourEntity> table = {L({-10, 250}, {1010, 250})};
        for (int k = 0; k < pieces; ++k) {
            const Point3d at(next(0, 1000), next(0, 500));
            // k % 4 cycles through line, arc, circle and an EngraveLine that must never appear in
            // a pair.
            switch (k % 4) {
                case 0: table.push_back(L(at, {at.x + next(-30, 30), at.y + next(-30, 30)})); break;
                case 1: table.push_back(A(at, next(1, 25), next(0, 6.28), next(0, 6.28))); break;
                case 2: table.push_back(C(at, next(0.5, 15))); break;
                default: table.push_back(L(at, {at.x + next(-5, 5), at.y}, ContourKind::EngraveLine)); break;
            }
        }
        const ContourEntityStage stage = StageOf(table);
        const std::vector<IntersectionPair> expected = PairwiseScan(stage);
        // Between 21 and 800 pairs: enough to compare orders, yet never cut off by the table's
        // limit.
        ASSERT_LE(expected.size(), kIntersectionPairCapacity) << "keep the sheet below the table's limit";
        ASSERT_GT(expected.size(), 20u);
        IntersectionPairTable found;
        ScanEntityCrossings(stage, found);
        ASSERT_EQ(found.pairs.size(), expected.size()) << pieces;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(found.pairs[k].firstIndex, expected[k].firstIndex) << k;
            EXPECT_EQ(found.pairs[k].secondIndex, expected[k].secondIndex) << k;
            // The crossings are compared exactly, not rounded, so the scan must compute each pair
            // just as the pairwise reference does.
            EXPECT_EQ(found.pairs[k].crossingX, expected[k].crossingX) << k;
            EXPECT_EQ(found.pairs[k].crossingY, expected[k].crossingY) << k;
        }
    }
}

class LineIntersectionCheck : public contour_testing::DrawingTest {};

TEST_F(LineIntersectionCheck, CrossingLinesStopCreationWithTheErrorBoxAndTheCounts) {
    // The plate with a line drawn last straight through it.
    Line({10, 10}, {210, 10});
    Line({210, 10}, {210, 110});
    Line({210, 110}, {10, 110});
    Line({10, 110}, {10, 10});
    Line({110, 0}, {110, 120});
    BuildContourEntities(ContourEntities());
    host::ed::setInput(host::ed::ScriptInput::fromLines({"msgbox OK"}, "answers.scr"));

    // In creation mode the result is the number of crossings found, two for the line through the
    // plate.
    EXPECT_EQ(CheckLineIntersectionsOnCreation(), 2);
    ASSERT_EQ(host::ui::messageBoxLog().size(), 1u);
    EXPECT_EQ(host::ui::messageBoxLog()[0].text,
              "\nERROR!!!\nTHE LINES INTERSECT! \nCONTOURS NOT CREATED!\n\nCorrect the intersections and repeat the "
              "contour creation command.\nTo speed up the correction of intersection lines, use the command - Check "
              "Intersect contours");
    // Only the icon bits of the style are compared; they must be the error icon.
    EXPECT_EQ(host::ui::messageBoxLog()[0].style & host::ui::MB_ICONMASK, host::ui::MB_ICONERROR);
    // All five drawn lines are counted as checked objects.
    EXPECT_NE(host::ed::transcript().text().find("Checked drawn objects = 5, intersections = 2  "), std::string::npos);
    // With crossings found, the "not present" line must not be written.
    EXPECT_EQ(host::ed::transcript().text().find("Intersected contours are not present."), std::string::npos);

    const IntersectionPairTable& table = IntersectionPairs();
    ASSERT_EQ(table.pairs.size(), 2u);
    // The table is stamped with the current drawing's serial, which lets the browser tell later
    // whether its pairs belong to the loaded drawing.
    EXPECT_EQ(table.drawingSerial, db().serial());
    // The crossing with the bottom edge comes first; the line through the plate is the first piece of both.
    EXPECT_EQ(table.pairs[0].firstIndex, 4u);
    EXPECT_EQ(table.pairs[0].crossingX, 110.0);
    EXPECT_EQ(table.pairs[0].crossingY, 10.0);
    // The distance from (110,10) to the nearest end of the through line, its start at (110,0), is
    // 10.
    EXPECT_EQ(table.pairs[0].nearestEndDistance, 10.0);
    EXPECT_EQ(table.pairs[1].crossingY, 110.0);
    EXPECT_EQ(table.pairs[0].firstName, ContourEntities().ContourEntityTable[4].entityName);
}

TEST_F(LineIntersectionCheck, WithoutCrossingsTheJobCountsAChange) {
    ASSERT_EQ(OnLoadDrawing(settings()), 0);
    DrawingSlot* slot = CurrentSlot(settings());
    ASSERT_NE(slot, nullptr);
    // The job is initialised so the slot's changeCounter is set up before the check runs.
    InitCuttingJob(settings());
    const int before = slot->changeCounter;
    Line({10, 10}, {210, 10});
    Line({210, 10}, {210, 110});
    BuildContourEntities(ContourEntities());

    EXPECT_EQ(CheckLineIntersectionsOnCreation(), 0);
    EXPECT_TRUE(host::ui::messageBoxLog().empty());
    const std::string text = host::ed::transcript().text();
    EXPECT_NE(text.find("Checked drawn objects = 2, intersections = 0  "), std::string::npos) << text;
    EXPECT_NE(text.find("\n\rIntersected contours are not present.\n\r"), std::string::npos) << text;
    // A check that finds no crossings increments the slot's counter exactly once.
    EXPECT_EQ(slot->changeCounter, before + 1);
    OnUnloadDrawing(settings());
}

}  // namespace
