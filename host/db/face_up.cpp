// Turning entities drawn with the normal -z face up, keeping their world geometry.
#include "host/db/face_up.h"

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

FaceUp turnPolyline2d(PolylineWithVertices& polyline) {
    // Open every vertex first, so that one that cannot be opened leaves the whole polyline as it was.
    std::vector<ObjectPtr<PolylineVertex>> vertices;
    for (ObjectId id : polyline.vertexIds()) {
        if (id.isErased()) continue;
        ObjectPtr<PolylineVertex> v(id, OpenMode::Write);
        if (!v) return FaceUp::Failed;
        vertices.push_back(std::move(v));
    }
    for (ObjectPtr<PolylineVertex>& v : vertices) {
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

}  // namespace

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
    if (sense == 0) return FaceUp::Tilted;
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
