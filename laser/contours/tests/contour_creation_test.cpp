// Tests of the whole road of contour creation on small drawings: the plate with holes, the checks that stop it,
// the warnings, the stored results, and the erase of centre lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "cadlib/groups.h"
#include "cadlib/host_variables.h"
#include "host/ed/input.h"
#include "laser/contours/contour_creation.h"
#include "laser/path/automatic_cutting_order.h"
#include "laser/contours/tests/creation_drawing_fixture.h"

namespace {

using contour_testing::CreationTest;
using host::db::ObjectId;
using host::ge::Point3d;

class ContourCreation : public CreationTest {
public:
    // The plate of four lines, (10,10)-(210,110).
    void PlateLines(double leftEdgeEnd = 10.0) {
        Line({10, 10}, {210, 10});
        Line({210, 10}, {210, 110});
        Line({210, 110}, {10, 110});
        Line({10, 110}, {10, leftEdgeEnd});
    }
    std::vector<ObjectId> Live(const char* dxfName) {
        std::vector<ObjectId> ids;
        for (ObjectId id : ModelSpace()) {
            if (std::string(Open<host::db::Entity>(id)->dxfName()) == dxfName) ids.push_back(id);
        }
        return ids;
    }
    std::vector<ObjectId> LiveOn(const char* dxfName, const char* layer) {
        std::vector<ObjectId> ids;
        for (ObjectId id : Live(dxfName)) {
            if (Open<host::db::Entity>(id)->layer() == layer) ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(ContourCreation, PlateWithTwoHoles) {
    PlateLines();
    const ObjectId hole1 = Circle({60, 60}, 10);
    const ObjectId hole2 = Circle({160, 60}, 10);
    CreateGroup("SOMEGROUP", hole1, "");

    ASSERT_EQ(CreateContours(), 0);
    const CuttingJob& job = Job();
    ASSERT_EQ(job.contourCount, 3);
    EXPECT_EQ(job.baseOuter, 1u);
    EXPECT_EQ(job.baseInner, 2u);
    EXPECT_NE(Transcript().find("All contours = 3, Unclose = 0, Inside = 2, Outside = 1"), std::string::npos)
        << Transcript();
    EXPECT_TRUE(Boxes().empty());

    const std::vector<ObjectId> plates = LiveOn("LWPOLYLINE", "0");
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_TRUE(Open<host::db::LwPolyline>(plates[0])->isClosed());
    EXPECT_EQ(Open<host::db::Entity>(plates[0])->colorIndex(), 170);
    EXPECT_TRUE(LiveOn("LINE", "0").empty());
    for (ObjectId hole : {hole1, hole2}) EXPECT_EQ(Open<host::db::Entity>(hole)->colorIndex(), 252);

    for (const ContourRecord& r : job.contours) {
        if (r.shape == kShapeCircle) {
            EXPECT_EQ(r.parentHandle, plates[0].handle().value);
        }
    }
    EXPECT_EQ(job.contours[3], EmptyStockRecord());
    const double area = 20000.0 - 200.0 * std::numbers::pi;
    EXPECT_NEAR(job.partArea, area, 1e-6);
    EXPECT_NEAR(job.netArea, area, 1e-6);
    EXPECT_DOUBLE_EQ(job.partFillRatio, 1.0);
    EXPECT_EQ(job.extentsMin, Point3d(10, 10, 0));
    EXPECT_EQ(job.extentsMax, Point3d(210, 110, 0));
    Point3d base;
    GetSysVarPoint3d("INSBASE", base);
    EXPECT_EQ(base, Point3d(110, 60, 0));
    int members = -1;
    EXPECT_NE(GetGroupEntityCount("SOMEGROUP", members), 0) << "every group is removed";
    EXPECT_NE(CurrentSlot(settings())->settingsTextHandle, 0u) << "the job is stored in the drawing";
}

TEST_F(ContourCreation, AnExistingPathGoesFirst) {
    PlateLines();
    Circle({60, 60}, 10);
    ASSERT_EQ(CreateContours(), 0);
    SliceAuto();
    ASSERT_GT(Job().pathGroupCount, 0);
    int members = 0;
    ASSERT_EQ(GetGroupEntityCount("DOROZ_1", members), 0);
    ASSERT_GT(members, 0);

    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().pathGroupCount, 0);
    EXPECT_EQ(Job().homeGroupPresent, 0u);
    EXPECT_NE(GetGroupEntityCount("DOROZ_1", members), 0);
    EXPECT_TRUE(LiveOn("LINE", "NC_Laser").empty()) << "no line of the old path is left";
    EXPECT_EQ(Job().contourCount, 2);
    for (int i = 0; i < Job().contourCount; ++i) EXPECT_EQ(Job().contours[static_cast<std::size_t>(i)].processed, 0);
}

TEST_F(ContourCreation, OpenContourIsWarnedAboutAndLeftOutOfTheNetArea) {
    PlateLines(10.5);
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 1);
    EXPECT_EQ(Job().unclosedCount, 1u);
    EXPECT_NE(Transcript().find("All contours = 1, Unclose = 1, Inside = 0, Outside = 0"), std::string::npos);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning:\n\r\n\r1. Unclosed contours - 1            \n\r"});
    EXPECT_EQ(Job().netArea, 0.0);
}

TEST_F(ContourCreation, CrossingLinesStopCreationOnlyWhenChecked) {
    for (int check : {1, 0}) {
        SCOPED_TRACE(check);
        TearDown();
        SetUp();
        settings().CheckIntersect = check;
        PlateLines();
        Line({110, 0}, {110, 120});
        ASSERT_EQ(CreateContours(), 0);
        if (check == 1) {
            EXPECT_EQ(Job().contourCount, 0);
            EXPECT_TRUE(Job().contours.empty());
            EXPECT_TRUE(Live("LWPOLYLINE").empty());
        } else {
            EXPECT_GT(Job().contourCount, 0);
        }
    }
}

TEST_F(ContourCreation, NodeOfThreePiecesStopsOrIsRepaired) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        int contours;
    };
    const Case cases[] = {
        {"Exit at the first menu stops creation", {"msgbox OK", "E"}, 0},
        {"the spur deleted, creation goes on", {"msgbox OK", "M", "N", "N", "D"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PlateLines();
        Line({210, 110}, {250, 150});
        host::ed::setInput(host::ed::ScriptInput::fromLines(c.answers, "answers.scr"));
        ASSERT_EQ(CreateContours(), 0);
        EXPECT_EQ(Job().contourCount, c.contours);
        if (c.contours == 0) {
            EXPECT_TRUE(Job().contours.empty());
            EXPECT_EQ(LiveOn("LINE", "0").size(), 5u) << "the plate and the spur stay as they were";
        } else {
            EXPECT_EQ(Job().baseOuter, 1u);
        }
    }
}

TEST_F(ContourCreation, ContoursThatOnlyTouchAreWarnedAboutWithThePairCheck) {
    settings().CheckIntersect = 1001;
    Rectangle(0, 0, 10, 10);
    Circle({20, 10}, 10);   // its leftmost point is the rectangle's corner
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning:\n\r\n\r1. Intersecting pairs contours - 1          \n\r"});
}

TEST_F(ContourCreation, InvalidGeometryStopsBeforeAnythingIsBuilt) {
    PlateLines();
    // A spline with a length (one without, whose control points coincide, is removed as nothing).
    auto spline = std::make_unique<host::db::Spline>();
    ASSERT_EQ(spline->setNurbsData(3, 8, {0, 0, 0, 0, 1, 1, 1, 1}, {{10, 10, 0}, {20, 30, 0}, {40, 30, 0}, {50, 10, 0}}),
              host::db::Status::Ok);
    Add(std::move(spline));
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 0);
    EXPECT_TRUE(Job().contours.empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("1) Number of splines - 1"), std::string::npos);
    EXPECT_EQ(LiveOn("LINE", "0").size(), 4u) << "the lines were not joined";
}

TEST_F(ContourCreation, GeometryHiddenInABlockIsRefusedAfterTheExplode) {
    PlateLines();
    std::vector<std::unique_ptr<host::db::Entity>> inside;
    inside.push_back(std::make_unique<host::db::PointEntity>(Point3d{5, 5, 0}));
    Block("PART", std::move(inside), {100, 50, 0});
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("1) Number of points on unused layers - 1"), std::string::npos) << Boxes()[0];
}

TEST_F(ContourCreation, BlocksBulgesAndDuplicatesBecomeContours) {
    // A part drawn as a block: a slot of two lines and two half circles, plus a circle, with one line drawn twice.
    std::vector<std::unique_ptr<host::db::Entity>> part;
    part.push_back(std::make_unique<host::db::Line>(Point3d{0, 0, 0}, Point3d{50, 0, 0}));
    part.push_back(std::make_unique<host::db::Arc>(Point3d{50, 10, 0}, 10.0, -std::numbers::pi / 2,
                                                   std::numbers::pi / 2));
    part.push_back(std::make_unique<host::db::Line>(Point3d{50, 20, 0}, Point3d{0, 20, 0}));
    part.push_back(std::make_unique<host::db::Line>(Point3d{0, 20, 0}, Point3d{50, 20, 0}));
    part.push_back(std::make_unique<host::db::Arc>(Point3d{0, 10, 0}, 10.0, std::numbers::pi / 2,
                                                   3 * std::numbers::pi / 2));
    Block("SLOT", std::move(part), {100, 100, 0});
    // A plate drawn as an open polyline with a bulge, whose ends meet within the connect distance.
    Polyline({{0, 0}, {80, 0}, {80, 60, 0.5}, {0, 60}, {0, 0.00001}}, false);
    Circle({40, 30}, 5);

    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 3);
    EXPECT_EQ(Job().baseOuter, 2u);
    EXPECT_EQ(Job().baseInner, 1u);
    EXPECT_EQ(Job().unclosedCount, 0u);
    EXPECT_TRUE(Live("INSERT").empty());
    EXPECT_TRUE(LiveOn("LINE", "0").empty());
    EXPECT_TRUE(LiveOn("ARC", "0").empty());
}

TEST_F(ContourCreation, LinesWithEndsAtDifferentHeightsAreCutAsTheirPlan) {
    // The edges of a model as an exporter writes them: lines that climb or fall, beside lines at the height 0.
    // The plate and its square hole are cut as their plans; before, such a line could not become a polyline and
    // the join failed ("Unknown command" for its leftover answer).
    const std::vector<std::array<double, 4>> heights = {
        {0.5, -0.5, 0.5, -0.5}, {0, 0, 0, 7}, {-3, 2, 9, 2}, {0, -0.001, 0, 0}};
    bool first = true;
    for (const auto& z : heights) {
        SCOPED_TRACE(z[0] + 10 * z[1] + 100 * z[2] + 1000 * z[3]);
        if (!first) {  // each case on a fresh drawing
            TearDown();
            SetUp();
        }
        first = false;
        const Point3d plate[] = {{10, 10, z[0]}, {210, 10, z[1]}, {210, 110, z[2]}, {10, 110, z[3]}};
        const Point3d hole[] = {{50, 50, z[3]}, {50, 70, z[2]}, {70, 70, z[1]}, {70, 50, z[0]}};
        for (int k = 0; k < 4; ++k) {
            Line(plate[k], plate[(k + 1) % 4]);
            Line(hole[k], hole[(k + 1) % 4]);
        }
        ASSERT_EQ(CreateContours(), 0) << Transcript();
        EXPECT_EQ(Job().contourCount, 2) << Transcript();
        EXPECT_EQ(Job().baseOuter, 1u);
        EXPECT_EQ(Job().baseInner, 1u);
        EXPECT_EQ(Transcript().find("Unknown command"), std::string::npos) << Transcript();
        EXPECT_EQ(Transcript().find("could not be joined"), std::string::npos) << Transcript();
    }
}

TEST_F(ContourCreation, EmptyDrawingStoresAnEmptyTable) {
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_NE(Transcript().find("Contours are not found"), std::string::npos);
    EXPECT_EQ(Job().contourCount, 0);
    ASSERT_EQ(Job().contours.size(), 1u);
    EXPECT_EQ(Job().partFillRatio, 0.0);
    EXPECT_FALSE(std::isnan(Job().partFillRatio));
}

TEST_F(ContourCreation, FillRatioOfNoOuterPartIsZeroNotNaN) {
    CuttingJob job;
    ContourRecord point;
    point.shape = kShapePoint;
    point.role = kRolePart;
    job.contours = {point, EmptyStockRecord()};
    job.contourCount = 1;
    EXPECT_EQ(PartFillRatio(job), 0.0);
    ContourRecord plate;
    plate.role = kRolePart;
    plate.placement = kPlacementOuter;
    plate.area = 50.0;
    plate.maxX = 10.0;
    plate.maxY = 10.0;
    job.contours = {point, plate, EmptyStockRecord()};
    job.contourCount = 2;
    EXPECT_DOUBLE_EQ(PartFillRatio(job), 0.5);
}

// A centre line is one drawn with a CENTER line type, its own or, when it has none, its layer's.
TEST_F(ContourCreation, CentreLinesGoByTheLineTypeTheyAreDrawnWith) {
    for (const char* name : {"CENTER2", "CENTER"}) {
        host::db::ObjectPtr<host::db::SymbolTable> table(db().tableId(host::db::TableKind::Linetype),
                                                         host::db::OpenMode::Write);
        table->add(std::make_unique<host::db::LinetypeTableRecord>(name));
    }
    const ObjectId own = Line({0, 0}, {10, 0});
    {
        host::db::ObjectPtr<host::db::Entity> e(own, host::db::OpenMode::Write);
        ASSERT_EQ(e->setLinetype("CENTER2"), host::db::Status::Ok);
    }
    Layer("Axes");
    {
        host::db::ObjectPtr<host::db::LayerTableRecord> layer(db().recordId(host::db::TableKind::Layer, "Axes"),
                                                              host::db::OpenMode::Write);
        layer->setLinetypeId(db().recordId(host::db::TableKind::Linetype, "CENTER"));
    }
    const ObjectId byLayer = Line({0, 5}, {10, 5}, "Axes");
    const ObjectId continuousOnAxes = Line({0, 7}, {10, 7}, "Axes");
    {
        host::db::ObjectPtr<host::db::Entity> e(continuousOnAxes, host::db::OpenMode::Write);
        ASSERT_EQ(e->setLinetype("Continuous"), host::db::Status::Ok);
    }
    const ObjectId outline = Line({0, 9}, {10, 9});
    CommandDeleteAllCenterLine();
    EXPECT_TRUE(own.isErased());
    EXPECT_TRUE(byLayer.isErased());
    EXPECT_FALSE(continuousOnAxes.isErased());
    EXPECT_FALSE(outline.isErased());
    EXPECT_NE(Transcript().find("\n\rDelete all lines of type line CENTER*\n\r"), std::string::npos);
    EXPECT_NE(Transcript().find("\n\rDelete 2 objects\n\r"), std::string::npos);
}

}  // namespace

namespace {

// A text put on the engraving layer looks like engraving on the screen, yet contour creation passed it over
// without a word and the program left it out.
TEST_F(ContourCreation, TextsOnTheEngravingLayerAreNamedAsPassedOver) {
    PlateLines();
    Line({20, 20}, {40, 20}, "EngraveLine");
    Add(std::make_unique<host::db::Text>(Point3d(20, 30, 0), "PART 7", 5.0), "EngraveLine");
    Add(std::make_unique<host::db::Text>(Point3d(20, 50, 0), "LOT 2", 5.0), "EngraveLine");
    Add(std::make_unique<host::db::Text>(Point3d(20, 70, 0), "not on the layer", 5.0), "0");
    CommandNCCreateContour();
    EXPECT_NE(Transcript().find("Texts on the engraving layer are not engraved: 2 passed over. Engrave a text with "
                                "InsertText"),
              std::string::npos)
        << Transcript();
    EXPECT_EQ(Job().contourCount, 2) << Transcript();

    // Without such a text nothing is said.
    host::ed::transcript().clear();
    for (ObjectId id : LiveOn("TEXT", "EngraveLine")) {
        host::db::ObjectPtr<host::db::Entity> text(id, host::db::OpenMode::Write);
        ASSERT_TRUE(text);
        text->erase();
    }
    CommandNCCreateContour();
    EXPECT_EQ(Transcript().find("not engraved"), std::string::npos) << Transcript();
}

}  // namespace

namespace {

// An arc drawn in the plane of `normal` whose ends lie, seen from above, at the world angles w0 and w1 about
// `centre` (counter-clockwise from w0 to w1 seen from above): its plane angles through the arbitrary-axis rule.
std::unique_ptr<host::db::Arc> ArcSeenFromAbove(Point3d centre, double r, double w0, double w1,
                                                host::ge::Vector3d normal) {
    const host::ge::Matrix3d plane = host::ge::Matrix3d::planeToWorld(normal);
    const host::ge::Vector3d ax = plane * host::ge::Vector3d::kXAxis(), ay = plane * host::ge::Vector3d::kYAxis();
    const auto planeAngle = [&](double w) {
        const host::ge::Vector3d d{std::cos(w), std::sin(w), 0.0};
        return std::atan2(d.dot(ay), d.dot(ax));
    };
    const bool up = normal.z > 0.0;
    auto arc = std::make_unique<host::db::Arc>(centre, r, planeAngle(up ? w0 : w1), planeAngle(up ? w1 : w0));
    EXPECT_EQ(arc->setNormal(normal), host::db::Status::Ok);
    return arc;
}

// Arcs whose normal is float noise off the z axis (as CAD programs write them: (1e-9,0,-1) from a mirror, arcs
// 1e-6 off from Fusion 360) are cut where they lie seen from above, through the arbitrary-axis rule: before, a
// slot's caps were cut as arcs about x = -40 and the slot was left as open pieces.
TEST_F(ContourCreation, ArcsWithANormalNearTheZAxisAreCutWhereTheyLie) {
    const double pi = std::numbers::pi;
    const host::ge::Vector3d normals[] = {{1e-9, 0, -1}, {0, 1e-6, -1}, {0, 0, -1}, {1e-12, 0, 1},
                                          {-3e-6, 2e-6, 1}, {7e-6, 7e-6, -1}};
    bool first = true;
    for (const host::ge::Vector3d& n : normals) {
        SCOPED_TRACE(::testing::Message() << n.x << "," << n.y << "," << n.z);
        if (!first) TearDown(), SetUp();
        first = false;
        PlateLines();
        Line({40, 54}, {80, 54});
        Line({80, 66}, {40, 66});
        Add(ArcSeenFromAbove({80, 60}, 6, -pi / 2, pi / 2, n));
        Add(ArcSeenFromAbove({40, 60}, 6, pi / 2, 3 * pi / 2, n));
        ASSERT_EQ(CreateContours(), 0) << Transcript();
        ASSERT_EQ(Job().contourCount, 2) << Transcript();
        EXPECT_EQ(Job().unclosedCount, 0u) << Transcript();
        EXPECT_EQ(Job().baseInner, 1u);
        const ContourRecord& slot = Job().contours[0].placement == kPlacementInner ? Job().contours[0] : Job().contours[1];
        EXPECT_NEAR(slot.minX, 34, 1e-6);
        EXPECT_NEAR(slot.maxX, 86, 1e-6);
        EXPECT_NEAR(slot.minY, 54, 1e-6);
        EXPECT_NEAR(slot.maxY, 66, 1e-6);
    }
}

// What is out of the plan plane is cut as it is seen from above or named: a circle in the plane of normal
// (0, 0.6, 0.8) is an ellipse of 20 x 16 seen from above (before, it was cut as a circle of radius 10 and creation
// said nothing), and one standing upright is a line: it is named, and no contour is made until it is mended.
TEST_F(ContourCreation, CurvesOutOfThePlanPlaneAreTheirShadowsOrNamed) {
    PlateLines();
    auto tilted = std::make_unique<host::db::Circle>(Point3d{100, 60, 0}, 10.0);
    ASSERT_EQ(tilted->setNormal({0, 0.6, 0.8}), host::db::Status::Ok);
    Add(std::move(tilted));
    ASSERT_EQ(CreateContours(), 0);
    ASSERT_EQ(Job().contourCount, 2) << Transcript();
    EXPECT_NE(Transcript().find("cut as seen from above, as arcs along their ellipses: 1"), std::string::npos)
        << Transcript();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Live("ELLIPSE").empty());
    const ContourRecord& hole = Job().contours[0].placement == kPlacementInner ? Job().contours[0] : Job().contours[1];
    EXPECT_NEAR(hole.maxX - hole.minX, 20.0, 1e-3);
    EXPECT_NEAR(hole.maxY - hole.minY, 16.0, 1e-3);
    EXPECT_NEAR((hole.maxX + hole.minX) / 2, 100.0, 1e-3);
    EXPECT_NEAR((hole.maxY + hole.minY) / 2, 60.0, 1e-3);

    TearDown();
    SetUp();
    PlateLines();
    auto upright = std::make_unique<host::db::Circle>(Point3d{100, 60, 0}, 10.0);
    ASSERT_EQ(upright->setNormal({1, 0, 0}), host::db::Status::Ok);
    Add(std::move(upright));
    ASSERT_EQ(CreateContours(), 0);
    EXPECT_EQ(Job().contourCount, 0) << Transcript();
    const std::string text = Transcript();
    const std::string named = "A circle on layer \"0\" at 100.000,60.000 stands upright";
    ASSERT_NE(text.find(named), std::string::npos) << text;
    EXPECT_EQ(text.find(named, text.find(named) + 1), std::string::npos) << "named once: " << text;
}

// A block inserted as an array (MINSERT) of 3 rows and 4 columns: every cell's two holes are cut. Before, the
// reference could not be exploded and none of the 24 holes was cut.
TEST_F(ContourCreation, EveryCellOfAnArrayReferenceIsCut) {
    PlateLines();
    std::vector<std::unique_ptr<host::db::Entity>> holes;
    holes.push_back(std::make_unique<host::db::Circle>(Point3d{0, 0, 0}, 3.0));
    holes.push_back(std::make_unique<host::db::Circle>(Point3d{10, 0, 0}, 2.0));
    const ObjectId array = Block("HOLES", std::move(holes), {30, 30, 0});
    {
        host::db::ObjectPtr<host::db::BlockReference> reference(array, host::db::OpenMode::Write);
        ASSERT_TRUE(reference);
        ASSERT_EQ(reference->setArray(4, 3, 40.0, 25.0), host::db::Status::Ok);
    }
    ASSERT_EQ(CreateContours(), 0) << Transcript();
    EXPECT_EQ(Job().contourCount, 25) << Transcript();
    EXPECT_EQ(Job().baseInner, 24u);
    EXPECT_TRUE(Live("INSERT").empty());
    EXPECT_EQ(Transcript().find("could not be exploded"), std::string::npos) << Transcript();
    EXPECT_NEAR(Job().extentsMax.x, 210.0, 1e-9);
}

// Circles, arcs and ellipses too small to cut (radius 0 to 1e-3) are removed and counted in the one note with the
// lines of no length. Before, one of radius 1e-9 to 1e-3 became a pierce and a G03 without I and J.
TEST_F(ContourCreation, CirclesAndArcsTooSmallToCutAreRemovedAndCounted) {
    PlateLines();
    Circle({60, 60}, 10);
    for (const double r : {1e-9, 1e-6, 1e-3}) Circle({100, 60}, r);
    Add(std::make_unique<host::db::Arc>(Point3d{120, 60, 0}, 1e-4, 0.0, 1.0));
    Line({150, 60}, {150, 60});
    auto speck = std::make_unique<host::db::Ellipse>();
    ASSERT_EQ(speck->set({170, 60, 0}, {0, 0, 1}, {5e-4, 0, 0}, 0.5), host::db::Status::Ok);
    Add(std::move(speck));
    ASSERT_EQ(CreateContours(), 0) << Transcript();
    EXPECT_EQ(Job().contourCount, 2) << Transcript();
    EXPECT_NE(Transcript().find("arcs and ellipses too small to cut) take no part in the contours and are removed: 6"),
              std::string::npos)
        << Transcript();
}

}  // namespace
