// Entities drawn with the normal -z (as MIRROR leaves them in many CAD programs) turned face up: the same world
// points, now readable as plan coordinates. And transforms that scale along the normal alone (a block inserted at
// 1.5, 1.5, 1), which flat entities take.
#include <gtest/gtest.h>

#include <cmath>

#include "db_test_support.h"
#include "host/db/entities.h"
#include "host/db/face_up.h"
#include "host/ge/angle.h"
#include "host/ge/matrix.h"
#include "host/ge/tests/test_support.h"

namespace host::db {
namespace {

using ge::kHalfPi;
using ge::kPi;
using ge::Point2d;
using ge::Point3d;
using ge::testing::PointNear;

const ge::Vector3d kDown{0, 0, -1};

// The point at `a` on a circle read in plan, the way a cutting path reads an arc: angles taken as world angles.
Point3d onCircle(const Point3d& c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a), c.z}; }

// The world points are known from the arbitrary-axis rule: the plane of -z has x along world -x and y along
// world y, so plane (x, y, z) is world (-x, y, -z).
TEST(FaceUp, AMirroredArcIsTheSameArcReadInPlan) {
    struct Case {
        const char* what;
        double start, end;       // plane angles as the file gives them
        Point3d worldStart, worldMid, worldEnd;  // where the arc runs, seen from above
    };
    const Point3d c{50, 30, 0};
    const double r = 5;
    const Case cases[] = {
        // Plane 0..90: plane x (world -x) round to plane y (world y), clockwise seen from above.
        {"a quarter", 0, kHalfPi, {45, 30, 0}, onCircle(c, r, 0.75 * kPi), {50, 35, 0}},
        {"the lower half", kPi, 0, {55, 30, 0}, {50, 25, 0}, {45, 30, 0}},
        {"across plane angle 0", 1.5 * kPi, 0.25 * kPi, {50, 25, 0}, onCircle(c, r, kPi - 1.875 * kPi),
         onCircle(c, r, 0.75 * kPi)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Arc arc(c, r, k.start, k.end);
        ASSERT_EQ(arc.setNormal(kDown), Status::Ok);
        ASSERT_TRUE(PointNear(arc.startPoint(), k.worldStart));  // the host's own world points agree
        ASSERT_TRUE(PointNear(arc.endPoint(), k.worldEnd));
        EXPECT_EQ(turnFaceUp(arc), FaceUp::Turned);
        EXPECT_EQ(arc.normal().z, 1.0);
        EXPECT_TRUE(PointNear(arc.center(), c));
        // Read in plan, counter-clockwise: it runs from the world end to the world start through the middle.
        const double sweep = ge::ccwSweep(arc.startAngle(), arc.endAngle());
        EXPECT_TRUE(PointNear(onCircle(c, r, arc.startAngle()), k.worldEnd));
        EXPECT_TRUE(PointNear(onCircle(c, r, arc.startAngle() + sweep / 2), k.worldMid));
        EXPECT_TRUE(PointNear(onCircle(c, r, arc.endAngle()), k.worldStart));
        EXPECT_EQ(turnFaceUp(arc), FaceUp::AlreadyUp);  // a second turn changes nothing
    }
}

TEST(FaceUp, AMirroredPolylineHasWorldVerticesAndBulges) {
    // A slot as MIRROR leaves it: plane vertices (-40,30) (-60,30) (-60,10) (-40,10), half circles at the ends.
    LwPolyline lw;
    const double corners[][3] = {{-40, 30, 0}, {-60, 30, 1}, {-60, 10, 0}, {-40, 10, 1}};
    for (const auto& v : corners) ASSERT_EQ(lw.addVertexAt(lw.numVerts(), {v[0], v[1]}, v[2]), Status::Ok);
    lw.setClosed(true);
    lw.setElevation(2);
    lw.setThickness(3);
    ASSERT_EQ(lw.setNormal(kDown), Status::Ok);
    Point3d before[4];
    for (unsigned i = 0; i < 4; ++i) lw.getPointAt(i, before[i]);
    EXPECT_TRUE(PointNear(before[0], {40, 30, -2}));

    EXPECT_EQ(turnFaceUp(lw), FaceUp::Turned);
    EXPECT_EQ(lw.normal().z, 1.0);
    EXPECT_DOUBLE_EQ(lw.elevation(), -2);
    EXPECT_DOUBLE_EQ(lw.thickness(), -3);  // still extruded downwards, as before
    for (unsigned i = 0; i < 4; ++i) {
        Point3d after;
        lw.getPointAt(i, after);
        EXPECT_TRUE(PointNear(after, before[i])) << i;
        EXPECT_TRUE(PointNear(lw.vertices()[i].point, before[i].to2d())) << i;  // plan coordinates are world
    }
    // The end arcs bulge out of the slot: plane (-60,30) to (-60,10) turns counter-clockwise about -z through
    // plane x -70, world x 70.
    const auto right = ge::CircArc2d::fromBulge(lw.vertices()[1].point, lw.vertices()[2].point, lw.vertices()[1].bulge);
    ASSERT_TRUE(right.has_value());
    EXPECT_TRUE(PointNear(right->pointAtAngle(0.0), Point2d{70, 20})) << "the arc through world x 70";
    EXPECT_LT(lw.vertices()[1].bulge, 0.0);
    EXPECT_NEAR(lw.area(), 20 * 20 + kPi * 100, 1e-9);
}

TEST(FaceUp, CirclesEllipsesOldPolylinesAndTheRest) {
    Database db;
    // A circle keeps its world centre; only the normal and the side of its thickness change.
    Circle circle({50, 30, 0}, 4);
    circle.setNormal(kDown);
    EXPECT_EQ(turnFaceUp(circle), FaceUp::Turned);
    EXPECT_TRUE(PointNear(circle.center(), {50, 30, 0}));
    EXPECT_EQ(circle.normal().z, 1.0);

    // An elliptical arc from the end of its major axis a quarter round (about -z): seen from above it turns
    // clockwise, from (70,30) down to (50,25) for major axis (20,0) and ratio 0.25.
    Ellipse ellipse;
    ASSERT_EQ(ellipse.set({50, 30, 0}, kDown, {20, 0, 0}, 0.25, 0, kHalfPi), Status::Ok);
    const Point3d start = ellipse.startPoint(), end = ellipse.endPoint(), mid = ellipse.pointAtParam(kHalfPi / 2);
    EXPECT_TRUE(PointNear(start, {70, 30, 0}));
    EXPECT_TRUE(PointNear(end, {50, 25, 0}));
    EXPECT_EQ(turnFaceUp(ellipse), FaceUp::Turned);
    EXPECT_EQ(ellipse.normal().z, 1.0);
    EXPECT_TRUE(PointNear(ellipse.startPoint(), end));
    EXPECT_TRUE(PointNear(ellipse.endPoint(), start));
    EXPECT_TRUE(PointNear(ellipse.pointAtParam((ellipse.startParam() + ellipse.endParam()) / 2), mid));

    // An old-style 2D polyline: its vertices are their own objects.
    ObjectId id = testing::addToModelSpace(db, std::make_unique<Polyline2d>());
    {
        ObjectPtr<Polyline2d> p(id, OpenMode::Write);
        ASSERT_TRUE(p.isOpen());
        p->appendVertex(std::make_unique<PolylineVertex>(Point3d{-40, 30, 0}, 1.0));
        p->appendVertex(std::make_unique<PolylineVertex>(Point3d{-60, 30, 0}, 0.0));
        p->setNormal(kDown);
    }
    {
        ObjectPtr<Polyline2d> p(id, OpenMode::Write);
        const std::vector<Point3d> world = p->vertexPositions();
        EXPECT_EQ(turnFaceUp(*p), FaceUp::Turned);
        const std::vector<Point3d> after = p->vertexPositions();
        ASSERT_EQ(after.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(PointNear(after[i], world[i])) << i;
        EXPECT_EQ(p->vertexBulges()[0], -1.0);
        EXPECT_EQ(p->normal().z, 1.0);
    }

    // Lines keep their ends; points and splines are world points anyway; a tilted plane is not in plan.
    Line line({0, 0, 0}, {10, 0, 0});
    line.setNormal(kDown);
    EXPECT_EQ(turnFaceUp(line), FaceUp::Turned);
    EXPECT_TRUE(PointNear(line.end(), {10, 0, 0}));
    PointEntity point({1, 2, 0});
    EXPECT_EQ(turnFaceUp(point), FaceUp::AlreadyUp);
    Arc tilted({0, 0, 0}, 1, 0, kPi);
    tilted.setNormal({1, 0, 1});
    EXPECT_EQ(turnFaceUp(tilted), FaceUp::Tilted);
    EXPECT_NEAR(tilted.normal().x, std::sqrt(0.5), 1e-12);
}

// A block of a bulged slot, a circle and a label inserted at (1.5, 1.5, 1): its content scales by 1.5 in plan.
// Before, every flat entity refused the scale ("could not be exploded"). A plan that is not scaled alike in x and
// y is still refused by what cannot take it.
TEST(FaceUp, AScaleAlongTheNormalAloneIsTakenByFlatEntities) {
    struct Case {
        const char* what;
        ge::Vector3d scale;
        bool taken;
    };
    const Case cases[] = {
        {"z scale 1 under plan scale 1.5", {1.5, 1.5, 1}, true},
        {"z scale 3 under plan scale 1.5", {1.5, 1.5, 3}, true},
        {"mirrored in plan by a negative x", {-1.5, 1.5, 1}, true},
        {"plan scaled unlike in x and y", {2, 1, 1}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ge::Matrix3d m = ge::Matrix3d::scaling(k.scale);
        const double s = std::abs(k.scale.y);
        Circle circle({2, 2, 0}, 1);
        Arc arc({2, 2, 0}, 1, 0, kHalfPi);
        LwPolyline slot;
        slot.addVertexAt(0, {0, 0}, 1.0);
        slot.addVertexAt(1, {0, 2}, 0.0);
        Text label({0, 0, 0}, "A", 2.0);
        Ellipse ellipse;
        ASSERT_EQ(ellipse.set({0, 0, 0}, ge::Vector3d::kZAxis(), {4, 0, 0}, 0.5), Status::Ok);
        const Status want = k.taken ? Status::Ok : Status::NotApplicable;
        EXPECT_EQ(circle.transformBy(m), want);
        EXPECT_EQ(arc.transformBy(m), want);
        EXPECT_EQ(slot.transformBy(m), want);
        EXPECT_EQ(label.transformBy(m), want);
        EXPECT_EQ(ellipse.transformBy(m), want);
        if (!k.taken) continue;
        EXPECT_NEAR(circle.radius(), s, 1e-12);
        EXPECT_TRUE(PointNear(circle.center(), {2 * k.scale.x, 2 * s, 0}));
        EXPECT_NEAR(arc.radius(), s, 1e-12);
        // A mirror keeps the arc counter-clockwise: it then runs from the image of its end to that of its start.
        const bool mirrored = k.scale.x < 0;
        EXPECT_TRUE(PointNear(mirrored ? arc.endPoint() : arc.startPoint(), {3 * k.scale.x, 2 * s, 0}));
        EXPECT_TRUE(PointNear(mirrored ? arc.startPoint() : arc.endPoint(), {2 * k.scale.x, 3 * s, 0}));
        Point3d p;
        slot.getPointAt(1, p);
        EXPECT_TRUE(PointNear(p, {0, 2 * s, 0}));
        EXPECT_EQ(std::abs(slot.vertices()[0].bulge), 1.0);
        EXPECT_NEAR(label.height(), 2 * s, 1e-12);
        EXPECT_NEAR(ellipse.majorAxis().length(), 4 * s, 1e-12);
    }
}

TEST(FaceUp, AReferenceScaledAlongItsNormalKeepsItsPlanScale) {
    Database db;
    BlockReference ref({1, 1, 0}, ObjectId());
    ref.setScaleFactors({2, 2, 2});
    ASSERT_EQ(ref.transformBy(ge::Matrix3d::scaling(ge::Vector3d{1.5, 1.5, 1})), Status::Ok);
    EXPECT_NEAR(ref.scaleFactors().x, 3, 1e-12);
    EXPECT_NEAR(ref.scaleFactors().y, 3, 1e-12);
    EXPECT_NEAR(ref.scaleFactors().z, 2, 1e-12);
    EXPECT_TRUE(PointNear(ref.position(), {1.5, 1.5, 0}));
    EXPECT_EQ(ref.transformBy(ge::Matrix3d::scaling(ge::Vector3d{2, 1, 1})), Status::NotApplicable);
}

}  // namespace
}  // namespace host::db

namespace host::db {
namespace {

// Normals float noise off the z axis (as CAD programs write them) are taken through the arbitrary-axis rule as they
// stand: the arc, polyline and ellipse keep every world point, now in the plane of +z. Before, they were left
// "tilted" and a reader took their plane numbers as plan numbers: a slot's cap about x = -40 instead of 40.
TEST(FaceUp, NormalsNearTheZAxisAreTakenThroughTheArbitraryAxisRule) {
    const ge::Vector3d normals[] = {{1e-9, 0, -1}, {0, 1e-6, -1}, {7e-6, -7e-6, 1}, {3e-12, 0, -1}, {0, 1e-7, 1}};
    for (const ge::Vector3d& n : normals) {
        SCOPED_TRACE(::testing::Message() << n.x << "," << n.y << "," << n.z);
        Arc arc({40, 60, 0}, 6, -1.0, 1.2);
        ASSERT_EQ(arc.setNormal(n), Status::Ok);
        const Point3d start = arc.startPoint(), end = arc.endPoint();
        const double mid = 0.1;  // the plane angle halfway from -1 to 1.2
        const Point3d middle =
            arc.center() + (ge::Matrix3d::planeToWorld(n) * ge::Vector3d{std::cos(mid), std::sin(mid), 0}) * 6.0;
        EXPECT_EQ(turnFaceUp(arc), FaceUp::Turned);
        EXPECT_EQ(arc.normal(), ge::Vector3d(0, 0, 1));
        // Seen from above: the same ends (the first one first when the normal leans up), through the same middle.
        const bool up = n.z > 0;
        EXPECT_TRUE(PointNear(arc.startPoint().to2d(), (up ? start : end).to2d(), 1e-9));
        EXPECT_TRUE(PointNear(arc.endPoint().to2d(), (up ? end : start).to2d(), 1e-9));
        const double sweep = ge::ccwSweep(arc.startAngle(), arc.endAngle());
        EXPECT_NEAR(sweep, 2.2, 1e-9);
        EXPECT_TRUE(PointNear(onCircle(arc.center(), 6, arc.startAngle() + sweep / 2).to2d(), middle.to2d(), 1e-6));

        LwPolyline lw;
        ASSERT_EQ(lw.addVertexAt(0, {-40, 30}, 0.5), Status::Ok);
        ASSERT_EQ(lw.addVertexAt(1, {-60, 30}, 0.0), Status::Ok);
        ASSERT_EQ(lw.addVertexAt(2, {-60, 10}, -1.0), Status::Ok);
        lw.setElevation(2);
        ASSERT_EQ(lw.setNormal(n), Status::Ok);
        Point3d before[3];
        for (unsigned i = 0; i < 3; ++i) lw.getPointAt(i, before[i]);
        const double area = lw.area();
        EXPECT_EQ(turnFaceUp(lw), FaceUp::Turned);
        EXPECT_EQ(lw.normal(), ge::Vector3d(0, 0, 1));
        for (unsigned i = 0; i < 3; ++i) EXPECT_TRUE(PointNear(lw.vertices()[i].point, before[i].to2d(), 1e-9)) << i;
        EXPECT_EQ(lw.vertices()[0].bulge, up ? 0.5 : -0.5);
        EXPECT_NEAR(std::abs(lw.area()), std::abs(area), 1e-6);
    }
}

// Seen from above a curve out of the plan plane is an ellipse: a circle of radius 10 in the plane of normal
// (0, 0.6, 0.8) is 20 x 16; an arc's shadow runs between the shadows of its ends, the way it runs seen from above;
// an ellipse's shadow is an ellipse; one standing upright has none.
TEST(FaceUp, CurvesOutOfThePlanPlaneHaveTheirShadowsAsEllipses) {
    Circle circle({100, 60, 5}, 10);
    ASSERT_EQ(circle.setNormal({0, 0.6, 0.8}), Status::Ok);
    EXPECT_EQ(turnFaceUp(circle), FaceUp::Tilted);
    std::unique_ptr<Ellipse> shadow = planShadow(circle);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->normal(), ge::Vector3d(0, 0, 1));
    EXPECT_TRUE(PointNear(shadow->center(), Point3d(100, 60, 5)));
    EXPECT_NEAR(shadow->majorAxis().length(), 10, 1e-12);
    EXPECT_NEAR(shadow->radiusRatio(), 0.8, 1e-12);
    EXPECT_TRUE(shadow->isClosed());

    // Every point of an arc's (and an ellipse's) shadow is the plan of a point of the curve, in its order.
    const ge::Vector3d normals[] = {{0, 0.6, 0.8}, {0.3, -0.5, -0.6}, {0.01, 0, -0.99995}, {-0.9, 0.1, 0.2}};
    for (const ge::Vector3d& n : normals) {
        SCOPED_TRACE(::testing::Message() << n.x << "," << n.y << "," << n.z);
        Arc arc({10, -20, 3}, 7, 0.4, 2.9);
        ASSERT_EQ(arc.setNormal(n), Status::Ok);
        Ellipse ellipse;
        const ge::Vector3d across = n.cross(std::abs(n.x) < 0.9 ? ge::Vector3d{1, 0, 0} : ge::Vector3d{0, 1, 0});
        ASSERT_EQ(ellipse.set({1, 2, 3}, n, across.normal() * 9.0, 0.4, 5.0, 8.0), Status::Ok);
        for (const Entity* curve : {static_cast<const Entity*>(&arc), static_cast<const Entity*>(&ellipse)}) {
            const std::unique_ptr<Ellipse> s = planShadow(*curve);
            ASSERT_TRUE(s);
            const std::vector<Point3d> drawn = curve == &arc ? std::vector<Point3d>{arc.startPoint(), arc.endPoint()}
                                                             : std::vector<Point3d>{ellipse.startPoint(), ellipse.endPoint()};
            const bool up = n.z > 0;
            EXPECT_TRUE(PointNear(s->startPoint().to2d(), drawn[up ? 0 : 1].to2d(), 1e-9));
            EXPECT_TRUE(PointNear(s->endPoint().to2d(), drawn[up ? 1 : 0].to2d(), 1e-9));
            const std::vector<Point3d> shadowPoints = s->tessellate(50);
            const std::vector<Point3d> curvePoints =
                curve == &arc ? std::vector<Point3d>{} : ellipse.tessellate(50);
            if (!curvePoints.empty()) {
                for (std::size_t i = 0; i <= 50; ++i) {
                    const Point3d& p = curvePoints[up ? i : 50 - i];
                    EXPECT_TRUE(PointNear(shadowPoints[i].to2d(), p.to2d(), 1e-9)) << i;
                }
            }
        }
    }
    Circle upright({0, 0, 0}, 5);
    ASSERT_EQ(upright.setNormal({1, 0, 0}), Status::Ok);
    EXPECT_FALSE(planShadow(upright));
    Line line({0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(planShadow(line));
}

}  // namespace
}  // namespace host::db

namespace host::db {
namespace {

// A whole ellipse of a file whose parameters span 2*pi and a rounding (4.5826951778 to 10.8658804850) stays whole
// turned face up: its sweep was taken again modulo 2*pi, and it collapsed to a point.
TEST(FaceUp, AWholeEllipseTurnedFaceUpStaysWhole) {
    Ellipse e;
    ASSERT_EQ(e.set({-379.26, 516.13, 0}, kDown, {-16.615, 17.282, 0}, 0.706, 4.582695177822763, 10.86588048500235),
              Status::Ok);
    ASSERT_TRUE(e.isClosed());
    EXPECT_EQ(turnFaceUp(e), FaceUp::Turned);
    EXPECT_TRUE(e.isClosed());
    EXPECT_NEAR(e.endParam() - e.startParam(), 2 * kPi, 1e-12);
}

}  // namespace
}  // namespace host::db
