// Repairs of lightweight polylines: closing nearly closed ones, removing short arcs, straightening flat arcs and
// smoothing nearly straight runs.
#include "laser/contours/segment_correction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cadlib/angles.h"
#include "cadlib/line_intersections.h"
#include "cadlib/messages.h"
#include "cadlib/numbers.h"
#include "cadlib/polyline_contour.h"
#include "host/ge/curve.h"
#include "host/ge/intersect.h"
#include "laser/settings/laser_settings.h"

using host::db::LwPolyline;
using host::db::Status;
using host::ge::Point2d;
using host::ge::Point3d;

namespace {

// Each report starts a line of its own: what was printed before it (the host's "segments added" line of the join)
// ends without a line break.
const TwoLanguageText kBigRadius = {
    "\n\r>> Big Radius=%.1f Start=%.3f,%.3f End=%.3f,%.3f Center=%.3f,%.3f",
    "\n\r>> Большой радиус=%.1f Начало=%.3f,%.3f Конец=%.3f,%.3f Центр=%.3f,%.3f",
};

Point3d VertexPoint(const LwPolyline& polyline, unsigned i) {
    Point2d p;
    polyline.getPointAt(i, p);
    return Point3d(p.x, p.y, 0.0);
}

double BulgeAt(const LwPolyline& polyline, unsigned i) {
    double bulge = 0.0;
    polyline.getBulgeAt(i, bulge);
    return bulge;
}

// The angle of the direction from p to q, in [0, 2*pi).
double AngleOf(const Point3d& p, const Point3d& q) { return (q - p).to2d().angle(); }

double Distance(const Point3d& p, const Point3d& q) { return Distance2d(p.x, p.y, q.x, q.y); }

// Closes an open polyline whose ends lie within the joining distance of each other, moving the last vertex
// onto the first. A polyline of one arc is left open: moved so, the arc would begin and end at one point and
// nothing of it would be cut (its piece is read as the circle it nearly is).
void CloseNearlyClosed(LwPolyline& polyline) {
    const unsigned n = polyline.numVerts();
    if (polyline.isClosed() || n < 2) return;
    if (n == 2 && BulgeAt(polyline, 0) != 0.0) return;
    const double dist = LaserSettings().AutoConnectDist;
    Point2d first, last;
    polyline.getPointAt(0, first);
    polyline.getPointAt(n - 1, last);
    if (std::fabs(first.x - last.x) <= dist && std::fabs(first.y - last.y) <= dist) {
        polyline.setPointAt(n - 1, first);
        polyline.setClosed(true);
    }
}

// Whether vertex k of a straight run from p (direction `direction`, length `length`) may be dropped.
bool RunVertexAcceptable(const LwPolyline& polyline, const Point3d& p, double direction, double length, unsigned k,
                         double minSize, double maxDeviation) {
    const Point3d vk = VertexPoint(polyline, k);
    Point3d foot;
    double deviation = 0.0;
    if (IntersectLinesByAngle(p, direction, vk, direction + cadlib::kHalfPi, foot) == kLinesCross) {
        deviation = Distance(vk, foot);
    }
    double a2 = AngleOf(p, vk) - direction;
    NormalizeAngle(a2);
    double a1 = AngleOf(VertexPoint(polyline, k - 1), vk) - direction;
    NormalizeAngle(a1);
    if (length < minSize && a1 < kSmoothTurnLimit) return true;
    return deviation <= maxDeviation && a2 < kSmoothTurnLimit && a1 < kSmoothTurnLimit;
}

// A segment of the polyline as it would run from vertex `from` to vertex `to` with `bulge`: a line, or an arc;
// nothing when its ends coincide.
struct Piece {
    bool arc = false;
    host::ge::LineSeg2d line;
    host::ge::CircArc2d circ;
    bool valid = false;
};

Piece PieceBetween(const LwPolyline& polyline, unsigned from, unsigned to, double bulge) {
    Piece piece;
    Point2d a, b;
    polyline.getPointAt(from, a);
    polyline.getPointAt(to, b);
    if (a.distanceTo(b) <= host::ge::globalTolerance().equalPoint) return piece;
    if (bulge == 0.0) {
        piece.line = {a, b};
        piece.valid = true;
        return piece;
    }
    if (const auto arc = host::ge::CircArc2d::fromBulge(a, b, bulge)) {
        piece.arc = true;
        piece.circ = *arc;
        piece.valid = true;
    }
    return piece;
}

host::ge::Intersections2d Meet(const Piece& p, const Piece& q) {
    if (!p.arc && !q.arc) return host::ge::intersectLines(p.line, q.line);
    if (!p.arc) return host::ge::intersectLineArc(p.line, q.circ);
    if (!q.arc) return host::ge::intersectLineArc(q.line, p.circ);
    return host::ge::intersectArcs(p.circ, q.circ);
}

// Whether the short arc of segment i starts an open polyline: its first vertex is an end that meets the next
// piece of the contour, and must stay where it is.
bool StartsOpenPolyline(const LwPolyline& polyline, unsigned i) { return i == 0 && !polyline.isClosed(); }

// Whether removing the short arc of segment i makes the polyline cross itself: the segment before it then runs
// on to vertex i + 1 with its own bulge (at the start of an open polyline, the segment after it runs back from
// vertex 0 with its own), and where the outline doubles back on itself within a few hundredths (a spike an
// exporter left) that longer arc crosses the way back. The contours would then be refused for lines that cross
// although the drawing has none. Meeting points within a ten-thousandth of an end (where the neighbours join it)
// do not count.
bool RemovalMakesACrossing(const LwPolyline& polyline, unsigned i) {
    const unsigned n = polyline.numVerts();
    const bool closed = polyline.isClosed();
    if (n < 4 || (i + 1 >= n && !closed)) return false;
    const bool atStart = StartsOpenPolyline(polyline, i);
    const unsigned before = atStart ? 0 : i == 0 ? n - 1 : i - 1;
    const unsigned after = atStart ? 2 : (i + 1) % n;
    const Piece changed = PieceBetween(polyline, before, after, BulgeAt(polyline, atStart ? 1 : before));
    if (!changed.valid) return false;
    Point2d ends[2];
    polyline.getPointAt(before, ends[0]);
    polyline.getPointAt(after, ends[1]);
    constexpr double kAtAnEnd = 1e-4;
    const unsigned segments = closed ? n : n - 1;
    for (unsigned k = 0; k < segments; ++k) {
        if (k == before || k == i || (atStart && k == 1)) continue;
        const unsigned next = (k + 1) % n;
        const Piece other = PieceBetween(polyline, k, next, BulgeAt(polyline, k));
        if (!other.valid) continue;
        const host::ge::Intersections2d met = Meet(changed, other);
        if (met.kind == host::ge::IntersectKind::Overlap) return true;
        Point2d otherEnds[2];
        polyline.getPointAt(k, otherEnds[0]);
        polyline.getPointAt(next, otherEnds[1]);
        for (int m = 0; m < met.count; ++m) {
            const Point2d& p = met.points[static_cast<std::size_t>(m)];
            bool atAnEnd = false;
            for (const Point2d& e : {ends[0], ends[1], otherEnds[0], otherEnds[1]}) {
                if (p.distanceTo(e) <= kAtAnEnd) atAnEnd = true;
            }
            if (!atAnEnd) return true;
        }
    }
    return false;
}

// Removes the short arc of segment i: the segment before it runs on to the arc's end. At the start of an open
// polyline the segment after it runs back to the arc's start instead, so that the polyline still begins where the
// next piece of its contour ends; an open polyline of that one arc becomes its chord. Answers whether a vertex went.
bool RemoveShortArc(LwPolyline& polyline, unsigned i) {
    if (!StartsOpenPolyline(polyline, i)) {
        polyline.removeVertexAt(i);
        return true;
    }
    if (polyline.numVerts() <= 2) {
        polyline.setBulgeAt(0, 0.0);
        return false;
    }
    polyline.setBulgeAt(0, BulgeAt(polyline, 1));
    polyline.removeVertexAt(1);
    return true;
}

}  // namespace

namespace {

// A closed polyline whose area the correction shrinks to this share of the drawn one or less has collapsed.
constexpr double kCollapsedAreaShare = 1e-3;

// The closed polylines collapsed since they were last taken.
std::vector<CollapsedContour> collapsed;

// Step 2 and 3 of CorrectPolylineSegments.
void RemoveShortArcs(LwPolyline& polyline, double minSize, double minHeight, int printFlag);

}  // namespace

void CorrectPolylineSegments(LwPolyline& polyline, std::uint8_t status, double minSize, double minHeight,
                             int printFlag) {
    CloseNearlyClosed(polyline);
    if (status == 0) return;
    // A closed contour made only of short arcs (a hole finer than the smallest segment) loses them all: it is
    // left without length, and is told.
    const bool closed = polyline.isClosed();
    const double drawnArea = closed ? polyline.area() : 0.0;
    Point3d boxMin, boxMax;
    if (closed) GetPolylineExtents(polyline, boxMin.x, boxMin.y, boxMax.x, boxMax.y);
    const Point3d first = polyline.numVerts() > 0 ? VertexPoint(polyline, 0) : Point3d();
    RemoveShortArcs(polyline, minSize, minHeight, printFlag);
    if (drawnArea > 0.0 && !(polyline.area() > drawnArea * kCollapsedAreaShare)) {
        collapsed.push_back({first, std::max(boxMax.x - boxMin.x, boxMax.y - boxMin.y)});
    }
}

std::vector<CollapsedContour> TakeCollapsedContours() {
    std::vector<CollapsedContour> taken;
    taken.swap(collapsed);
    return taken;
}

namespace {

void RemoveShortArcs(LwPolyline& polyline, double minSize, double minHeight, int printFlag) {
    unsigned n = polyline.numVerts();
    double removed = 0.0;  // length of the run of short arcs removed so far
    unsigned i = 0;
    while (i < n) {
        const double bulge = BulgeAt(polyline, i);
        host::ge::CircArc2d arc;
        // A straight segment, the bulge of an open polyline's last vertex (which starts no segment) and an arc
        // whose ends coincide are passed over.
        if (bulge == 0.0 || polyline.getArcSegAt(i, arc) != Status::Ok) {
            ++i;
            continue;
        }
        const Point2d start = arc.startPoint(), end = arc.endPoint();
        const double r = arc.radius;
        const double length = arc.sweep() * r;
        const double height = std::fabs(bulge) * arc.center.distanceTo(start) / 2.0;
        if (removed <= 0.0) {
            if (length < minSize && RemovalMakesACrossing(polyline, i)) {
                ++i;  // the short arc stays: the polyline would cross itself without it
            } else if (length < minSize) {
                if (!RemoveShortArc(polyline, i)) {
                    ++i;  // an open polyline of one short arc, now straight: its ends stay
                    continue;
                }
                --n;
                if (i >= n) break;
                removed += length;
            } else if (height <= minHeight) {
                polyline.setBulgeAt(i, 0.0);
                ++i;
            } else {
                if (r > kBigArcRadius && printFlag != kCorrectionSilent) {
                    PrintLocalized(kBigRadius, r, start.x, start.y, end.x, end.y, arc.center.x, arc.center.y);
                }
                ++i;
            }
        } else if (length + removed <= minSize && !RemovalMakesACrossing(polyline, i) &&
                   RemoveShortArc(polyline, i)) {
            --n;
            removed += length;
        } else {
            removed = 0.0;
            ++i;
        }
    }
}

}  // namespace

void SmoothPolyline(LwPolyline& polyline, std::uint8_t enable, double minSize, double maxDeviation) {
    if (enable == 0) return;
    unsigned n = polyline.numVerts();

    // Flat arcs become straight.
    for (unsigned i = 0; i < n; ++i) {
        const double bulge = BulgeAt(polyline, i);
        if (bulge == 0.0) continue;
        const double chord = Distance(VertexPoint(polyline, i), VertexPoint(polyline, i + 1 < n ? i + 1 : 0));
        if (chord <= minSize || std::fabs(bulge * chord / 2.0) <= maxDeviation) polyline.setBulgeAt(i, 0.0);
    }

    // Nearly straight runs lose their inner vertices.
    for (unsigned i = 0; i < n; ++i) {
        // A run is made of straight segments only: its first inner vertex must not start an arc either, or the
        // arc would be replaced by the straight line from i (candidates further on are checked as they come).
        if (BulgeAt(polyline, i) != 0.0 || i + 1 >= n || BulgeAt(polyline, i + 1) != 0.0) continue;
        const Point3d p = VertexPoint(polyline, i);
        unsigned accepted = 0;
        for (unsigned j = i + 2; j < n; ++j) {
            if (BulgeAt(polyline, j) != 0.0) break;
            const Point3d q = VertexPoint(polyline, j);
            const double direction = AngleOf(p, q);
            const double length = Distance(p, q);
            bool all = true;
            for (unsigned k = i + 1; k < j && all; ++k) {
                all = RunVertexAcceptable(polyline, p, direction, length, k, minSize, maxDeviation);
            }
            if (!all) break;
            accepted = j;
        }
        if (accepted == 0) continue;
        for (unsigned k = i + 1; k < accepted; ++k) polyline.removeVertexAt(i + 1);
        n -= accepted - i - 1;
    }
}
