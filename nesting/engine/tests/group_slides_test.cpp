// Slides and pushes that test fewer steps: the box-free travel never passes a pose that its test would find
// taken, and a slide, a push and a series of pushes end, to the bit, where testing every step ends.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "nesting/engine/group_slides.h"
#include "nesting/engine/placement_collision.h"
#include "nesting/engine/pose_signature.h"
#include "nesting/engine/tests/placement_job.h"

namespace {

using namespace nesting_engine_testing;

// The slides as they are defined: every step posed and tested.
int SlideGroupEveryStep(CNestingEngine& engine, int g, double dx, double dy, double minStep, double limit,
                        int& blocker, int& member) {
    blocker = kNoBlocker;
    member = kNoBlocker;
    PartGroup& group = engine.Groups[static_cast<std::size_t>(g)];
    const double startX = group.X;
    const double startY = group.Y;
    double lastX = startX;
    double lastY = startY;
    double length = std::hypot(dx, dy);
    double travelled = 0.0;
    bool contact = false;
    const int saved = engine.CurrentGroup;
    engine.CurrentGroup = g;
    for (int test = 0; test < kMaxSlideTests; ++test) {
        if (limit > 0.0 && travelled + length > limit && length > 0.0) {
            const double scale = (limit - travelled) / length;
            dx *= scale;
            dy *= scale;
            length = std::hypot(dx, dy);
        }
        engine.MoveGroupTo(g, lastX + dx, lastY + dy);
        int b = kNoBlocker;
        int m = member;
        if (TestGroupCollision(engine, *engine.CurrentStockInstance, b, m)) {
            lastX = group.X;
            lastY = group.Y;
            travelled += length;
            contact = false;
            if ((limit > 0.0 && travelled >= limit * (1.0 - 1e-12)) || length <= minStep) {
                break;
            }
            continue;
        }
        blocker = b;
        member = m;
        contact = true;
        if (length <= minStep) {
            break;
        }
        dx /= 4.0;
        dy /= 4.0;
        length /= 4.0;
    }
    engine.MoveGroupTo(g, lastX, lastY);
    engine.CurrentGroup = saved;
    if (lastX == startX && lastY == startY) {
        return kSlideNoMove;
    }
    return contact ? kSlideEndedAtContact : kSlideEndedFree;
}

int SlidePartEveryStep(CNestingEngine& engine, int i, double dx, double dy, int g, double gdx, double gdy,
                       double minStep, int& blocker, int& member) {
    blocker = kNoBlocker;
    member = kNoBlocker;
    PartInstance& part = engine.PartInstances[static_cast<std::size_t>(i)];
    const PartInstance& stock = *engine.CurrentStockInstance;
    const double startX = part.TrialPose->X;
    const double startY = part.TrialPose->Y;
    const double angle = part.TrialPose->Angle;
    auto poseAndCommit = [&](double x, double y) {
        ApplyPartPose(part, 0, {x, y}, angle);
        engine.CommitPartPose(i);
    };
    poseAndCommit(startX + dx, startY + dy);
    int b = kNoBlocker;
    if (!TestPartCollision(engine, stock, i, b)) {
        poseAndCommit(startX, startY);
        blocker = b;
        return kPartStuck;
    }
    double lastX = startX + dx;
    double lastY = startY + dy;
    for (int test = 0; test < kMaxSlideTests; ++test) {
        poseAndCommit(lastX + dx, lastY + dy);
        if (TestPartCollision(engine, stock, i, b)) {
            lastX += dx;
            lastY += dy;
            continue;
        }
        poseAndCommit(lastX, lastY);
        if (std::fabs(dx) > minStep && std::fabs(dy) > minStep) {
            dx /= 4.0;
            dy /= 4.0;
            continue;
        }
        break;
    }
    const int r = SlideGroupEveryStep(engine, g, gdx, gdy, minStep, 0.0, blocker, member);
    if (r == kSlideNoMove) {
        poseAndCommit(startX, startY);
    }
    return r;
}

// Where parts lie: each placed part's instance and pose, and the group's pose.
struct Scene {
    struct Placed {
        int i;
        double x, y, angle;
    };
    std::vector<Placed> placed;
    double gx = 0.0, gy = 0.0, gAngle = 0.0;
};

// What a slide left: its answer, blocker and member, and the signatures of the group and of a pushed part.
struct Outcome {
    int result = 0, blocker = 0, member = 0;
    std::vector<double> poses;
    bool operator==(const Outcome& o) const {
        return result == o.result && blocker == o.blocker && member == o.member && SameSignature(poses, o.poses);
    }
};

// A 1000 x 500 sheet with a 50 x 300 cut-out; part 0, a 60 x 40 plate, is the group's member; parts 1 to 7 are
// plates, 8 to 13 L-shapes (120 x 90, arms 30), 14 to 19 discs of radius 25.
class GroupSlides : public PlacementJob {
protected:
    void SetUp() override {
        PlacementJob::SetUp();
        AddStockType(engine, MakeRectangleType(kKindStock, 1000, 500), 1);
        AddPartType(engine, MakeRectangleType(kKindPart, 60, 40), 8);
        AddPartType(engine, MakeType(kKindPart, MakePolygon({{0, 0}, {120, 0}, {120, 30}, {30, 30}, {30, 90}, {0, 90}})),
                    6);
        AddPartType(engine, MakeType(kKindPart, MakeCircle(25)), 6);
        ASSERT_TRUE(AddInstances(engine));
        OrderAsAdded();
        StartPass();
        engine.LoadGroupTemplate(0, 1);
        engine.CurrentGroup = 0;
        engine.StockTypes[0].Holes[0].push_back(MakeRectangle(50, 300, {500, 100}));
    }

    // Poses every part of the scene afresh, the others off the sheet.
    void Arrange(const Scene& scene) {
        TakeEveryPartOff();
        engine.PassPlacedCount = 0;
        for (const Scene::Placed& p : scene.placed) {
            PlaceAt(p.i, p.x, p.y, p.angle);
        }
        engine.SetGroupPose(0, {scene.gx, scene.gy}, scene.gAngle);
    }

    // Parts 1 to `count` at random free poses (turned by quarter turns), and the group at a free pose.
    Scene RandomScene(std::mt19937& random, int count) {
        Scene scene;
        std::uniform_real_distribution<double> x(40, 960), y(40, 460);
        std::uniform_int_distribution<int> quarter(0, 3);
        Arrange(scene);
        for (int i = 1; i <= count; ++i) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const Scene::Placed p{i, x(random), y(random), quarter(random) * 90 * kDeg};
                ApplyPartPose(Part(i), 0, {p.x, p.y}, p.angle);
                int blocker = kNoBlocker;
                if (TestPartCollision(engine, engine.StockInstances[0], i, blocker)) {
                    PlaceAt(i, p.x, p.y, p.angle);
                    scene.placed.push_back(p);
                    break;
                }
            }
        }
        for (int attempt = 0; attempt < 200; ++attempt) {
            scene.gx = x(random);
            scene.gy = y(random);
            scene.gAngle = quarter(random) * 90 * kDeg;
            engine.SetGroupPose(0, {scene.gx, scene.gy}, scene.gAngle);
            int blocker = kNoBlocker;
            int member = kNoBlocker;
            if (TestGroupCollision(engine, engine.StockInstances[0], blocker, member)) {
                break;
            }
        }
        return scene;
    }

    Outcome Ended(int result, int blocker, int member, int pushed = -1) {
        Outcome o{result, blocker, member, {}};
        AppendGroupSignature(engine, 0, o.poses);
        if (pushed >= 0) {
            AppendPartSignature(engine, pushed, o.poses);
        }
        return o;
    }

    // The box-free travel of placed part i from its pose.
    double PartTravel(int i, int axis, double sign, double reach) {
        const BoundingBox box = Part(i).TrialPose->Box;
        return BoxFreeTravel(engine, engine.StockInstances[0], std::span<const int>(&i, 1),
                             std::span<const BoundingBox>(&box, 1), nullptr, engine.PlacedParts,
                             engine.PlacedPartCount, axis, sign, reach);
    }
};

// Along each axis both ways, in random scenes: every pose the travel covers tests free, the last one too; and
// the travel is not idle.
TEST_F(GroupSlides, EveryPoseWithinTheBoxFreeTravelTestsFree) {
    std::mt19937 random(7);
    int measured = 0;
    int open = 0;
    for (int s = 0; s < 25; ++s) {
        const Scene scene = RandomScene(random, 12);
        for (const Scene::Placed& p : scene.placed) {
            for (int way = 0; way < 4; ++way) {
                const int axis = way / 2;
                const double sign = way % 2 ? 1.0 : -1.0;
                const double travel = PartTravel(p.i, axis, sign, 400.0);
                ++measured;
                open += travel > 0.0;
                for (const double share : {0.0, 0.3, 0.7, 1.0}) {
                    double along = share * travel;
                    if (share == 1.0) {
                        along = std::nextafter(travel, 0.0);
                    }
                    if (!(along < travel)) {
                        continue;
                    }
                    ApplyPartPose(Part(p.i), 0,
                                  {p.x + (axis == 0 ? sign * along : 0.0), p.y + (axis == 1 ? sign * along : 0.0)},
                                  p.angle);
                    engine.CommitPartPose(p.i);
                    int blocker = kNoBlocker;
                    EXPECT_TRUE(TestPartCollision(engine, engine.StockInstances[0], p.i, blocker))
                        << "scene " << s << ", part " << p.i << ", way " << way << ", travel " << travel << ", at "
                        << along << ", blocker " << blocker;
                }
                ApplyPartPose(Part(p.i), 0, {p.x, p.y}, p.angle);
                engine.CommitPartPose(p.i);
            }
        }
    }
    EXPECT_GT(open, measured / 4);
}

// What limits the travel, case by case: a 60 x 40 plate at (200, 100) (box 170 ... 230 x 80 ... 120).
TEST_F(GroupSlides, TheBoxFreeTravelStopsShortOfTheFirstBoxOnTheWay) {
    struct Case {
        const char* what;
        double ox, oy;  // another plate placed there (none when ox is 0)
        int axis;
        double sign;
        double expected;  // the travel, less the margin
        bool usableRight = false;  // the usable area's right side at 500, checked
    };
    const Case cases[] = {
        {"a plate ahead", 100, 100, 0, -1.0, 40.0},
        {"a plate beside the way", 100, 141, 0, -1.0, 170.0},   // its box starts 1 above
        {"a plate behind", 300, 100, 0, -1.0, 170.0},           // the sheet's left side
        {"a plate whose box it touches", 140, 100, 0, -1.0, 0.0},
        {"a plate whose box it overlaps across", 200, 139, 1, 1.0, 0.0},
        {"a plate above", 200, 200, 1, 1.0, 60.0},
        {"the sheet's bottom", 0, 0, 1, -1.0, 80.0},
        {"its reach, before the cut-out", 0, 0, 0, 1.0, 250.0},
        {"the usable area's right side", 0, 0, 0, 1.0, 270.0, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.placed.push_back({1, 200, 100, 0.0});
        if (c.ox != 0) {
            scene.placed.push_back({2, c.ox, c.oy, 0.0});
        }
        scene.gx = 800;
        scene.gy = 400;
        Arrange(scene);
        engine.UsableAreaCheck = c.usableRight ? 1 : 0;
        engine.UsableArea.maxX = c.usableRight ? 500 : 1000;
        const double reach = c.usableRight ? 400.0 : 250.0;
        const double travel = PartTravel(1, c.axis, c.sign, reach);
        if (c.expected == 0.0) {
            EXPECT_EQ(travel, 0.0) << c.what;
        } else if (c.expected == reach) {
            EXPECT_EQ(travel, reach) << c.what;
        } else {
            EXPECT_LT(travel, c.expected) << c.what;
            EXPECT_GT(travel, c.expected - 1e-4) << c.what;
        }
    }
    engine.UsableAreaCheck = 0;
    engine.UsableArea.maxX = 1000;

    // A cut-out ahead: its box from x = 500.
    Arrange({{{1, 400, 200, 0.0}}, 800, 450, 0.0});
    const double toCutOut = PartTravel(1, 0, 1.0, 250.0);
    EXPECT_LT(toCutOut, 70.0);
    EXPECT_GT(toCutOut, 70.0 - 1e-4);

    // A drawn sheet outline other than its box is left to the tests.
    engine.StockTypes[0].Outers[0].front() = MakePolygon({{0, 0}, {1000, 0}, {1000, 500}, {500, 450}, {0, 500}});
    EXPECT_EQ(PartTravel(1, 0, 1.0, 250.0), 0.0);
}

// Parts moving together: when one of them lies on the sheet, the others' tests would meet it, so nothing is
// shown free; otherwise each keeps clear of what lies ahead of it.
TEST_F(GroupSlides, MovingPartsTogetherKeepEachClearAndNeverPassOneOnTheSheet) {
    Arrange({{{3, 100, 100, 0.0}}, 800, 400, 0.0});
    ApplyPartPose(Part(1), 0, {300, 100}, 0.0);  // ahead: 130 ... 270 before the plate at 100
    ApplyPartPose(Part(2), 0, {300, 300}, 0.0);  // its way is clear to the sheet's side
    const int moving[] = {1, 2};
    const BoundingBox boxes[] = {Part(1).TrialPose->Box, Part(2).TrialPose->Box};
    const double travel = BoxFreeTravel(engine, engine.StockInstances[0], moving, boxes, nullptr, engine.PlacedParts,
                                        engine.PlacedPartCount, 0, -1.0, 500.0);
    EXPECT_LT(travel, 140.0);
    EXPECT_GT(travel, 140.0 - 1e-4);
    // Part 2 placed where it stands: its partner would be tested against it.
    PlaceAt(2, 300, 300);
    EXPECT_EQ(BoxFreeTravel(engine, engine.StockInstances[0], moving, boxes, nullptr, engine.PlacedParts,
                            engine.PlacedPartCount, 0, -1.0, 500.0),
              0.0);
}

// Slides of the group along the axes, across and with a limit, and pushes of a placed part before it, in
// random scenes: each ends as testing every step ends, to the bit.
TEST_F(GroupSlides, SlidesAndPushesEndWhereTestingEveryStepEnds) {
    std::mt19937 random(11);
    int moved = 0;
    for (int s = 0; s < 20; ++s) {
        const Scene scene = RandomScene(random, 14);
        const double w = 0.01 * Group().Box.Width();
        const double h = 0.01 * Group().Box.Height();
        struct Way {
            double dx, dy, minStep, limit;
        };
        const Way ways[] = {{-w, 0, 0.1, 0}, {w, 0, 0.1, 0},   {0, -h, 0.1, 0},   {0, h, 0.1, 0},
                            {-w, h, 0.1, 0}, {0, -h, 1.0, 3 * h}, {-w, 0, 0.0, 7 * w}};
        for (const Way& way : ways) {
            Arrange(scene);
            int b = 0, m = 0;
            const int r = SlideGroupEveryStep(engine, 0, way.dx, way.dy, way.minStep, way.limit, b, m);
            const Outcome expected = Ended(r, b, m);
            moved += r != kSlideNoMove;
            Arrange(scene);
            const int r2 = SlideGroup(engine, 0, way.dx, way.dy, way.minStep, way.limit, b, m);
            EXPECT_TRUE(Ended(r2, b, m) == expected)
                << "scene " << s << ", slide " << way.dx << ", " << way.dy << ": " << r2 << " against " << r;
        }
        for (const Scene::Placed& p : scene.placed) {
            const double bw = 0.01 * Part(p.i).TrialPose->Box.Width();
            const double bh = 0.01 * Part(p.i).TrialPose->Box.Height();
            struct Push {
                double dx, dy, gdx, gdy;
            };
            const Push pushes[] = {{-bw, 0, -w, 0}, {0, -bh, 0, -h}, {bw, 0, w, 0}, {-bw, -bh, -w, 0}};
            for (const Push& push : pushes) {
                Arrange(scene);
                int b = 0, m = 0;
                const int r = SlidePartEveryStep(engine, p.i, push.dx, push.dy, 0, push.gdx, push.gdy, 0.1, b, m);
                const Outcome expected = Ended(r, b, m, p.i);
                Arrange(scene);
                const int r2 = SlidePart(engine, p.i, push.dx, push.dy, 0, push.gdx, push.gdy, 0.1, b, m);
                EXPECT_TRUE(Ended(r2, b, m, p.i) == expected)
                    << "scene " << s << ", push of " << p.i << " by " << push.dx << ", " << push.dy << ": " << r2
                    << " against " << r;
            }
        }
    }
    EXPECT_GT(moved, 20);
}

// A compaction's retries: a plate pushed from farther back each time against its left neighbour (a quarter
// away), the group's plate behind it (a 128th away) unable to follow; all of it exact in binary. With a series
// every push ends as without one, and from the second push on the series answers the group's slide; when the
// group has been moved where it can follow, the series slides it again.
TEST_F(GroupSlides, ASeriesOfPushesEndsAsPushesWithoutOne) {
    const double groupX = 285.25 + 0.0078125;
    const Scene scene{{{1, 100, 100, 0.0}, {2, 165, 100, 0.0}, {3, 225.25, 100, 180 * kDeg}}, groupX, 100, 0.0};
    for (const bool moveBetween : {false, true}) {
        std::vector<Outcome> outcomes[2];
        int recalled = 0;
        for (int withSeries = 0; withSeries < 2; ++withSeries) {
            Arrange(scene);
            PushSeries series;
            for (int retry = 1; retry <= 12; ++retry) {
                ApplyPartPose(Part(3), 0, {225.25 + retry * 0.5, 100}, 180 * kDeg);
                engine.CommitPartPose(3);
                if (moveBetween && retry == 6) {
                    engine.SetGroupPose(0, {groupX + 2.0, 100}, 0.0);
                }
                int b = 0, m = 0;
                const int r = withSeries ? SlidePart(engine, 3, -0.5, 0, 0, -0.5, 0, 0.1, b, m, &series)
                                         : SlidePart(engine, 3, -0.5, 0, 0, -0.5, 0, 0.1, b, m);
                outcomes[withSeries].push_back(Ended(r, b, m, 3));
            }
            recalled = series.recalledSlides;
        }
        for (std::size_t k = 0; k < outcomes[0].size(); ++k) {
            EXPECT_TRUE(outcomes[1][k] == outcomes[0][k]) << "push " << k + 1 << (moveBetween ? ", group moved" : "");
            EXPECT_EQ(outcomes[0][k].result, moveBetween && k == 5 ? kSlideEndedAtContact : kSlideNoMove)
                << "push " << k + 1;
        }
        EXPECT_EQ(recalled, moveBetween ? 9 : 11);
    }
}

}  // namespace
