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

void AddMovePoints(const NcProgramMove& m, double tolerance, std::vector<Point3d>& points, double& margin) {
    if (!m.arc()) {
        points.push_back(m.end);
        return;
    }
    const double r = m.radius();
    const double sweep = m.sweep();
    const double ratio = std::clamp(1.0 - tolerance / std::max(r, tolerance), -1.0, 1.0);
    const double step = 2.0 * std::acos(ratio);
    const int n = step > 0.0 ? std::clamp(static_cast<int>(std::ceil(sweep / step)), 2, kMaxArcPoints)
                             : kMaxArcPoints;
    margin = std::max(margin, r * (1.0 - std::cos(sweep / (2.0 * n))));
    for (int k = 1; k <= n; ++k) points.push_back(m.pointAt(static_cast<double>(k) / n));
}

double SegmentDistance(const Point3d& p, const Point3d& a, const Point3d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// -1 when `p` lies within `near` of the loop's line, else 1 inside and 0 outside.
int Side(const CutLoop& loop, const Point3d& p, double near) {
    bool inside = false;
    const std::size_t n = loop.points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Point3d& a = loop.points[k];
        const Point3d& b = loop.points[(k + 1) % n];
        if (SegmentDistance(p, a, b) <= near) return -1;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside ? 1 : 0;
}

// Whether `outer` encloses `inner`: a larger loop whose box holds inner's, with more of inner's points (those not
// on its line) inside it than outside.
bool Encloses(const CutLoop& outer, const CutLoop& inner, double tolerance) {
    if (!(std::fabs(outer.signedArea) > std::fabs(inner.signedArea))) return false;
    const double slack = tolerance + outer.margin + inner.margin;
    if (inner.minX < outer.minX - slack || inner.maxX > outer.maxX + slack || inner.minY < outer.minY - slack ||
        inner.maxY > outer.maxY + slack) {
        return false;
    }
    const std::size_t n = inner.points.size();
    const std::size_t step = std::max<std::size_t>(1, n / kProbePoints);
    int in = 0, out = 0;
    for (std::size_t k = 0; k < n; k += step) {
        const int side = Side(outer, inner.points[k], slack);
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
    for (std::size_t g = 0; g < groups.size() && g < contourMoves.size(); ++g) {
        if (!groups[g].bounds || contourMoves[g].empty()) continue;
        CutLoop loop;
        loop.group = g;
        const NcProgramMove& first = reading.moves[contourMoves[g].front()];
        loop.firstLine = first.line;
        loop.firstMove = contourMoves[g].front();
        loop.points.push_back(first.start);
        double left = 0.0, right = 0.0;
        for (std::size_t k : contourMoves[g]) {
            const NcProgramMove& m = reading.moves[k];
            AddMovePoints(m, tolerance, loop.points, loop.margin);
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
    for (const CutLoop& loop : loops) {
        const NcExpectedGroup& group = groups[loop.group];
        int depth = 0;
        const CutLoop* cutBefore = nullptr;
        grid.Around(loop.points.front(), [&](std::size_t o) {
            const CutLoop& other = loops[o];
            if (&other == &loop || !Encloses(other, loop, tolerance)) return;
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
