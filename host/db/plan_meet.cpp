// Meeting plan pieces: boxes, the points where two pieces meet, and the order of those points along an entity.
#include "host/db/plan_meet.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "host/ge/angle.h"
#include "host/ge/intersect.h"

namespace host::db::detail {

namespace {

// The ends of a piece in the direction it runs along the entity; orderedHits compares the first
// piece's start with the last piece's end to tell whether the entity closes on itself. Any piece
// that is not an arc reads its line's two ends.
ge::Point2d startOf(const PlanPiece& p) { return p.kind == PlanPiece::Kind::Arc ? p.arc.startPoint() : p.line.start; }
ge::Point2d endOf(const PlanPiece& p) { return p.kind == PlanPiece::Kind::Arc ? p.arc.endPoint() : p.line.end; }

// Where on piece i of this entity the point lies, as a key that grows along the entity, and the z there.
PieceHit locate(const PlanPiece& piece, std::size_t i, const ge::Point2d& p) {
    // The key is the piece index plus the fraction along it. For example, a hit a quarter of the
    // way along line piece 3 with z0 = 0 and z1 = 8 gives key 3.25 and z 2. Clamping a segment's
    // fraction keeps the key inside [i, i+1], so a hit a tolerance past an end cannot sort into
    // the next piece; an infinite line's key is left unclamped.
    switch (piece.kind) {
        case PlanPiece::Kind::Point: return {double(i), p, piece.z0};
        case PlanPiece::Kind::Line: {
            double t = piece.line.paramOf(p);
            if (piece.extent == ge::LineExtent::Segment) t = std::clamp(t, 0.0, 1.0);
            return {double(i) + t, p, piece.z0 + (piece.z1 - piece.z0) * t};
        }
        case PlanPiece::Kind::Arc: {
            const ge::CircArc2d& arc = piece.arc;
            const double sweep = arc.sweep();
            // For an offset past the sweep, the nearer end wins. For example, with a sweep of 1.57
            // and an offset of 6.2, 6.2 - 1.57 = 4.63 is more than 2π - 6.2 ≈ 0.08, so the offset
            // becomes 0.
            double offset = arc.offsetFromStart(ge::angleFromTo(arc.center, p));
            // A point a tolerance before the start reads as nearly a full turn; it belongs at the start.
            if (!arc.full && offset > sweep) offset = offset - sweep > ge::kTwoPi - offset ? 0.0 : sweep;
            // A zero sweep would divide by zero, so such an arc puts every hit at its start.
            return {double(i) + (sweep > 0.0 ? offset / sweep : 0.0), p, piece.z0};
        }
    }
    // Reached only for a kind value that the switch does not list; the hit is placed at the start
    // of the piece.
    return {double(i), p, piece.z0};
}

// The points where two pieces meet. Overlapping and parallel pieces give none.
ge::Intersections2d meet(const PlanPiece& a, const PlanPiece& b, const ge::Tolerance& tol) {
    using Kind = PlanPiece::Kind;
    ge::Intersections2d none;
    auto single = [](const ge::Point2d& p) {
        ge::Intersections2d r;
        r.kind = ge::IntersectKind::Points;
        r.count = 1;
        r.points[0] = p;
        return r;
    };
    // A point piece keeps its position in line.start. It meets the other piece only where it lies
    // on it within tol, and then gives that one point.
    if (a.kind == Kind::Point || b.kind == Kind::Point) {
        const PlanPiece& pt = a.kind == Kind::Point ? a : b;
        const PlanPiece& other = a.kind == Kind::Point ? b : a;
        const ge::Point2d p = pt.line.start;
        bool on = false;
        switch (other.kind) {
            case Kind::Point: on = other.line.start.isEqualTo(p, tol); break;
            case Kind::Line: on = ge::isPointOnLine(other.line, p, other.extent, tol); break;
            case Kind::Arc: on = ge::isPointOnArc(other.arc, p, tol); break;
        }
        return on ? single(p) : none;
    }
    if (a.kind == Kind::Line && b.kind == Kind::Line)
        return ge::intersectLines(a.line, b.line, a.extent, b.extent, tol);
    // The line-and-arc test takes the line first, whichever side it came from, together with that
    // line's own extent.
    if (a.kind == Kind::Line) return ge::intersectLineArc(a.line, b.arc, a.extent, tol);
    if (b.kind == Kind::Line) return ge::intersectLineArc(b.line, a.arc, b.extent, tol);
    return ge::intersectArcs(a.arc, b.arc, tol);
}

}  // namespace

// Grows this box to cover o. Once either box is unbounded, the result stays unbounded.
void PieceBox::add(const PieceBox& o) {
    unbounded = unbounded || o.unbounded;
    minX = std::min(minX, o.minX);
    minY = std::min(minY, o.minY);
    maxX = std::max(maxX, o.maxX);
    maxY = std::max(maxY, o.maxY);
}

// An infinite line gets only the unbounded flag, and its coordinates are left as initialised.
// Every other box is widened by tol on each side, so pieces that meet within tolerance have boxes
// that overlap. For example, the segment (0,0)-(2,1) with tol 0.01 gives
// (-0.01,-0.01)-(2.01,1.01).
PieceBox pieceBox(const PlanPiece& piece, double tol) {
    PieceBox b{};
    if (piece.kind == PlanPiece::Kind::Line && piece.extent == ge::LineExtent::Infinite) {
        b.unbounded = true;
        return b;
    }
    ge::Point2d lo, hi;
    if (piece.kind == PlanPiece::Kind::Arc) {
        std::tie(lo, hi) = piece.arc.bounds();
    } else {
        lo = {std::min(piece.line.start.x, piece.line.end.x), std::min(piece.line.start.y, piece.line.end.y)};
        hi = {std::max(piece.line.start.x, piece.line.end.x), std::max(piece.line.start.y, piece.line.end.y)};
    }
    return {lo.x - tol, lo.y - tol, hi.x + tol, hi.y + tol};
}

// Hits are keyed along a, the piece of this entity, and never along b. The rank is the hit's place
// in the result of meet, and it keeps the sort in orderedHits stable when two keys are equal.
void meetPieces(const PlanPiece& a, std::size_t i, const PlanPiece& b, std::size_t j, const ge::Tolerance& tol,
                std::vector<PieceHit>& hits) {
    const ge::Intersections2d r = meet(a, b, tol);
    for (int k = 0; k < r.count; ++k) {
        PieceHit h = locate(a, i, r.points[k]);
        h.mine = i;
        h.theirs = j;
        h.rank = k;
        hits.push_back(h);
    }
}

// Sorts the hits along the entity, keeps only the first of each run of consecutive hits at the
// same point, and returns them as 3D points with the z that locate found. The pointers in kept
// refer into hits, which is not changed after the sort.
std::vector<ge::Point3d> orderedHits(const std::vector<PlanPiece>& mine, std::vector<PieceHit>& hits,
                                     const ge::Tolerance& tol) {
    std::sort(hits.begin(), hits.end(), [](const PieceHit& a, const PieceHit& b) {
        return std::tie(a.key, a.mine, a.theirs, a.rank) < std::tie(b.key, b.mine, b.theirs, b.rank);
    });
    // Kept from one call to the next (the lead tests ask millions in a row).
    thread_local std::vector<const PieceHit*> kept;
    // The pointers left from the previous call refer to another vector, so they must go before any
    // are added.
    kept.clear();
    for (const PieceHit& h : hits)
        if (kept.empty() || !ge::samePoint(kept.back()->point, h.point, tol)) kept.push_back(&h);
    // A loop closes when the first piece starts where the last piece ends. Its seam point can then
    // be found at both key 0 and the final key, so the duplicate at the end is dropped. A single
    // hit is never removed.
    const bool loop = !mine.empty() && mine.front().kind != PlanPiece::Kind::Point &&
                      ge::samePoint(startOf(mine.front()), endOf(mine.back()), tol);
    if (loop && kept.size() > 1 && ge::samePoint(kept.back()->point, kept.front()->point, tol)) kept.pop_back();

    std::vector<ge::Point3d> out;
    out.reserve(kept.size());
    for (const PieceHit* h : kept) out.push_back({h->point.x, h->point.y, h->z});
    return out;
}

}  // namespace host::db::detail
