// The closed part contours as the program cuts them: enclosure by their cut geometry, the side of the tool and
// the order of the cuts.
#include "laser/nc/program_check_loops.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace {

using host::ge::Point3d;

// Points of an arc move: enough that a chord leaves the arc by at most the tolerance, and no more than this.
constexpr int kMaxArcPoints = 256;
// Points of a contour tried against a contour around it.
constexpr std::size_t kProbePoints = 16;

// One closed contour as cut: its points in cut order, box, area, and the compensation along most of it.
struct CutLoop {
    std::size_t group = 0;
    std::vector<Point3d> points;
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

// A loop's segments by horizontal bands of its box, each segment in every band its height spans, so that a point
// is tried against the segments at its height and not against the whole loop.
class SegmentBands {
public:
    explicit SegmentBands(const CutLoop& loop) : minY_(loop.minY) {
        const std::size_t n = loop.points.size();
        bands_ = std::clamp<long>(static_cast<long>(n / kSegmentsPerBand), 1, kMaxBands);
        height_ = (loop.maxY - loop.minY) / static_cast<double>(bands_);
        if (!(height_ > 0.0) || !std::isfinite(height_)) bands_ = 1, height_ = 1.0;
        first_.assign(static_cast<std::size_t>(bands_) + 1, 0);
        const auto span = [&](std::size_t k, auto use) {
            const Point3d& a = loop.points[k];
            const Point3d& b = loop.points[(k + 1) % n];
            const long to = Band(std::max(a.y, b.y));
            for (long band = Band(std::min(a.y, b.y)); band <= to; ++band) use(static_cast<std::size_t>(band));
        };
        for (std::size_t k = 0; k < n; ++k) span(k, [&](std::size_t band) { ++first_[band + 1]; });
        for (std::size_t band = 0; band < static_cast<std::size_t>(bands_); ++band) first_[band + 1] += first_[band];
        segments_.resize(first_.back());
        std::vector<std::size_t> fill(first_.begin(), first_.end() - 1);
        for (std::size_t k = 0; k < n; ++k) span(k, [&](std::size_t band) { segments_[fill[band]++] = k; });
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
    std::vector<std::size_t> first_;
    std::vector<std::size_t> segments_;
};

// Loops of fewer points are tried whole; their bands would cost more than they spare.
constexpr std::size_t kBandsFrom = 24;

// -1 when `p` lies within `near` of the loop's line, else 1 inside and 0 outside. `bands`, when given, are the
// loop's: only the segments at p's height, and within near of it, are tried; the answer is the same.
int Side(const CutLoop& loop, const SegmentBands* bands, const Point3d& p, double near) {
    const std::size_t n = loop.points.size();
    const auto onLineOf = [&](std::size_t k) {
        return WithinDistance(p, loop.points[k], loop.points[(k + 1) % n], near);
    };
    const auto crosses = [&](std::size_t k) { return Crosses(p, loop.points[k], loop.points[(k + 1) % n]); };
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

// Whether `outer` encloses `inner`: a larger loop whose box holds inner's, with more of inner's points (those not
// on its line) inside it than outside. `bandsOf` gives outer's bands (or nothing), asked for only when the boxes
// leave the question open.
template <class BandsOf>
bool Encloses(const CutLoop& outer, BandsOf bandsOf, const CutLoop& inner, double tolerance) {
    if (!(std::fabs(outer.signedArea) > std::fabs(inner.signedArea))) return false;
    const double slack = tolerance + outer.margin + inner.margin;
    if (inner.minX < outer.minX - slack || inner.maxX > outer.maxX + slack || inner.minY < outer.minY - slack ||
        inner.maxY > outer.maxY + slack) {
        return false;
    }
    const SegmentBands* bands = bandsOf();
    const std::size_t n = inner.points.size();
    const std::size_t step = std::max<std::size_t>(1, n / kProbePoints);
    int in = 0, out = 0;
    for (std::size_t k = 0; k < n; k += step) {
        const int side = Side(outer, bands, inner.points[k], slack);
        if (side == 1) ++in;
        if (side == 0) ++out;
    }
    return in > out;
}

// Loops by the cells of a grid their boxes cover, so that the loops around one are found without trying all.
class LoopGrid {
public:
    explicit LoopGrid(const std::vector<CutLoop>& loops) {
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
            const CutLoop& l = loops[i];
            const long x0 = Cell(l.minX - originX_), x1 = Cell(l.maxX - originX_);
            const long y0 = Cell(l.minY - originY_), y1 = Cell(l.maxY - originY_);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsOfOne) {
                wide_.push_back(i);
                continue;
            }
            for (long x = x0; x <= x1; ++x) {
                for (long y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(i);
            }
        }
    }
    // The loops whose boxes may hold the point.
    template <class Visit>
    void Around(const Point3d& p, Visit visit) const {
        for (std::size_t i : wide_) visit(i);
        const auto it = cells_.find(Key(Cell(p.x - originX_), Cell(p.y - originY_)));
        if (it == cells_.end()) return;
        for (std::size_t i : it->second) visit(i);
    }

private:
    static constexpr long kMaxCellsOfOne = 4096;
    long Cell(double d) const { return static_cast<long>(std::floor(d / cell_)); }
    static long long Key(long x, long y) { return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffLL); }
    double originX_ = 0.0, originY_ = 0.0, cell_ = 1.0;
    std::unordered_map<long long, std::vector<std::size_t>> cells_;
    std::vector<std::size_t> wide_;
};

}  // namespace

void CheckCutLoops(const NcProgramReading& reading, const std::vector<NcExpectedGroup>& groups,
                   const std::vector<std::vector<std::size_t>>& contourMoves, double tolerance,
                   std::vector<NcProgramFault>& faults) {
    std::vector<CutLoop> loops;
    std::vector<int> counts;  // points of each move of one loop
    for (std::size_t g = 0; g < groups.size() && g < contourMoves.size(); ++g) {
        if (!groups[g].bounds || contourMoves[g].empty()) continue;
        CutLoop loop;
        loop.group = g;
        const NcProgramMove& first = reading.moves[contourMoves[g].front()];
        loop.firstLine = first.line;
        loop.firstMove = contourMoves[g].front();
        counts.clear();
        std::size_t total = 1;
        for (std::size_t k : contourMoves[g]) {
            counts.push_back(MovePointCount(reading.moves[k], tolerance, loop.margin));
            total += static_cast<std::size_t>(counts.back());
        }
        loop.points.reserve(total);
        loop.points.push_back(first.start);
        double left = 0.0, right = 0.0;
        for (std::size_t i = 0; i < contourMoves[g].size(); ++i) {
            const NcProgramMove& m = reading.moves[contourMoves[g][i]];
            if (m.arc()) {
                m.appendPoints(counts[i], loop.points);
            } else {
                loop.points.push_back(m.end);
            }
            if (m.compensation == kNcCompLeft) left += m.length();
            if (m.compensation == kNcCompRight) right += m.length();
        }
        if (loop.points.size() > 1 && loop.points.back().distanceTo(loop.points.front()) <= tolerance) {
            loop.points.pop_back();
        }
        if (loop.points.size() < 3) continue;
        double twice = 0.0;
        loop.minX = loop.maxX = loop.points[0].x;
        loop.minY = loop.maxY = loop.points[0].y;
        for (std::size_t k = 0; k < loop.points.size(); ++k) {
            const Point3d& a = loop.points[k];
            const Point3d& b = loop.points[(k + 1) % loop.points.size()];
            twice += a.x * b.y - b.x * a.y;
            loop.minX = std::min(loop.minX, a.x), loop.maxX = std::max(loop.maxX, a.x);
            loop.minY = std::min(loop.minY, a.y), loop.maxY = std::max(loop.maxY, a.y);
        }
        loop.signedArea = twice / 2.0;
        if (left > right) loop.compensation = kNcCompLeft;
        if (right > left) loop.compensation = kNcCompRight;
        loops.push_back(std::move(loop));
    }
    const LoopGrid grid(loops);
    // The bands of the loops tried as one around another, made when first needed.
    std::vector<std::unique_ptr<SegmentBands>> bands(loops.size());
    for (const CutLoop& loop : loops) {
        const NcExpectedGroup& group = groups[loop.group];
        int depth = 0;
        const CutLoop* cutBefore = nullptr;
        grid.Around(loop.points.front(), [&](std::size_t o) {
            const CutLoop& other = loops[o];
            const auto bandsOf = [&]() -> const SegmentBands* {
                if (other.points.size() < kBandsFrom) return nullptr;
                if (!bands[o]) bands[o] = std::make_unique<SegmentBands>(other);
                return bands[o].get();
            };
            if (&other == &loop || !Encloses(other, bandsOf, loop, tolerance)) return;
            ++depth;
            if (other.firstMove < loop.firstMove && (cutBefore == nullptr || other.firstMove < cutBefore->firstMove))
                cutBefore = &other;
        });
        if (cutBefore != nullptr) {
            NcProgramFault f;
            f.kind = NcFaultKind::CutAfterEnclosing;
            f.line = loop.firstLine;
            f.group = group.number;
            f.at = loop.points.front();
            f.value = groups[cutBefore->group].number;
            faults.push_back(std::move(f));
        }
        if (loop.compensation == kNcCompOff) continue;
        const bool hole = depth % 2 == 1;
        const bool toolInside = (loop.compensation == kNcCompLeft) == (loop.signedArea > 0.0);
        if (toolInside != hole) {
            NcProgramFault f;
            f.kind = hole ? NcFaultKind::HoleCutOutside : NcFaultKind::OutlineCutInside;
            f.line = loop.firstLine;
            f.group = group.number;
            f.at = loop.points.front();
            faults.push_back(std::move(f));
        }
    }
}
