// Turning lines, arcs and splines into lightweight polylines, and joining polylines into chains.
#include "host/ed/commands/polyline_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/ed/commands/entity_properties.h"
#include "host/ed/commands/poly_path.h"
#include "host/ge/angle.h"
#include "host/ge/cell_runs.h"

namespace host::ed {

namespace {

using db::ObjectId;
using db::OpenMode;
using db::Status;


// ---- conversion

std::optional<PolyPath> linePath(const db::Line& line) {
    const double tol = ge::globalTolerance().equalPoint;
    if (std::abs(line.start().z - line.end().z) > tol) return std::nullopt;
    PolyPath path;
    path.elevation = line.start().z;
    path.vertices = {{line.start().to2d()}, {line.end().to2d()}};
    return path;
}

std::optional<PolyPath> arcPath(const db::Arc& arc) {
    PolyPath path;
    path.normal = arc.normal();
    const ge::Point2d center = planePoint(path, arc.center());
    path.elevation = (*ge::Matrix3d::planeToWorld(path.normal).inverse() * arc.center()).z;
    const double sweep = ge::ccwSweep(arc.startAngle(), arc.endAngle());
    const ge::Point2d start = ge::polarPoint(center, arc.startAngle(), arc.radius());
    if (sweep == 0.0) {  // equal angles draw the whole circle: two half circles
        path.vertices = {{start, 1.0}, {ge::polarPoint(center, arc.startAngle() + ge::kPi, arc.radius()), 1.0}};
        path.closed = true;
        return path;
    }
    path.vertices = {{start, std::tan(sweep / 4.0)}, {ge::polarPoint(center, arc.endAngle(), arc.radius())}};
    return path;
}

// Whether the points lie in one plane square to `normal`, within a billionth of their spread (and never less than
// the global point tolerance). A spline keeps the normal it was written with even when its points leave that
// plane (a non-planar curve whose writer set group 210 anyway): flattened along that normal it was drawn as seen
// along it, another curve than the one seen from above; such a spline is flattened in plan instead.
bool liesInPlane(const std::vector<ge::Point3d>& points, const ge::Vector3d& normal) {
    double low = INFINITY, high = -INFINITY, spread = 0.0;
    for (const ge::Point3d& p : points) {
        const double height = (p - points.front()).dot(normal);
        low = std::min(low, height);
        high = std::max(high, height);
        spread = std::max(spread, p.distanceTo(points.front()));
    }
    return high - low <= std::max(1e-9 * spread, ge::globalTolerance().equalPoint);
}

// The spacing below which a sample of a curve adds nothing to its shape: a fiftieth of the middle spacing of its
// samples, and never less than the global point tolerance.
double shortestKeptSpacing(const std::vector<ge::Point2d>& samples) {
    std::vector<double> spacings;
    for (std::size_t i = 1; i < samples.size(); ++i) spacings.push_back(samples[i - 1].distanceTo(samples[i]));
    if (spacings.empty()) return ge::globalTolerance().equalPoint;
    std::nth_element(spacings.begin(), spacings.begin() + spacings.size() / 2, spacings.end());
    return std::max(spacings[spacings.size() / 2] / 50.0, ge::globalTolerance().equalPoint);
}

std::optional<PolyPath> splinePath(const db::Spline& spline, const SplineConversion& conversion) {
    PolyPath path;
    const int samples = splineSamplesPerSpan(conversion);
    std::vector<ge::Point3d> points = spline.tessellate(samples);
    if (points.size() < 2) return std::nullopt;
    if (spline.normal().lengthSqrd() > 0.0 && liesInPlane(points, spline.normal().normal()))
        path.normal = spline.normal().normal();
    path.elevation = (*ge::Matrix3d::planeToWorld(path.normal).inverse() * points.front()).z;
    std::vector<ge::Point2d> flat;
    for (const ge::Point3d& p : points) flat.push_back(planePoint(path, p));
    const double minSpacing = std::max(shortestKeptSpacing(flat), conversion.minSegment);
    // A curve that is closed stays closed: a closed spline, or one whose ends meet. Its last sample is its first.
    const bool closed = flat.size() > 2 && (spline.isClosed() || flat.front().distanceTo(flat.back()) <= minSpacing);
    // The ends of a closed one meet exactly when they are within that spacing; farther apart (a spline marked
    // closed whose ends do not meet), the closing segment bridges them.
    const bool endsMeet = closed && flat.front().distanceTo(flat.back()) <= minSpacing;
    if (endsMeet) flat.back() = flat.front();
    // Samples nearer their predecessor than the spacing kept (at a clamped knot, a repeated control or fit point,
    // a span the curve hardly moves over) would make segments down to a few millionths long, which contour
    // creation's joining distance swallows: closed splines came out of it open, gaps up to 0.09 wide. They are
    // left out, the end kept.
    std::vector<ge::Point2d> kept;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const bool last = i + 1 == flat.size();
        if (!kept.empty() && kept.back().distanceTo(flat[i]) <= minSpacing) {
            if (!last || kept.size() < 2) continue;
            kept.back() = flat[i];  // the end stays where the curve ends
            continue;
        }
        kept.push_back(flat[i]);
    }
    flat = std::move(kept);
    if (flat.size() < 2 || (closed && flat.size() < 4)) return std::nullopt;
    std::size_t i = 0;
    // Arcs through each run of three samples; a straight run (or a last lone pair) stays straight.
    while (i + 1 < flat.size()) {
        if (conversion.arcs && i + 2 < flat.size()) {
            const auto arc = ge::CircArc2d::fromThreePoints(flat[i], flat[i + 1], flat[i + 2]);
            path.vertices.push_back({flat[i], arc ? arc->bulge() : 0.0});
            i += 2;
        } else {
            path.vertices.push_back({flat[i], 0.0});
            i += 1;
        }
    }
    path.vertices.push_back({flat.back()});
    if (closed) {
        if (endsMeet) path.vertices.pop_back();
        path.closed = true;
    }
    return path;
}

// ---- joining

struct Member {
    ObjectId id;
    PolyPath path;
    bool used = false;
};

// The ends of the members on a grid whose cells are a little wider than the reach of a join, so that every end
// that meets a point lies in the point's cell or one of its eight neighbours, whatever the rounding of the
// distance and of the cell numbers. Keeps the join linear in the number of members where a search of all of them
// for every end would be quadratic.
class MemberEndGrid {
public:
    MemberEndGrid(const std::vector<Member>& members, double reach)
        : cell_(std::max(reach, kMinCell) * kCellMargin) {
        ends_.reserve(2 * members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            ends_.add(keyOf(members[i].path.vertices.front().point), i);
            ends_.add(keyOf(members[i].path.vertices.back().point), i);
        }
        ends_.index();
    }
    // The members with an end in the cells around `p`, ascending and each once.
    void near(const ge::Point2d& p, std::vector<std::size_t>& out) const {
        out.clear();
        const std::int64_t cx = cellOf(p.x), cy = cellOf(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                ends_.forEach(ge::cellKey(cx + dx, cy + dy), [&](std::size_t member) { out.push_back(member); });
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    // Cells are at least this wide, so that coordinates stay far from the limits of the cell numbers.
    static constexpr double kMinCell = 1e-6;
    // Cells are this much wider than the reach: two ends that meet are less than a cell apart even when the
    // distance rounds down and the two cell numbers round apart (an end a hair below zero, one a reach above).
    static constexpr double kCellMargin = 1.0 + 1.0 / 1024;
    // Cell numbers are held within this bound (2^40), where a cell number is exact to far better than the
    // margin; far or undefined coordinates share the outermost cells.
    static constexpr double kMaxCellNumber = 1099511627776.0;

    std::int64_t cellOf(double v) const {
        if (!std::isfinite(cell_)) return 0;  // an unbounded reach: one cell holds every end
        const double c = std::floor(v / cell_);
        if (!(c > -kMaxCellNumber)) return static_cast<std::int64_t>(-kMaxCellNumber);
        if (!(c < kMaxCellNumber)) return static_cast<std::int64_t>(kMaxCellNumber);
        return static_cast<std::int64_t>(c);
    }
    std::uint64_t keyOf(const ge::Point2d& p) const { return ge::cellKey(cellOf(p.x), cellOf(p.y)); }

    double cell_;
    // Every end's member under its cell, in one flat run (a list a cell would make a memory block for each of a
    // drawing's ends); two cells that share a key only add candidates, which are tested.
    ge::CellRuns<std::size_t> ends_;
};

bool samePlane(const PolyPath& a, const PolyPath& b) {
    const double tol = ge::globalTolerance().equalPoint;
    return (a.normal - b.normal).length() <= ge::globalTolerance().equalVector * 1e3 &&
           std::abs(a.elevation - b.elevation) <= tol;
}

// Appends `next` (already turned so that its start meets the chain's end) to the chain.
void appendPath(std::vector<PolyVertex>& chain, const std::vector<PolyVertex>& next) {
    if (chain.back().point.isEqualTo(next.front().point)) {
        const ge::Point2d keep = chain.back().point;  // the chain's geometry stays exact
        chain.back() = next.front();
        chain.back().point = keep;
    } else {
        chain.back().bulge = 0.0;  // a straight bridge over the gap
        chain.push_back(next.front());
    }
    chain.insert(chain.end(), next.begin() + 1, next.end());
}

// Prepends `prev` (turned so that its end meets the chain's start) to the chain.
void prependPath(std::vector<PolyVertex>& chain, std::vector<PolyVertex> prev) {
    if (prev.back().point.isEqualTo(chain.front().point)) {
        prev.pop_back();
    } else {
        prev.back().bulge = 0.0;
        prev.back().startWidth = prev.back().endWidth = 0.0;
    }
    chain.insert(chain.begin(), prev.begin(), prev.end());
}

}  // namespace

int splineSamplesPerSpan(const SplineConversion& conversion) {
    return 2 * (std::clamp(conversion.precision, 0, SplineConversion::kMaxPrecision) + 1);
}

Status convertToPolyline(ObjectId entity, const SplineConversion& conversion, ObjectId* polyline) {
    if (entity.isNull()) return Status::NullObjectId;
    db::Database& db = *entity.database();
    const auto* source = db::objectCast<const db::Entity*>(db.peek(entity));
    if (!source) return Status::WrongObjectType;
    if (source->isErased()) return Status::WasErased;
    std::optional<PolyPath> path;
    if (const auto* line = db::objectCast<const db::Line*>(source)) path = linePath(*line);
    else if (const auto* arc = db::objectCast<const db::Arc*>(source)) path = arcPath(*arc);
    else if (const auto* spline = db::objectCast<const db::Spline*>(source)) path = splinePath(*spline, conversion);
    if (!path) return Status::NotApplicable;
    // The source must be free to erase (not on a locked layer) before its polyline is made: found afterwards, the
    // polyline, on the same locked layer, could not be opened to be taken back.
    {
        db::ObjectPtr<db::Entity> old(entity, OpenMode::Write);
        if (!old) return old.status();
    }

    auto pline = std::make_unique<db::LwPolyline>();
    Status s = writePolyPath(*pline, *path);
    if (s != Status::Ok) return s;
    copyDrawingProperties(*pline, *source);
    const db::ResBufList xdata = source->xData();

    ObjectId id;
    {
        db::ObjectPtr<db::BlockTableRecord> space(source->ownerId(), OpenMode::Write);
        if (!space) return space.status();
        s = space->appendEntity(std::move(pline), &id);
        if (s != Status::Ok) return s;
    }
    db::ObjectPtr<db::Entity> added(id, OpenMode::Write);
    if (!xdata.empty() && added) added->setXData(xdata);
    db::ObjectPtr<db::Entity> old(entity, OpenMode::Write);
    s = old ? old->erase() : old.status();
    if (s != Status::Ok) {
        if (added) added->erase();
        return s;
    }
    if (polyline) *polyline = id;
    return Status::Ok;
}

Status joinPolylines(const std::vector<ObjectId>& polylines, double fuzz, JoinResult* result) {
    JoinResult out;
    // A polyline given twice is a member once, at its first place: the later places are found by sorting the
    // places by id (a hash set of a sheet's hundred thousand pieces made a memory block for each).
    std::vector<std::pair<ObjectId, std::size_t>> places;
    places.reserve(polylines.size());
    for (std::size_t i = 0; i < polylines.size(); ++i) places.emplace_back(polylines[i], i);
    std::sort(places.begin(), places.end());
    std::vector<bool> repeated(polylines.size(), false);
    for (std::size_t k = 1; k < places.size(); ++k)
        if (places[k].first == places[k - 1].first) repeated[places[k].second] = true;
    std::vector<Member> members;
    members.reserve(polylines.size());
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        const ObjectId id = polylines[i];
        if (id.isNull() || repeated[i]) continue;
        const auto* pl = db::objectCast<const db::LwPolyline*>(id.database()->peek(id));
        if (!pl || pl->isErased() || pl->isClosed() || pl->numVerts() < 2) continue;
        members.push_back({id, *polyPathOf(*pl)});
    }
    const double reach = std::max(fuzz, ge::globalTolerance().equalPoint);
    const auto meets = [&](const ge::Point2d& a, const ge::Point2d& b) { return a.distanceTo(b) <= reach; };
    const MemberEndGrid grid(members, reach);
    std::vector<std::size_t> candidates;

    for (std::size_t b = 0; b < members.size(); ++b) {
        if (members[b].used) continue;
        Member& base = members[b];
        base.used = true;
        // A member's vertices are read no more once it is used: the chain takes them over rather than a copy.
        std::vector<PolyVertex> chain = std::move(base.path.vertices);
        std::vector<ObjectId> joined;
        // Grow at the end, then at the start: each time the first unused member in input order that meets.
        for (int side = 0; side < 2; ++side) {
            for (bool grew = true; grew;) {
                grew = false;
                const ge::Point2d end = side == 0 ? chain.back().point : chain.front().point;
                // Only members with an end near `end` can meet it; the grid lists them in input order.
                grid.near(end, candidates);
                for (std::size_t k : candidates) {
                    Member& m = members[k];
                    if (m.used || !samePlane(base.path, m.path)) continue;
                    const ge::Point2d mStart = m.path.vertices.front().point, mEnd = m.path.vertices.back().point;
                    const bool forward = side == 0 ? meets(end, mStart) : meets(end, mEnd);
                    const bool backward = side == 0 ? meets(end, mEnd) : meets(end, mStart);
                    if (!forward && !backward) continue;
                    if (forward) {
                        if (side == 0) appendPath(chain, m.path.vertices);
                        else prependPath(chain, std::move(m.path.vertices));
                    } else {
                        PolyPath piece = m.path.reversed();
                        if (side == 0) appendPath(chain, piece.vertices);
                        else prependPath(chain, std::move(piece.vertices));
                    }
                    m.used = grew = true;
                    joined.push_back(m.id);
                    break;
                }
            }
        }
        PolyPath joinedPath;
        joinedPath.closed = base.path.closed;
        joinedPath.elevation = base.path.elevation;
        joinedPath.normal = base.path.normal;
        const bool closes = chain.size() > 2 && meets(chain.front().point, chain.back().point);
        const bool endsCoincide = closes && chain.front().point.isEqualTo(chain.back().point);
        joinedPath.vertices = std::move(chain);
        if (closes) {
            if (endsCoincide) joinedPath.vertices.pop_back();
            else joinedPath.vertices.back().bulge = 0.0;
            joinedPath.closed = true;
            ++out.closed;
        }
        if (!joined.empty() || joinedPath.closed) {
            db::ObjectPtr<db::LwPolyline> pl(base.id, OpenMode::Write);
            if (!pl) return pl.status();
            const Status s = writePolyPath(*pl, joinedPath);
            if (s != Status::Ok) return s;
            for (ObjectId id : joined) {
                db::ObjectPtr<db::Entity> gone(id, OpenMode::Write);
                if (gone) gone->erase();
            }
            out.joined += int(joined.size());
        }
        out.polylines.push_back(base.id);
    }
    if (result) *result = out;
    return Status::Ok;
}

}  // namespace host::ed
