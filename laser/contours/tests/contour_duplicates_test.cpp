// Closed contours drawn twice within the tolerance: which pairs are copies, which copy stays, and the tolerance.
#include "laser/contours/contour_duplicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/ed/transcript.h"
#include "laser/contours/contour_entity_table.h"
#include "laser/contours/tests/contour_stage_fixture.h"

namespace {

using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::ge::Point2d;
using host::ge::Point3d;

constexpr double kPi = std::numbers::pi;

class ContourDuplicates : public contour_testing::DrawingTest {
public:
    void SetUp() override {
        DrawingTest::SetUp();
        settings().AutoConnectDist = 0.0001;
        settings().AutoConnect = 1;
        settings().AutoDelCopy = 1;
    }
    // A closed polyline through `points` on `layer`.
    ObjectId Polygon(const std::vector<Point2d>& points, const std::string& layer = "0") {
        auto p = std::make_unique<host::db::LwPolyline>();
        unsigned i = 0;
        for (const Point2d& at : points) p->addVertexAt(i++, at);
        p->setClosed(true);
        return Add(std::move(p), layer);
    }
    ObjectId Square(double x, double y, double side, const std::string& layer = "0") {
        return Polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, layer);
    }
    ObjectId RoundPolygon(Point2d centre, double r, int sides) {
        std::vector<Point2d> points;
        for (int k = 0; k < sides; ++k)
            points.emplace_back(centre.x + r * std::cos(2 * kPi * k / sides), centre.y + r * std::sin(2 * kPi * k / sides));
        return Polygon(points);
    }
    // Builds the entity table and its nodes, then removes the copies.
    ContourDuplicateCount Remove(double tolerance = 0.01) {
        ExplodeLoosePolylines(ContourEntities());
        return RemoveContoursDrawnTwice(ContourEntities(), tolerance);
    }
    // How many entities of model space are drawn on `layer`.
    int LiveOn(const std::string& layer) {
        int n = 0;
        for (ObjectId id : ModelSpace()) {
            ObjectPtr<host::db::Entity> e(id, OpenMode::Read);
            if (e && e->layer() == layer) ++n;
        }
        return n;
    }
};

TEST_F(ContourDuplicates, PairsWithinTheToleranceAreCopiesAndTheCopyThatSaysMostStays) {
    struct Case {
        const char* what;
        std::function<void(ContourDuplicates&)> draw;
        int round, other;  // removed
        int live;          // entities left in the drawing
    };
    const Case cases[] = {
        {"circles r5 and r5.0005", [](ContourDuplicates& t) { t.Circle({0, 0, 0}, 5); t.Circle({0, 0, 0}, 5.0005); },
         1, 0, 1},
        {"circles r5 and r5.02 (a ring)",
         [](ContourDuplicates& t) { t.Circle({0, 0, 0}, 5); t.Circle({0, 0, 0}, 5.02); }, 0, 0, 2},
        {"three circles, each within the tolerance of the first",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 5);
             t.Circle({0, 0, 0}, 5.003);
             t.Circle({0, 0.006, 0}, 5);
         },
         2, 0, 1},
        {"a polygon of 64 sides under a circle: the 64 lines go",
         [](ContourDuplicates& t) { t.RoundPolygon({0, 0}, 8, 64); t.Circle({0, 0, 0}, 8); }, 1, 0, 1},
        {"a polygon of 16 sides is no circle", [](ContourDuplicates& t) { t.RoundPolygon({0, 0}, 8, 16); t.Circle({0, 0, 0}, 8); },
         0, 0, 17},
        {"two half arcs on a circle, 3 microns larger",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 8);
             t.Arc({0, 0, 0}, 8.003, 0, kPi);
             t.Arc({0, 0, 0}, 8.003, kPi, 2 * kPi);
         },
         1, 0, 1},
        {"a square drawn twice 4 microns apart", [](ContourDuplicates& t) { t.Square(0, 0, 10); t.Square(0.004, 0, 10); },
         0, 1, 4},
        // Open chains along a closed contour are parts of it drawn again.
        {"an open U along a square",
         [](ContourDuplicates& t) {
             t.Square(0, 0, 10);
             t.Line({0.004, 10, 0}, {0.004, 0, 0});
             t.Line({0.004, 0, 0}, {10.004, 0, 0});
             t.Line({10.004, 0, 0}, {10.004, 10, 0});
         },
         0, 1, 4},
        {"an open U half a millimetre off a square is no copy",
         [](ContourDuplicates& t) {
             t.Square(0, 0, 10);
             t.Line({0.5, 10, 0}, {0.5, 0.5, 0});
             t.Line({0.5, 0.5, 0}, {9.5, 0.5, 0});
             t.Line({9.5, 0.5, 0}, {9.5, 10, 0});
         },
         0, 0, 7},
        {"a half arc 3 microns off a circle, and a short line on a square's side",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 8);
             t.Arc({0, 0, 0}, 8.003, 0.1, kPi);
             t.Square(20, 0, 10);
             t.Line({22, 0.002, 0}, {25, 0.002, 0});
         },
         1, 1, 5},
        {"an arc of 359.99 degrees over a circle",
         [](ContourDuplicates& t) { t.Circle({0, 0, 0}, 8); t.Arc({0, 0, 0}, 8.001, 0, 2 * kPi - 0.0002); }, 1, 0, 1},
        {"an open cut or a second tool's line along a hole stays",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 8);
             t.Arc({0, 0, 0}, 8, 0, kPi / 2, "NoCloseLine");
             t.Arc({0, 0, 0}, 8, kPi, 3 * kPi / 2, "CutT2Line");
         },
         0, 0, 3},
        // Three pieces at a node make no single contour: neither the square nor the side is taken for a copy.
        {"a square with one side drawn again between its corners",
         [](ContourDuplicates& t) {
             t.Square(0, 0, 10);
             t.Line({0, 0.002, 0}, {10, 0.002, 0});
             t.Line({10, 0.002, 0}, {10, 0, 0});
             t.Line({0, 0, 0}, {0, 0.002, 0});
         },
         0, 0, 7},
        {"an engraving on a hole is no copy",
         [](ContourDuplicates& t) { t.Circle({0, 0, 0}, 5); t.Circle({0, 0, 0}, 5, "EngraveLine"); }, 0, 0, 2},
        {"two engravings are", [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 5, "EngraveLine");
             t.Circle({0, 0, 0}, 5.001, "EngraveLine");
         }, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.draw(*this);
        const ContourDuplicateCount removed = Remove();
        EXPECT_EQ(removed.round, c.round);
        EXPECT_EQ(removed.other, c.other);
        EXPECT_EQ(static_cast<int>(ModelSpace().size()), c.live);
        TearDown();
    }
}

TEST_F(ContourDuplicates, AKindOfItsOwnThenTheExactShapeThenTheFirstDrawnStays) {
    // The plain circle first, then its copy on "NoLeadIn": the hole keeps its cut without lead-in.
    Circle({0, 0, 0}, 6);
    const ObjectId noLeadIn = Circle({0, 0, 0}, 6.0005, "NoLeadIn");
    EXPECT_EQ(Remove().round, 1);
    EXPECT_EQ(ModelSpace(), std::vector<ObjectId>{noLeadIn});

    // A polygon on "CutT2Line" over a circle on "0": the layer says more than the shape.
    SetUp();
    Circle({0, 0, 0}, 6);
    RoundPolygon({0, 0}, 6, 64);
    {
        // The polygon's lines go onto the second tool's layer.
        for (ObjectId id : ModelSpace()) {
            ObjectPtr<host::db::Entity> e(id, OpenMode::Write);
            if (dynamic_cast<host::db::LwPolyline*>(e.get()) != nullptr) {
                Layer("CutT2Line");
                e->setLayer(db().recordId(host::db::TableKind::Layer, "CutT2Line"));
            }
        }
    }
    EXPECT_EQ(Remove().round, 1);
    EXPECT_EQ(LiveOn("CutT2Line"), 64);
    EXPECT_EQ(LiveOn("0"), 0);

    // Of two plain circles the first drawn stays.
    SetUp();
    const ObjectId first = Circle({0, 0, 0}, 6.0005);
    Circle({0, 0, 0}, 6);
    EXPECT_EQ(Remove().round, 1);
    EXPECT_EQ(ModelSpace(), std::vector<ObjectId>{first});
}

// A copy on a locked layer cannot be erased: it is left out of the table, as anything on a locked layer is, and
// the pass removes nothing.
TEST_F(ContourDuplicates, ACopyOnALockedLayerIsToldAndBothStay) {
    Circle({0, 0, 0}, 6);
    Circle({0, 0, 0}, 6.0005, "Locked");
    Layer("Locked", false, false, true);
    const ContourDuplicateCount removed = Remove();
    EXPECT_EQ(removed.round, 0);
    EXPECT_EQ(ModelSpace().size(), 2u);
    EXPECT_NE(host::ed::transcript().text().find("An object on layer \"Locked\" cannot be changed"),
              std::string::npos)
        << host::ed::transcript().text();
}

TEST_F(ContourDuplicates, NothingIsRemovedWithAutoDelCopyOff) {
    settings().AutoDelCopy = 0;
    Circle({0, 0, 0}, 5);
    Circle({0, 0, 0}, 5.0005);
    EXPECT_EQ(Remove().round, 0);
    EXPECT_EQ(ModelSpace().size(), 2u);
}

// A hole drawn as a circle and again as a polygon through points of it (or round it, touching it at its sides'
// middles), the polygon's sides (or corners) farther off than the copy tolerance: the two meet at the polygon's
// corners (or sides) and lie within the near tolerance all round, so they are one contour drawn twice and the
// circle stays, whichever was drawn first, at any size. Loops that come as
// close but never meet (a frame, a ring narrower than the kerf) and polygons whose sides lie farther inside stay.
TEST_F(ContourDuplicates, LoopsThatMeetAndLieWithinTheNearToleranceAllRoundAreOneContour) {
    struct Case {
        std::string what;
        int sides;
        double sag;         // the polygon's sides inside the circle (its corners outside), in near tolerances
        bool polygonFirst;  // drawn before the circle
        double scale;       // 1 for millimetres, 1 / 25.4 for a drawing in inches
        bool around;        // the polygon drawn round the circle, not through points of it
    };
    std::vector<Case> cases;
    for (const bool around : {false, true})
        for (const int sides : {8, 16, 32, 64})
            for (const bool polygonFirst : {false, true})
                for (const double scale : {1.0, 1.0 / 25.4})
                    for (const double sag : {0.6, 0.95, 1.3})
                        cases.push_back({std::to_string(sides) + " sides" + (around ? " round the circle, " : ", ") +
                                             (polygonFirst ? "polygon" : "circle") + " first, sag " +
                                             std::to_string(sag) + (scale < 1.0 ? ", inch" : ", mm"),
                                         sides, sag, polygonFirst, scale, around});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const double tolerance = 0.01 * c.scale, near = 0.1 * c.scale;
        // The radius whose inscribed polygon's sides lie `sag` near tolerances inside the circle, or whose
        // circumscribed polygon's corners lie as far outside it.
        const double half = kPi / c.sides;
        const double r = c.around ? c.sag * near / (1.0 / std::cos(half) - 1.0) : c.sag * near / (1.0 - std::cos(half));
        const double corners = c.around ? r / std::cos(half) : r;
        const Point2d centre(3 * r, 2 * r);
        ObjectId circle;
        if (!c.polygonFirst) circle = Circle({centre.x, centre.y, 0}, r);
        RoundPolygon(centre, corners, c.sides);
        if (c.polygonFirst) circle = Circle({centre.x, centre.y, 0}, r);
        ExplodeLoosePolylines(ContourEntities());
        const ContourDuplicateCount removed = RemoveContoursDrawnTwice(ContourEntities(), tolerance, near);
        const bool copies = c.sag < 1.0;
        EXPECT_EQ(removed.apart, copies ? 1 : 0);
        EXPECT_EQ(removed.round + removed.other, 0);
        if (copies) {
            EXPECT_EQ(ModelSpace(), std::vector<ObjectId>{circle});
        } else {
            EXPECT_EQ(static_cast<int>(ModelSpace().size()), c.sides + 1);
        }
        TearDown();
    }
    // Never meeting: a square frame 0.05 wide, a ring of two circles 0.05 apart, a polygon of 64 sides shrunk off
    // its circle by 0.02; and a D whose round side runs along a hole.
    const std::vector<std::pair<const char*, std::function<void(ContourDuplicates&)>>> apart = {
        {"a frame", [](ContourDuplicates& t) { t.Square(0, 0, 40); t.Square(0.05, 0.05, 39.9); }},
        {"a ring", [](ContourDuplicates& t) { t.Circle({0, 0, 0}, 5); t.Circle({0, 0, 0}, 5.05); }},
        {"a polygon off its circle",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 8);
             t.RoundPolygon({0, 0}, 7.98, 64);
         }},
        {"a D along a hole",
         [](ContourDuplicates& t) {
             t.Circle({0, 0, 0}, 8);
             t.Arc({0, 0, 0}, 8, kPi / 2, 3 * kPi / 2);
             t.Line({0, -8, 0}, {0, 8, 0});
         }},
    };
    for (const auto& [what, draw] : apart) {
        SCOPED_TRACE(what);
        SetUp();
        draw(*this);
        ExplodeLoosePolylines(ContourEntities());
        const std::size_t drawn = ModelSpace().size();
        const ContourDuplicateCount removed = RemoveContoursDrawnTwice(ContourEntities(), 0.01, 0.1);
        EXPECT_EQ(removed.round + removed.other + removed.apart, 0);
        EXPECT_EQ(ModelSpace().size(), drawn);
        TearDown();
    }
}

// Half the kerf in the job's unit; half of the finest kerf, 0.1 mm, when the kerf is finer or not given (a kerf
// of 0 leaves it to the controller); the copy tolerance when that is larger.
TEST_F(ContourDuplicates, TheNearToleranceIsHalfTheKerf) {
    const int unit = settings().Unit;
    const double kerf = settings().DiameterTool;
    struct Case {
        int unit;
        double kerf, connect, expected;
    };
    const Case cases[] = {
        {0, 0.2, 0.0001, 0.1}, {0, 0.5, 0.0001, 0.25}, {0, 0.0, 0.0001, 0.05},
        {0, 0.06, 0.0001, 0.05}, {1, 0.01, 0.0001, 0.005}, {1, 0.0, 0.0001, 0.05 / 25.4},
        {0, 0.2, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " kerf " << c.kerf << " connect " << c.connect);
        settings().Unit = c.unit;
        settings().DiameterTool = c.kerf;
        settings().AutoConnectDist = c.connect;
        EXPECT_NEAR(ContourNearCopyTolerance(), c.expected, 1e-12);
    }
    settings().Unit = unit;
    settings().DiameterTool = kerf;
    settings().AutoConnectDist = 0.0001;
}

// A hundredth of a millimetre in the job's unit, or the joining distance when it is larger.
TEST_F(ContourDuplicates, TheToleranceIsAHundredthOfAMillimetreOrTheJoiningDistance) {
    const int unit = settings().Unit;
    settings().Unit = 0;
    EXPECT_DOUBLE_EQ(ContourCopyTolerance(), 0.01);
    settings().Unit = 1;
    EXPECT_DOUBLE_EQ(ContourCopyTolerance(), 0.01 / 25.4);
    settings().AutoConnectDist = 0.05;
    EXPECT_DOUBLE_EQ(ContourCopyTolerance(), 0.05);
    settings().Unit = unit;
}

}  // namespace
