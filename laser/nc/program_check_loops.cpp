// The closed part contours as the program cuts them: enclosure by their cut geometry, the side of the tool and
// the order of the cuts.
#include "laser/nc/program_check_loops.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

using host::ge::Point3d;

// Points of an arc move: enough that a chord leaves the arc by at most the tolerance, and no more than this.
constexpr int kMaxArcPoints = 256;
// Points of a contour tried against a contour around it.
constexpr std::size_t kProbePoints = 16;

// One closed contour as cut: where it starts, its box, area, and the compensation along most of it. Its points are
// made again from its moves where they are needed, so that the loops of a whole sheet are never held at once.
struct CutLoop {
    std::size_t group = 0;
    Point3d first;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double signedArea = 0.0;
    double margin = 0.0;   // how far the points' chords may lie from the cut
    int compensation = kNcCompOff;
    int firstLine = 0;
    std::size_t firstMove = 0;
};

// How many points stand for a move: one for a line; for an arc enough that a chord leaves it by at most the
// tolerance, and no more than kMaxArcPoints. `margin` grows to how far those chords lie from the arc.
int MovePointCount(const NcProgramMove& m, double tolerance, double& margin) {
    if (!m.arc()) return 1;
    const double r = m.radius();
    const double sweep = m.sweep();
    const double ratio = std::clamp(1.0 - tolerance / std::max(r, tolerance), -1.0, 1.0);
    const double step = 2.0 * std::acos(ratio);
    const int n = step > 0.0 ? std::clamp(static_cast<int>(std::ceil(sweep / step)), 2, kMaxArcPoints)
                             : kMaxArcPoints;
    margin = std::max(margin, r * (1.0 - std::cos(sweep / (2.0 * n))));
    return n;
}

// Whether `p` lies within `near` of the segment from `a` to `b`. The squared distance decides when it is clearly
// apart from near's square; only a tie within rounding takes the exact distance.
bool WithinDistance(const Point3d& p, const Point3d& a, const Point3d& b, double near) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
    const double ex = p.x - (a.x + dx * t), ey = p.y - (a.y + dy * t);
    const double distance2 = ex * ex + ey * ey;
    const double near2 = near * near;
    if (distance2 > near2 * (1.0 + 1e-9) && std::isfinite(distance2)) return false;
    if (distance2 < near2 * (1.0 - 1e-9)) return true;
    return std::hypot(ex, ey) <= near;
}

// Whether the ray from `p` toward +x crosses the segment from `a` to `b` (a crossing of the even-odd rule).
bool Crosses(const Point3d& p, const Point3d& a, const Point3d& b) {
    return (a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// The points of the contour cut by `moves` (indices into reading.moves), in cut order, into `points` (what it held
// is replaced): the first move's start, then each move's points, the last left out when it closes on the first.
// `margin` grows to how far the chords lie from the arcs; `counts` is room for the points of each move.
void LoopPoints(const NcProgramReading& reading, const std::vector<std::size_t>& moves, double tolerance,
                std::vector<int>& counts, std::vector<Point3d>& points, double& margin) {
    points.clear();
    counts.clear();
    std::size_t total = 1;
    for (std::size_t k : moves) {
        counts.push_back(MovePointCount(reading.moves[k], tolerance, margin));
        total += static_cast<std::size_t>(counts.back());
    }
    points.reserve(total);
    points.push_back(reading.moves[moves.front()].start);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const NcProgramMove& m = reading.moves[moves[i]];
        if (m.arc()) {
            m.appendPoints(counts[i], points);
        } else {
            points.push_back(m.end);
        }
    }
    if (points.size() > 1 && points.back().distanceTo(points.front()) <= tolerance) points.pop_back();
}

// The box and twice the signed area (counter-clockwise above 0) of the contour cut by `moves`, from the moves
// themselves: the polygon of their ends, closed on the first start, with each arc's segment beyond its chord, and
// an arc's box reaching to the quadrant points it passes. So a circle of hundreds of points costs a few sums.
void LoopShape(const NcProgramReading& reading, const std::vector<std::size_t>& moves, CutLoop& loop) {
    const Point3d origin = reading.moves[moves.front()].start;
    double twice = 0.0;
    loop.minX = loop.maxX = origin.x;
    loop.minY = loop.maxY = origin.y;
    const auto take = [&](double x, double y) {
        loop.minX = std::min(loop.minX, x), loop.maxX = std::max(loop.maxX, x);
        loop.minY = std::min(loop.minY, y), loop.maxY = std::max(loop.maxY, y);
    };
    Point3d previous = origin;
    const auto edge = [&](const Point3d& to) {
        twice += (previous.x - origin.x) * (to.y - origin.y) - (to.x - origin.x) * (previous.y - origin.y);
        previous = to;
        take(to.x, to.y);
    };
    for (std::size_t k : moves) {
        const NcProgramMove& m = reading.moves[k];
        edge(m.start);
        edge(m.end);
        if (!m.arc()) continue;
        const double r = m.radius();
        const double sweep = m.sweep();
        const bool ccw = m.motion == kNcCounterClockwise;
        const double s = ccw ? sweep : -sweep;
        twice += r * r * (s - std::sin(s));
        // The quadrant points (angles 0, pi/2, pi, 3pi/2) the arc passes through.
        const double a = std::atan2(m.start.y - m.centre.y, m.start.x - m.centre.x);
        for (int q = 0; q < 4; ++q) {
            const double angle = q * std::numbers::pi / 2.0;
            double turned = std::fmod(ccw ? angle - a : a - angle, 2.0 * std::numbers::pi);
            if (turned < 0.0) turned += 2.0 * std::numbers::pi;
            if (turned > sweep) continue;
            const double dx = q == 0 ? r : q == 2 ? -r : 0.0;
            const double dy = q == 1 ? r : q == 3 ? -r : 0.0;
            take(m.centre.x + dx, m.centre.y + dy);
        }
    }
    edge(origin);
    loop.signedArea = twice / 2.0;
}

// How many points LoopPoints makes of the contour cut by `moves`, without making them (only an arc's last point,
// to see whether the contour closes on its first); `counts` is filled with the points of each move as there.
std::size_t LoopPointCount(const NcProgramReading& reading, const std::vector<std::size_t>& moves, double tolerance,
                           std::vector<int>& counts, std::vector<Point3d>& scratch, double& margin) {
    counts.clear();
    std::size_t total = 1;
    for (std::size_t k : moves) {
        counts.push_back(MovePointCount(reading.moves[k], tolerance, margin));
        total += static_cast<std::size_t>(counts.back());
    }
    const NcProgramMove& lastMove = reading.moves[moves.back()];
    Point3d last = lastMove.end;
    if (lastMove.arc()) {
        scratch.clear();
        lastMove.appendPoints(counts.back(), counts.back(), counts.back(), 1, scratch);
        last = scratch.back();
    }
    return total > 1 && last.distanceTo(reading.moves[moves.front()].start) <= tolerance ? total - 1 : total;
}

// The points of the loop that LoopPoints makes which MostlyInside tries (every step-th of them, up to
// kProbePoints), into `probes` (what it held is replaced), made alone: a loop tried inside another needs no more.
void ProbePoints(const NcProgramReading& reading, const std::vector<std::size_t>& moves, double tolerance,
                 std::vector<int>& counts, std::vector<Point3d>& probes) {
    double unused = 0.0;
    const std::size_t n = LoopPointCount(reading, moves, tolerance, counts, probes, unused);
    probes.clear();
    const Point3d first = reading.moves[moves.front()].start;
    const std::size_t step = std::max<std::size_t>(1, n / kProbePoints);
    probes.push_back(first);
    // Each move's points follow the points before it (`before` of them); those at a multiple of step are taken.
    std::size_t before = 1;
    for (std::size_t i = 0; i < moves.size() && before < n; ++i) {
        const std::size_t count = static_cast<std::size_t>(counts[i]);
        const std::size_t end = std::min(before + count, n);  // past the move's last point that is kept
        const std::size_t p = (before + step - 1) / step * step;
        if (p < end) {
            const NcProgramMove& m = reading.moves[moves[i]];
            if (m.arc()) {
                m.appendPoints(counts[i], static_cast<int>(p - before) + 1, static_cast<int>(end - before),
                               static_cast<int>(step), probes);
            } else {
                probes.push_back(m.end);
            }
        }
        before += count;
    }
}

// A loop's segments by horizontal bands of its box, each segment in every band its height spans, so that a point
// is tried against the segments at its height and not against the whole loop. Made again for each loop in the
// same storage.
class SegmentBands {
public:
    void Build(const std::vector<Point3d>& points, double minY, double maxY) {
        const std::size_t n = points.size();
        minY_ = minY;
        bands_ = std::clamp<long>(static_cast<long>(n / kSegmentsPerBand), 1, kMaxBands);
        height_ = (maxY - minY) / static_cast<double>(bands_);
        if (!(height_ > 0.0) || !std::isfinite(height_)) bands_ = 1, height_ = 1.0;
        first_.assign(static_cast<std::size_t>(bands_) + 1, 0);
        const auto span = [&](std::size_t k, auto use) {
            const Point3d& a = points[k];
            const Point3d& b = points[(k + 1) % n];
            const long to = Band(std::max(a.y, b.y));
            for (long band = Band(std::min(a.y, b.y)); band <= to; ++band) use(static_cast<std::size_t>(band));
        };
        for (std::size_t k = 0; k < n; ++k) span(k, [&](std::size_t band) { ++first_[band + 1]; });
        for (std::size_t band = 0; band < static_cast<std::size_t>(bands_); ++band) first_[band + 1] += first_[band];
        segments_.resize(first_.back());
        fill_.assign(first_.begin(), first_.end() - 1);
        for (std::size_t k = 0; k < n; ++k) span(k, [&](std::size_t band) { segments_[fill_[band]++] = k; });
    }

    // The band of height y, those beyond the box taken as the end bands. Rising with y, so that a segment whose
    // height spans y is in y's band.
    long Band(double y) const {
        const double band = std::floor((y - minY_) / height_);
        if (!(band > 0.0)) return 0;
        return band >= static_cast<double>(bands_ - 1) ? bands_ - 1 : static_cast<long>(band);
    }
    template <class Visit>
    void ForEach(long from, long to, Visit visit) const {
        for (long band = from; band <= to; ++band) {
            for (std::size_t i = first_[band]; i < first_[band + 1]; ++i) visit(segments_[i]);
        }
    }

private:
    static constexpr std::size_t kSegmentsPerBand = 4;
    static constexpr long kMaxBands = 1 << 16;
    double minY_ = 0.0, height_ = 1.0;
    long bands_ = 1;
    std::vector<std::size_t> first_, fill_, segments_;
};

// Loops of fewer points are tried whole; their bands would cost more than they spare.
constexpr std::size_t kBandsFrom = 24;

// -1 when `p` lies within `near` of the loop through `points`, else 1 inside and 0 outside. `bands`, when given,
// are the loop's: only the segments at p's height, and within near of it, are tried; the answer is the same.
int Side(const std::vector<Point3d>& points, const SegmentBands* bands, const Point3d& p, double near) {
    const std::size_t n = points.size();
    const auto onLineOf = [&](std::size_t k) { return WithinDistance(p, points[k], points[(k + 1) % n], near); };
    const auto crosses = [&](std::size_t k) { return Crosses(p, points[k], points[(k + 1) % n]); };
    bool inside = false;
    if (bands == nullptr) {
        for (std::size_t k = 0; k < n; ++k) {
            if (onLineOf(k)) return -1;
            if (crosses(k)) inside = !inside;
        }
        return inside ? 1 : 0;
    }
    // The bands are widened beyond near by what rounding may move a segment's nearest point.
    const double reach = 2.0 * near + 1e-6 * (1.0 + std::fabs(p.y));
    bool onLine = false;
    bands->ForEach(bands->Band(p.y - reach), bands->Band(p.y + reach), [&](std::size_t k) {
        onLine = onLine || onLineOf(k);
    });
    if (onLine) return -1;
    const long band = bands->Band(p.y);
    bands->ForEach(band, band, [&](std::size_t k) {
        if (crosses(k)) inside = !inside;
    });
    return inside ? 1 : 0;
}

// How far a point of `inner` may stand off `outer`'s line and still be on it.
double Slack(const CutLoop& outer, const CutLoop& inner, double tolerance) {
    return tolerance + outer.margin + inner.margin;
}

// Whether `outer` may enclose `inner` by their sizes alone: a larger loop whose box holds inner's.
bool MayEnclose(const CutLoop& outer, const CutLoop& inner, double tolerance) {
    if (!(std::fabs(outer.signedArea) > std::fabs(inner.signedArea))) return false;
    const double slack = Slack(outer, inner, tolerance);
    return !(inner.minX < outer.minX - slack || inner.maxX > outer.maxX + slack || inner.minY < outer.minY - slack ||
             inner.maxY > outer.maxY + slack);
}

// Whether more of `probes` (ProbePoints of the inner loop, those not on outer's line) lie inside the loop through
// `outer` than outside it.
bool MostlyInside(const std::vector<Point3d>& outer, const SegmentBands* bands, const std::vector<Point3d>& probes,
                  double slack) {
    int in = 0, out = 0;
    for (const Point3d& p : probes) {
        const int side = Side(outer, bands, p, slack);
        if (side == 1) ++in;
        if (side == 0) ++out;
    }
    return in > out;
}

// The cells of a grid over the loops' boxes: a loop may enclose those whose first point lies in a cell its box
// covers, or any loop when its box covers too many cells.
class LoopCells {
public:
    explicit LoopCells(const std::vector<CutLoop>& loops) {
        if (loops.empty()) return;
        double minX = loops[0].minX, minY = loops[0].minY, maxX = loops[0].maxX, maxY = loops[0].maxY;
        for (const CutLoop& l : loops) {
            minX = std::min(minX, l.minX), minY = std::min(minY, l.minY);
            maxX = std::max(maxX, l.maxX), maxY = std::max(maxY, l.maxY);
        }
        originX_ = minX, originY_ = minY;
        const double side = std::max({maxX - minX, maxY - minY, 1e-9});
        const double perSide = std::ceil(std::sqrt(static_cast<double>(loops.size())));
        cell_ = side / perSide;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            firsts_[Key(Cell(loops[i].first.x - originX_), Cell(loops[i].first.y - originY_))].push_back(i);
        }
    }
    // The loops whose first point lies in a cell that `outer`'s box covers, or every loop (`count` of them) when
    // it covers more than kMaxCellsOfOne.
    template <class Visit>
    void Within(const CutLoop& outer, std::size_t count, Visit visit) const {
        const long x0 = Cell(outer.minX - originX_), x1 = Cell(outer.maxX - originX_);
        const long y0 = Cell(outer.minY - originY_), y1 = Cell(outer.maxY - originY_);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsOfOne) {
            for (std::size_t i = 0; i < count; ++i) visit(i);
            return;
        }
        for (long x = x0; x <= x1; ++x) {
            for (long y = y0; y <= y1; ++y) {
                const auto it = firsts_.find(Key(x, y));
                if (it == firsts_.end()) continue;
                for (std::size_t i : it->second) visit(i);
            }
        }
    }

private:
    static constexpr long kMaxCellsOfOne = 4096;
    long Cell(double d) const { return static_cast<long>(std::floor(d / cell_)); }
    static long long Key(long x, long y) { return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffLL); }
    double originX_ = 0.0, originY_ = 0.0, cell_ = 1.0;
    std::unordered_map<long long, std::vector<std::size_t>> firsts_;
};

}  // namespace

void CheckCutLoops(const NcProgramReading& reading, const std::vector<NcExpectedGroup>& groups,
                   const std::vector<std::vector<std::size_t>>& contourMoves, double tolerance,
                   std::vector<NcProgramFault>& faults) {
    std::vector<CutLoop> loops;
    loops.reserve(groups.size());
    std::vector<int> counts;
    std::vector<Point3d> points, innerPoints;
    for (std::size_t g = 0; g < groups.size() && g < contourMoves.size(); ++g) {
        if (!groups[g].bounds || contourMoves[g].empty()) continue;
        CutLoop loop;
        loop.group = g;
        const NcProgramMove& first = reading.moves[contourMoves[g].front()];
        loop.firstLine = first.line;
        loop.firstMove = contourMoves[g].front();
        if (LoopPointCount(reading, contourMoves[g], tolerance, counts, points, loop.margin) < 3) continue;
        double left = 0.0, right = 0.0;
        for (std::size_t k : contourMoves[g]) {
            const NcProgramMove& m = reading.moves[k];
            if (m.compensation == kNcCompLeft) left += m.length();
            if (m.compensation == kNcCompRight) right += m.length();
        }
        LoopShape(reading, contourMoves[g], loop);
        loop.first = first.start;
        if (left > right) loop.compensation = kNcCompLeft;
        if (right > left) loop.compensation = kNcCompRight;
        loops.push_back(loop);
    }

    // Each loop is taken as the outer one in turn, with the loops its box may hold: its points and bands are made
    // once for all of them, and only when one of them is small enough to fit.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<int> depth(loops.size(), 0);
    std::vector<std::size_t> cutBefore(loops.size(), kNone);  // the first-cut loop around each cut before it
    const LoopCells cells(loops);
    SegmentBands bands;
    std::vector<std::size_t> fitting;
    double unused = 0.0;
    for (std::size_t o = 0; o < loops.size(); ++o) {
        const CutLoop& outer = loops[o];
        fitting.clear();
        cells.Within(outer, loops.size(), [&](std::size_t i) {
            if (i != o && MayEnclose(outer, loops[i], tolerance)) fitting.push_back(i);
        });
        if (fitting.empty()) continue;
        LoopPoints(reading, contourMoves[outer.group], tolerance, counts, points, unused);
        const bool banded = points.size() >= kBandsFrom;
        if (banded) bands.Build(points, outer.minY, outer.maxY);
        for (std::size_t i : fitting) {
            const CutLoop& inner = loops[i];
            ProbePoints(reading, contourMoves[inner.group], tolerance, counts, innerPoints);
            if (!MostlyInside(points, banded ? &bands : nullptr, innerPoints, Slack(outer, inner, tolerance)))
                continue;
            ++depth[i];
            if (outer.firstMove < inner.firstMove &&
                (cutBefore[i] == kNone || outer.firstMove < loops[cutBefore[i]].firstMove)) {
                cutBefore[i] = o;
            }
        }
    }

    for (std::size_t i = 0; i < loops.size(); ++i) {
        const CutLoop& loop = loops[i];
        const NcExpectedGroup& group = groups[loop.group];
        if (cutBefore[i] != kNone) {
            NcProgramFault f;
            f.kind = NcFaultKind::CutAfterEnclosing;
            f.line = loop.firstLine;
            f.group = group.number;
            f.at = loop.first;
            f.value = groups[loops[cutBefore[i]].group].number;
            faults.push_back(std::move(f));
        }
        if (loop.compensation == kNcCompOff) continue;
        const bool hole = depth[i] % 2 == 1;
        const bool toolInside = (loop.compensation == kNcCompLeft) == (loop.signedArea > 0.0);
        if (toolInside != hole) {
            NcProgramFault f;
            f.kind = hole ? NcFaultKind::HoleCutOutside : NcFaultKind::OutlineCutInside;
            f.line = loop.firstLine;
            f.group = group.number;
            f.at = loop.first;
            faults.push_back(std::move(f));
        }
    }
}
