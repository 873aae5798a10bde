// Entity constructors appending to model space, and ellipses approximated by arcs through three points.
#include "cadlib/entity_creation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cadlib/line_intersections.h"
#include "host/db/tables.h"
#include "host/ed/display.h"
#include "host/ge/angle.h"

namespace {

using host::db::ObjectId;
using host::ge::Point3d;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPieceParameter = 18.0 * kPi / 180.0;  // one arc per 18 degrees of the parameter
constexpr int kWholeEllipsePieces = 20;
constexpr double kPieceTolerance = 4e-5;  // an arc's largest gap from the ellipse, in parts of its major semi-axis
constexpr int kMaxPieceHalvings = 8;

struct EllipseShape {
    Point3d centre;
    double axisAngle;
    double a;
    double b;

    Point3d at(double t) const {
        const double ca = std::cos(axisAngle), sa = std::sin(axisAngle);
        const double across = axisAngle + kPi / 2;
        return Point3d(centre.x + a * std::cos(t) * ca + b * std::sin(t) * std::cos(across),
                       centre.y + a * std::cos(t) * sa + b * std::sin(t) * std::sin(across), centre.z);
    }

    // The parameter of the ellipse point in the direction `polar` from the axis.
    double parameterOfPolarAngle(double polar) const {
        const double c = std::cos(polar), s = std::sin(polar);
        const double r = a * b / std::sqrt(b * b * c * c + a * a * s * s);
        const double u = r * c / a;
        double t = u >= 1.0 ? 0.0 : (u <= -1.0 ? kPi : std::acos(u));
        if (r * s < 0.0) t = kTwoPi - t;
        return t;
    }
};

// The arc through p1, p2 and p3 in `space` (the working drawing's model space when null); nothing when the centre
// cannot be found.
void addArcThroughThreePoints(const Point3d& p1, const Point3d& p2, const Point3d& p3, double z, ObjectId space) {
    const Point3d m12((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0.0);
    const Point3d m23((p2.x + p3.x) / 2, (p2.y + p3.y) / 2, 0.0);
    const double a1 = host::ge::normalizeAngle(std::atan2(p2.y - p1.y, p2.x - p1.x) + kPi / 2);
    const double a2 = host::ge::normalizeAngle(std::atan2(p3.y - p2.y, p3.x - p2.x) + kPi / 2);
    Point3d centre;
    if (IntersectLinesByAngle(m12, a1, m23, a2, centre) != kLinesCross) return;
    centre.z = z;
    const double radius = std::hypot(p1.x - centre.x, p1.y - centre.y);
    if (!(radius > 0.0) || !std::isfinite(radius)) return;
    const double start = std::atan2(p1.y - centre.y, p1.x - centre.x);
    const double end = std::atan2(p3.y - centre.y, p3.x - centre.x);
    ObjectId id;
    if (space.isNull()) {
        AddArc(id, centre, radius, start, end);
        return;
    }
    host::db::ObjectPtr<host::db::BlockTableRecord> block(space, host::db::OpenMode::Write);
    if (block) block->appendEntity(std::make_unique<host::db::Arc>(centre, radius, start, end), &id);
}

// How far the arc through the ends and the middle of the parameter span [t0, t1] strays from the ellipse: the
// largest gap at the quarter points (0 when the three points are collinear: no arc is drawn there).
double pieceDeviation(const EllipseShape& e, double t0, double t1) {
    const Point3d p1 = e.at(t0), p2 = e.at((t0 + t1) / 2), p3 = e.at(t1);
    const double bx = p2.x - p1.x, by = p2.y - p1.y, cx = p3.x - p1.x, cy = p3.y - p1.y;
    const double d = 2.0 * (bx * cy - by * cx);
    if (std::abs(d) <= 1e-300) return 0.0;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    const double radius = std::hypot(ux, uy);
    double worst = 0.0;
    for (const double f : {0.25, 0.75}) {
        const Point3d q = e.at(t0 + (t1 - t0) * f);
        worst = std::max(worst, std::abs(std::hypot(q.x - p1.x - ux, q.y - p1.y - uy) - radius));
    }
    return std::isfinite(worst) ? worst : 0.0;
}

// One piece of the parameter span as an arc, halved until the arc keeps within kPieceTolerance of the ellipse's
// size: an 18-degree arc of a long flat ellipse strays from it by a large part of a millimetre, and that is cut.
void addPiece(const EllipseShape& e, double t0, double t1, ObjectId space, int depth = 0) {
    if (depth < kMaxPieceHalvings && pieceDeviation(e, t0, t1) > kPieceTolerance * std::max(e.a, e.b)) {
        const double middle = (t0 + t1) / 2;
        addPiece(e, t0, middle, space, depth + 1);
        addPiece(e, middle, t1, space, depth + 1);
        return;
    }
    addArcThroughThreePoints(e.at(t0), e.at((t0 + t1) / 2), e.at(t1), e.centre.z, space);
}

}  // namespace

ObjectId& AppendToModelSpace(ObjectId& id, std::unique_ptr<host::db::Entity> entity, host::db::Database* database) {
    id = ObjectId();
    host::db::Database* db = database ? database : host::db::workingDatabase();
    if (!db) return id;
    host::db::ObjectPtr<host::db::BlockTableRecord> space(db->modelSpaceId(), host::db::OpenMode::Write);
    if (!space) return id;
    ObjectId appended;
    if (space->appendEntity(std::move(entity), &appended) == host::db::Status::Ok) id = appended;
    return id;
}

ObjectId& AddLine(ObjectId& id, const Point3d& start, const Point3d& end, host::db::Database* database) {
    return AppendToModelSpace(id, std::make_unique<host::db::Line>(start, end), database);
}

ObjectId& AddCircle(ObjectId& id, const Point3d& centre, double radius, host::db::Database* database) {
    return AppendToModelSpace(id, std::make_unique<host::db::Circle>(centre, radius), database);
}

ArcByPoints MeasureArcByPoints(const Point3d& centre, const Point3d& start, const Point3d& end) {
    // The host's arc normalises its angles the same way, and a normalised angle normalises to itself: the arc
    // made from these keeps them bit for bit.
    return {std::hypot(start.x - centre.x, start.y - centre.y),
            host::ge::normalizeAngle(std::atan2(start.y - centre.y, start.x - centre.x)),
            host::ge::normalizeAngle(std::atan2(end.y - centre.y, end.x - centre.x))};
}

ObjectId& AddArcByPoints(ObjectId& id, const Point3d& centre, const Point3d& start, const Point3d& end,
                         ArcByPoints* made, host::db::Database* database) {
    const ArcByPoints arc = MeasureArcByPoints(centre, start, end);
    if (made != nullptr) *made = arc;
    return AddArc(id, centre, arc.radius, arc.startAngle, arc.endAngle, database);
}

ObjectId& AddArcByPoints(ObjectId& id, const Point3d& centre, const Point3d& start, const Point3d& end,
                         host::db::Database* database) {
    return AddArcByPoints(id, centre, start, end, nullptr, database);
}

ObjectId& AddArc(ObjectId& id, const Point3d& centre, double radius, double startAngle, double endAngle,
                 host::db::Database* database) {
    return AppendToModelSpace(id, std::make_unique<host::db::Arc>(centre, radius, startAngle, endAngle), database);
}

ObjectId& AddEllipse(ObjectId& id, const Point3d& centre, const host::ge::Vector3d& unitNormal,
                     const host::ge::Vector3d& majorAxis, double radiusRatio, double startAngle, double endAngle,
                     host::db::Database* database) {
    auto ellipse = std::make_unique<host::db::Ellipse>();
    if (ellipse->set(centre, unitNormal, majorAxis, radiusRatio, startAngle, endAngle) != host::db::Status::Ok) {
        id = ObjectId();
        return id;
    }
    return AppendToModelSpace(id, std::move(ellipse), database);
}

ObjectId AddCrossedRectangle(const Point3d& corner1, const Point3d& corner2, host::db::Database* database) {
    const double x1 = corner1.x, y1 = corner1.y, x2 = corner2.x, y2 = corner2.y;
    const Point3d pieces[6][2] = {
        {{x1, y2, 0}, {x1, y1, 0}}, {{x1, y1, 0}, {x2, y1, 0}}, {{x2, y1, 0}, {x2, y2, 0}},
        {{x2, y2, 0}, {x1, y2, 0}}, {{x1, y2, 0}, {x2, y1, 0}}, {{x1, y1, 0}, {x2, y2, 0}},
    };
    ObjectId id;
    for (const auto& piece : pieces) AddLine(id, piece[0], piece[1], database);
    return id;
}

int AddEllipseArcAsArcs(const Point3d& centre, double axisAngle, double a, double b, double startAngle,
                        double endAngle, ObjectId space) {
    const EllipseShape e{centre, axisAngle, a, b};
    const double t0 = e.parameterOfPolarAngle(startAngle);
    double t1 = e.parameterOfPolarAngle(endAngle);
    if (t0 > t1) t1 += kTwoPi;
    double from = t0;
    while (from < t1) {
        double next = (std::floor(from / kPieceParameter + 1e-9) + 1.0) * kPieceParameter;
        if (next - from < 1e-12) next += kPieceParameter;
        const double to = std::min(next, t1);
        addPiece(e, from, to, space);
        from = to;
    }
    return 0;
}

int AddEllipseAsArcs(const Point3d& centre, double axisAngle, double a, double b, ObjectId space) {
    const EllipseShape e{centre, axisAngle, a, b};
    for (int k = 0; k < kWholeEllipsePieces; ++k) {
        addPiece(e, k * kPieceParameter, (k + 1) * kPieceParameter, space);
    }
    return 0;
}

int Replace3dPolyline(host::db::Polyline3d& polyline, ObjectId& id) {
    auto flat = std::make_unique<host::db::LwPolyline>();
    unsigned index = 0;
    for (const ObjectId vertexId : polyline.vertexIds()) {
        host::db::ObjectPtr<host::db::PolylineVertex> vertex(vertexId, host::db::OpenMode::Read);
        if (!vertex) return 0;
        const Point3d p = vertex->position();
        flat->addVertexAt(index++, host::ge::Point2d(p.x, p.y), 0.0, -1.0, -1.0);
    }
    if (polyline.isClosed()) flat->setClosed(true);
    flat->setLayer(polyline.layerId());
    flat->setLinetype(polyline.linetypeId());
    flat->setColorIndex(polyline.colorIndex());
    flat->setLinetypeScale(polyline.linetypeScale());
    polyline.erase();
    host::ed::redrawEntity(polyline.objectId(), host::ed::RedrawMode::Undraw);
    AppendToModelSpace(id, std::move(flat), polyline.database());
    return 0;
}
