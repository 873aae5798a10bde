// Compaction of a group against the part that stops it: nothing changes against the sheet or a cut-out, a
// compaction that reports a gain never moves the group back and never leaves it on a placed part, and a series of
// compactions answers as compactions without one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "nesting/engine/group_compaction.h"
#include "nesting/engine/part_placement.h"
#include "nesting/engine/placement_collision.h"
#include "nesting/engine/pose_signature.h"
#include "nesting/engine/tests/layout_check.h"
#include "nesting/engine/tests/placement_job.h"

namespace {

using namespace nesting_engine_testing;

class GroupCompaction : public PlacementJob {
protected:
    // Part 0 is the group's member; part 1 (an L lying on its back) is placed on the sheet.
    void SetUp() override {
        PlacementJob::SetUp();
        NewEngine();
        AddStockType(engine, MakeRectangleType(kKindStock, 1000, 500), 1);
        AddPartType(engine, MakeRectangleType(kKindPart, 60, 40), 1);
        AddPartType(engine, MakeType(kKindPart, MakePolygon({{0, 0}, {120, 0}, {120, 30}, {30, 30}, {30, 90}, {0, 90}})), 1);
        ASSERT_TRUE(AddInstances(engine));
        OrderAsAdded();  // parts 0 and 1
        StartPass();
        engine.LoadGroupTemplate(0, 1);
        engine.StockTypes[0].Holes[0].push_back(MakeRectangle(50, 300, {500, 100}));
    }

    bool GroupMeetsThePlacedPart() {
        return layout_check::Overlap(layout_check::Outline(Part(0).TrialPose->Outers[0]),
                                     layout_check::Outline(Part(1).TrialPose->Outers[0]));
    }
};

TEST_F(GroupCompaction, NothingChangesAgainstTheSheetOrACutOut) {
    struct Case {
        const char* what;
        double x;
        double y;
    };
    const Case cases[] = {
        {"at the sheet's left side", 30.05, 250},
        {"right of the cut-out", 580.05, 250},
    };
    for (const Case& c : cases) {
        for (int down = 0; down < 2; ++down) {
            const double x = down ? 250 : c.x;
            const double y = down ? (c.x < 100 ? 20.05 : 420.05) : c.y;  // on the bottom side, or on the cut-out
            engine.SetGroupPose(0, {x, y}, 0.0);
            const int r = down ? CompactGroupDown(engine, 0) : CompactGroupLeft(engine, 0);
            EXPECT_EQ(r, kCompactionUnchanged) << c.what << (down ? " (down)" : " (left)");
            EXPECT_EQ(Group().X, x) << c.what;
            EXPECT_EQ(Group().Y, y) << c.what;
        }
    }
}

// Against a placed L the compaction may push or turn it; whatever it reports, the group never ends farther
// right (left compaction) or higher (down compaction), never on the L, and an unchanged answer leaves both
// where they were.
TEST_F(GroupCompaction, AGainNeverMovesTheGroupBackOrOntoTheBlockingPart) {
    struct Case {
        double lx, ly, gx, gy;
        bool down;
    };
    const Case cases[] = {
        {200, 100, 360, 160, false}, {200, 100, 360, 125, false}, {200, 100, 260, 215, true},
        {200, 100, 300, 160, true},  {100, 300, 260, 320, false}, {100, 300, 130, 420, true},
    };
    for (const Case& c : cases) {
        PlaceAt(1, c.lx, c.ly);
        engine.SetGroupPose(0, {c.gx, c.gy}, 0.0);
        ASSERT_FALSE(GroupMeetsThePlacedPart());
        const BoundingBox before = Group().Box;
        const PartPose blocker = *Part(1).CommittedPose;
        const int r = c.down ? CompactGroupDown(engine, 0) : CompactGroupLeft(engine, 0);
        SCOPED_TRACE(testing::Message() << "group at " << c.gx << ", " << c.gy << (c.down ? " down" : " left"));
        if (r == kCompactionUnchanged) {
            EXPECT_EQ(Group().X, c.gx);
            EXPECT_EQ(Group().Y, c.gy);
            EXPECT_EQ(Part(1).CommittedPose->X, blocker.X);
            EXPECT_EQ(Part(1).CommittedPose->Y, blocker.Y);
            EXPECT_EQ(Part(1).CommittedPose->Angle, blocker.Angle);
        } else if (c.down) {
            EXPECT_LE(Group().Box.maxY, before.maxY);
        } else {
            EXPECT_LE(Group().Box.maxX, before.maxX);
        }
        EXPECT_FALSE(GroupMeetsThePlacedPart());
        EXPECT_EQ(layout_check::CheckLayout(engine), "");
        // The next case starts from a fresh sheet.
        engine.PlacedPartCount = 0;
        Part(1).Stock = -1;
        Part(1).Placed = 0;
        Part(1).TrialPose->Valid = 0;
        Part(1).CommittedPose->Valid = 0;
    }
}

// A 1000 x 500 sheet; part 0, a 60 x 40 plate, is the group's member; 1 to 12 are plates and 13 to 18 L-shapes.
class CompactionSeriesTest : public PlacementJob {
protected:
    struct Placed {
        int i;
        double x, y, angle;
    };

    void SetUp() override {
        PlacementJob::SetUp();
        AddStockType(engine, MakeRectangleType(kKindStock, 1000, 500), 1);
        AddPartType(engine, MakeRectangleType(kKindPart, 60, 40), 13);
        AddPartType(engine, MakeType(kKindPart, MakePolygon({{0, 0}, {120, 0}, {120, 30}, {30, 30}, {30, 90}, {0, 90}})),
                    6);
        ASSERT_TRUE(AddInstances(engine));
        OrderAsAdded();
        StartPass();
        engine.LoadGroupTemplate(0, 1);
        engine.CurrentGroup = 0;
    }

    // A sheet holding a row of plates 64 apart at y = 100 from x = 100 and random parts above it; the group
    // right of the row, a little above it.
    std::vector<Placed> Scene(std::mt19937& random) {
        std::vector<Placed> placed;
        for (int i = 1; i <= 5; ++i) {
            placed.push_back({i, 36.0 + 64.0 * i, 100, i % 2 ? 0.0 : 180 * kDeg});
        }
        engine.PlacedPartCount = 0;
        for (const Placed& p : placed) {
            PlaceAt(p.i, p.x, p.y, p.angle);
        }
        std::uniform_real_distribution<double> x(60, 940), y(180, 440);
        std::uniform_int_distribution<int> quarter(0, 3);
        for (int i = 6; i < engine.PartInstanceCount; ++i) {
            for (int attempt = 0; attempt < 30; ++attempt) {
                const Placed p{i, x(random), y(random), quarter(random) * 90 * kDeg};
                ApplyPartPose(Part(i), 0, {p.x, p.y}, p.angle);
                int blocker = kNoBlocker;
                if (TestPartCollision(engine, engine.StockInstances[0], i, blocker)) {
                    PlaceAt(p.i, p.x, p.y, p.angle);
                    placed.push_back(p);
                    break;
                }
            }
        }
        return placed;
    }

    void Arrange(const std::vector<Placed>& placed, double gx, double gy) {
        TakeEveryPartOff();
        for (const Placed& p : placed) {
            PlaceAt(p.i, p.x, p.y, p.angle);
        }
        engine.SetGroupPose(0, {gx, gy}, 0.0);
    }

    // Every part's and the group's signature.
    std::vector<double> Poses() {
        std::vector<double> out;
        AppendGroupSignature(engine, 0, out);
        for (int i = 0; i < engine.PartInstanceCount; ++i) {
            AppendPartSignature(engine, i, out);
        }
        return out;
    }
};

// The cycles at the end of a run, in random scenes: with a series every compaction answers and leaves every pose
// as without one, also when the group, or every placed part, is moved by hand between two cycles; and the series
// answers some compactions itself.
TEST_F(CompactionSeriesTest, ASeriesAnswersAsCompactionsWithoutOne) {
    std::mt19937 random(5);
    int recalled = 0;
    for (int s = 0; s < 12; ++s) {
        const std::vector<Placed> placed = Scene(random);
        const double gx = 36.0 + 64.0 * 6 + 0.03 * s;
        const double gy = 100.0 + 2.0 * s;
        const int moveBetween = s % 3;  // nothing, the group, every placed part
        std::vector<int> results[2];
        std::vector<std::vector<double>> poses[2];
        for (int withSeries = 0; withSeries < 2; ++withSeries) {
            Arrange(placed, gx, gy);
            CompactionSeries series;
            CompactionSeries* in = withSeries ? &series : nullptr;
            for (int cycle = 0; cycle < kMaxCompactionCycles; ++cycle) {
                if (cycle == 2 && moveBetween == 1) {
                    engine.SetGroupPose(0, {Group().X + 0.5, Group().Y + 0.5}, 0.0);
                } else if (cycle == 2 && moveBetween == 2) {
                    for (int i = 1; i < engine.PartInstanceCount; ++i) {
                        if (Part(i).Placed) {
                            const PartPose& pose = *Part(i).TrialPose;
                            ApplyPartPose(Part(i), 0, {pose.X - 0.25, pose.Y}, pose.Angle);
                            engine.CommitPartPose(i);
                        }
                    }
                }
                results[withSeries].push_back(CompactGroupLeft(engine, 0, in));
                poses[withSeries].push_back(Poses());
                results[withSeries].push_back(CompactGroupDown(engine, 0, in));
                poses[withSeries].push_back(Poses());
            }
            recalled += series.Recalled();
        }
        EXPECT_EQ(results[1], results[0]) << "scene " << s;
        for (std::size_t k = 0; k < poses[0].size(); ++k) {
            EXPECT_TRUE(SameSignature(poses[1][k], poses[0][k])) << "scene " << s << ", compaction " << k;
        }
        EXPECT_EQ(layout_check::CheckLayout(engine), "") << "scene " << s;
    }
    EXPECT_GT(recalled, 12);
}

}  // namespace
