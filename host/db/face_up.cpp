// Turning entities drawn with the normal -z face up, keeping their world geometry.
#include "host/db/face_up.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/db/entities.h"
#include "host/db/entity_geometry.h"
#include "host/ge/angle.h"

namespace host::db {

namespace {

// The plane x axis of the normal -z is the world -x axis (the arbitrary-axis rule): a plane direction at angle a
// is the world direction at pi - a.
double mirroredAngle(double a) { return ge::normalizeAngle(ge::kPi - a); }

FaceUp turnArc(Arc& arc) {
    const double start = arc.startAngle(), end = arc.endAngle();
    const bool whole = start == end;
    arc.setNormal(ge::Vector3d::kZAxis());
    // Counter-clockwise about -z from s to e is clockwise seen from above from pi - s to pi - e: the same arc runs
    // counter-clockwise from pi - e to pi - s.
    arc.setStartAngle(mirroredAngle(whole ? start : end));
    arc.setEndAngle(mirroredAngle(start));
    arc.setThickness(-arc.thickness());
    return FaceUp::Turned;
}

FaceUp turnLwPolyline(LwPolyline& polyline) {
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        const LwPolyline::Vertex v = polyline.vertices()[i];
        polyline.setPointAt(i, ge::Point2d{-v.point.x, v.point.y});
        // Seen from the other side every arc turns the other way.
        polyline.setBulgeAt(i, -v.bulge);
    }
    polyline.setElevation(-polyline.elevation());
    polyline.setThickness(-polyline.thickness());
    polyline.setNormal(ge::Vector3d::kZAxis());
    return FaceUp::Turned;
}

// Every vertex of `polyline` not erased, open for write; none when one cannot be opened, so that the caller
// leaves the whole polyline as it was.
std::optional<std::vector<ObjectPtr<PolylineVertex>>> openVerticesForWrite(const PolylineWithVertices& polyline) {
    std::vector<ObjectPtr<PolylineVertex>> vertices;
    for (ObjectId id : polyline.vertexIds()) {
        if (id.isErased()) continue;
        ObjectPtr<PolylineVertex> v(id, OpenMode::Write);
        if (!v) return std::nullopt;
        vertices.push_back(std::move(v));
    }
    return vertices;
}

FaceUp turnPolyline2d(PolylineWithVertices& polyline) {
    auto vertices = openVerticesForWrite(polyline);
    if (!vertices) return FaceUp::Failed;
    for (ObjectPtr<PolylineVertex>& v : *vertices) {
        const ge::Point3d p = v->position();
        v->setPosition(ge::Point3d{-p.x, p.y, -p.z});
        v->setBulge(-v->bulge());
    }
    polyline.setElevation(-polyline.elevation());
    polyline.setNormal(ge::Vector3d::kZAxis());
    return FaceUp::Turned;
}

FaceUp turnEllipse(Ellipse& ellipse) {
    // The minor axis is the normal across the major one: with the normal turned it points the other way, and the
    // point at parameter t is the point at -t of the turned ellipse.
    const double sweep = ellipse.endParam() - ellipse.startParam();
    const double start = ge::normalizeAngle(-ellipse.endParam());
    if (ellipse.set(ellipse.center(), ge::Vector3d::kZAxis(), ellipse.majorAxis(), ellipse.radiusRatio(), start,
                    start + sweep) != Status::Ok)
        return FaceUp::Failed;
    return FaceUp::Turned;
}

// How far 1 - |z| of a unit normal may stand from 0 for the normal to be taken as near the z axis.
constexpr double kNearPlanSlack = 1e-10;
// A shadow whose axes stand below this to one is a line.
constexpr double kUprightRatio = 1e-9;

bool nearPlan(const ge::Vector3d& normal) {
    const ge::Vector3d u = normal.normal();
    return u.lengthSqrd() > 0.0 && 1.0 - std::abs(u.z) <= kNearPlanSlack;
}

// The plane angle of a world point about a centre, seen from above.
double planAngleOf(const ge::Point3d& center, const ge::Point3d& p) {
    return ge::normalizeAngle(std::atan2(p.y - center.y, p.x - center.x));
}

// The entities of a normal near +z or -z rewritten in the plane of +z through their world points. `up` is true
// when the normal leans to +z.
FaceUp flattenArc(Arc& arc, bool up) {
    const bool whole = arc.startAngle() == arc.endAngle();
    const ge::Point3d c = arc.center(), a = arc.startPoint(), b = arc.endPoint();
    arc.setNormal(ge::Vector3d::kZAxis());
    const double start = planAngleOf(c, a), end = planAngleOf(c, b);
    // Counter-clockwise about a normal leaning to -z is clockwise seen from above: the plan arc runs from the end.
    arc.setStartAngle(whole || up ? start : end);
    arc.setEndAngle(whole ? start : up ? end : start);
    if (!up) arc.setThickness(-arc.thickness());
    return FaceUp::Turned;
}

FaceUp flattenLwPolyline(LwPolyline& polyline, bool up) {
    const ge::Vector3d n = polyline.normal();
    const double elevation = polyline.elevation();
    double height = elevation;
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        const LwPolyline::Vertex v = polyline.vertices()[i];
        const ge::Point3d world = detail::planeToWorld(n, ge::Point3d{v.point.x, v.point.y, elevation});
        if (i == 0) height = world.z;
        polyline.setPointAt(i, world.to2d());
        if (!up) polyline.setBulgeAt(i, -v.bulge);
    }
    polyline.setNormal(ge::Vector3d::kZAxis());
    polyline.setElevation(height);
    if (!up) polyline.setThickness(-polyline.thickness());
    return FaceUp::Turned;
}

FaceUp flattenPolyline2d(PolylineWithVertices& polyline, bool up) {
    auto vertices = openVerticesForWrite(polyline);
    if (!vertices) return FaceUp::Failed;
    const ge::Vector3d n = polyline.normal();
    const double elevation = polyline.elevation();
    double height = elevation;
    bool first = true;
    for (ObjectPtr<PolylineVertex>& v : *vertices) {
        const ge::Point3d p = v->position();
        const ge::Point3d world = detail::planeToWorld(n, ge::Point3d{p.x, p.y, elevation});
        if (first) height = world.z, first = false;
        v->setPosition(ge::Point3d{world.x, world.y, p.z});
        if (!up) v->setBulge(-v->bulge());
    }
    polyline.setNormal(ge::Vector3d::kZAxis());
    polyline.setElevation(height);
    return FaceUp::Turned;
}

FaceUp flattenEllipse(Ellipse& ellipse) {
    const std::unique_ptr<Ellipse> shadow = planShadow(ellipse);
    if (!shadow) return FaceUp::Failed;
    if (ellipse.set(shadow->center(), ge::Vector3d::kZAxis(), shadow->majorAxis(), shadow->radiusRatio(),
                    shadow->startParam(), shadow->endParam()) != Status::Ok)
        return FaceUp::Failed;
    return FaceUp::Turned;
}

// Rewrites an entity whose normal is near the z axis (not on it) in the plane of +z.
FaceUp flatten(Entity& entity, const ge::Vector3d& normal) {
    const bool up = normal.z > 0.0;
    if (auto* line = objectCast<Line*>(&entity)) {
        if (!up) line->setThickness(-line->thickness());
        line->setNormal(ge::Vector3d::kZAxis());
        return FaceUp::Turned;
    }
    if (auto* circle = objectCast<Circle*>(&entity)) {
        if (!up) circle->setThickness(-circle->thickness());
        circle->setNormal(ge::Vector3d::kZAxis());
        return FaceUp::Turned;
    }
    if (auto* arc = objectCast<Arc*>(&entity)) return flattenArc(*arc, up);
    if (auto* lw = objectCast<LwPolyline*>(&entity)) return flattenLwPolyline(*lw, up);
    if (auto* p2 = objectCast<Polyline2d*>(&entity)) return flattenPolyline2d(*p2, up);
    if (auto* ellipse = objectCast<Ellipse*>(&entity)) return flattenEllipse(*ellipse);
    return FaceUp::AlreadyUp;
}

// A flat curve as its centre, two conjugate half-diameters (the point at parameter t is centre + a cos t +
// b sin t) and the parameters it runs over.
struct Conjugates {
    ge::Point3d center;
    ge::Vector3d a, b;
    double t0 = 0.0, t1 = 0.0;
    bool whole = false;
};

std::optional<Conjugates> conjugatesOf(const Entity& entity) {
    Conjugates c;
    if (const auto* circle = objectCast<const Circle*>(&entity)) {
        const ge::Matrix3d plane = ge::Matrix3d::planeToWorld(circle->normal());
        c.center = circle->center();
        c.a = plane * ge::Vector3d::kXAxis() * circle->radius();
        c.b = plane * ge::Vector3d::kYAxis() * circle->radius();
        c.whole = true;
        return c;
    }
    if (const auto* arc = objectCast<const Arc*>(&entity)) {
        const ge::Matrix3d plane = ge::Matrix3d::planeToWorld(arc->normal());
        c.center = arc->center();
        c.a = plane * ge::Vector3d::kXAxis() * arc->radius();
        c.b = plane * ge::Vector3d::kYAxis() * arc->radius();
        c.whole = arc->startAngle() == arc->endAngle();
        c.t0 = arc->startAngle();
        c.t1 = arc->endAngle();
        if (c.t1 <= c.t0) c.t1 += 2.0 * ge::kPi;
        return c;
    }
    if (const auto* ellipse = objectCast<const Ellipse*>(&entity)) {
        c.center = ellipse->center();
        c.a = ellipse->majorAxis();
        c.b = ellipse->minorAxis();
        c.whole = ellipse->isClosed();
        c.t0 = ellipse->startParam();
        c.t1 = ellipse->endParam();
        return c;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Ellipse> planShadow(const Entity& entity) {
    const std::optional<Conjugates> c = conjugatesOf(entity);
    if (!c) return nullptr;
    // The shadow is centre + a' cos t + b' sin t with a', b' the plan parts of a and b: an ellipse whose axes lie
    // where |a' cos t + b' sin t| is largest and smallest, a quarter turn of t apart.
    const double ax = c->a.x, ay = c->a.y, bx = c->b.x, by = c->b.y;
    const double aa = ax * ax + ay * ay, bb = bx * bx + by * by, ab = ax * bx + ay * by;
    const double tau = 0.5 * std::atan2(2.0 * ab, aa - bb);
    const double ct = std::cos(tau), st = std::sin(tau);
    const ge::Vector3d major{ax * ct + bx * st, ay * ct + by * st, 0.0};
    const ge::Vector3d minor{-ax * st + bx * ct, -ay * st + by * ct, 0.0};
    const double majorLength = major.length();
    if (!(majorLength > 0.0) || !std::isfinite(majorLength)) return nullptr;
    const double ratio = std::min(minor.length() / majorLength, 1.0);
    if (!(ratio >= kUprightRatio)) return nullptr;
    // Seen from above the curve runs counter-clockwise when a' turns to b' counter-clockwise; otherwise the plan
    // ellipse runs over the mirrored parameters.
    const bool counterClockwise = ax * by - ay * bx > 0.0;
    double s0 = 0.0, s1 = 2.0 * ge::kPi;
    if (!c->whole) {
        s0 = counterClockwise ? c->t0 - tau : tau - c->t1;
        s1 = s0 + (c->t1 - c->t0);
    }
    auto shadow = std::make_unique<Ellipse>();
    if (shadow->set(c->center, ge::Vector3d::kZAxis(), major, ratio, s0, s1) != Status::Ok) return nullptr;
    return shadow;
}

FaceUp turnFaceUp(Entity& entity) {
    ge::Vector3d normal;
    if (const auto* line = objectCast<const Line*>(&entity)) normal = line->normal();
    else if (const auto* circle = objectCast<const Circle*>(&entity)) normal = circle->normal();
    else if (const auto* arc = objectCast<const Arc*>(&entity)) normal = arc->normal();
    else if (const auto* lw = objectCast<const LwPolyline*>(&entity)) normal = lw->normal();
    else if (const auto* p2 = objectCast<const Polyline2d*>(&entity)) normal = p2->normal();
    else if (const auto* ellipse = objectCast<const Ellipse*>(&entity)) normal = ellipse->normal();
    else return FaceUp::AlreadyUp;

    const int sense = detail::planSense(normal);
    if (sense == 0) return nearPlan(normal) ? flatten(entity, normal) : FaceUp::Tilted;
    if (sense > 0) return FaceUp::AlreadyUp;

    if (auto* line = objectCast<Line*>(&entity)) {
        // The ends are world points already; only the side the thickness extrudes to is in the normal.
        line->setThickness(-line->thickness());
        line->setNormal(ge::Vector3d::kZAxis());
        return FaceUp::Turned;
    }
    if (auto* circle = objectCast<Circle*>(&entity)) {
        circle->setThickness(-circle->thickness());
        circle->setNormal(ge::Vector3d::kZAxis());
        return FaceUp::Turned;
    }
    if (auto* arc = objectCast<Arc*>(&entity)) return turnArc(*arc);
    if (auto* lw = objectCast<LwPolyline*>(&entity)) return turnLwPolyline(*lw);
    if (auto* p2 = objectCast<Polyline2d*>(&entity)) return turnPolyline2d(*p2);
    if (auto* ellipse = objectCast<Ellipse*>(&entity)) return turnEllipse(*ellipse);
    return FaceUp::AlreadyUp;
}

}  // namespace host::db
