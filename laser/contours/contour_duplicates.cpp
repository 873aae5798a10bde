// Contours drawn twice over each other within a tolerance no machine resolves, and their removal: closed copies,
// and open chains drawn again along a closed contour.
#include "laser/contours/contour_duplicates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cadlib/messages.h"
#include "cadlib/numbers.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/sys/text_case.h"
#include "laser/contours/contour_records.h"
#include "laser/job/drawing_slot.h"
#include "laser/settings/laser_settings.h"

using host::db::ObjectPtr;
using host::db::OpenMode;
using host::ge::Point2d;

namespace {

const TwoLanguageText kCopyNotErased = {
    "\n\rA copy of a contour on layer \"%s\" cannot be erased (%s); it is left as it is.",
    "\n\rКопию контура на слое \"%s\" нельзя удалить (%s); она оставлена как есть.",
};

// A hundredth of a millimetre: no cutting machine places its tool finer.
constexpr double kUnresolvedMillimetres = 0.01;
// The narrowest kerf a cutting machine makes (a fine laser), in millimetres.
constexpr double kFinestKerfMillimetres = 0.1;
// Arcs are sampled at most this many times (a full circle of a large radius).
constexpr int kMaxArcSamples = 720;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One piece of a contour: a line from `from` to `to`, or an arc about `centre` that runs counter-clockwise from
// `startAngle` through `sweep` radians (a clockwise arc is kept as the same arc run the other way).
struct Piece {
    bool arc = false;
    Point2d from, to;
    Point2d centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;

    Point2d pointAt(double t) const {
        if (!arc) return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        const double a = startAngle + sweep * t;
        return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
};

// A circle or a chain of pieces of the table (a contour once joined) as the pass compares it.
struct Candidate {
    std::string layer;
    ContourKind kind = ContourKind::KindBase;
    bool stock = false;
    bool circle = false;
    bool anyArc = false;
    bool arcsOnly = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<Piece> pieces;
    int order = 0;       // place in the drawing
    bool alive = true;   // still taking part
    bool open = false;   // a chain with two free ends: no contour of its own, only a copy of part of one
};

double DistanceToPiece(const Piece& p, const Point2d& q) {
    if (!p.arc) {
        const double dx = p.to.x - p.from.x, dy = p.to.y - p.from.y;
        const double squared = dx * dx + dy * dy;
        double t = squared > 0.0 ? ((q.x - p.from.x) * dx + (q.y - p.from.y) * dy) / squared : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(q.x - (p.from.x + dx * t), q.y - (p.from.y + dy * t));
    }
    const double d = std::hypot(q.x - p.centre.x, q.y - p.centre.y);
    double offset = std::atan2(q.y - p.centre.y, q.x - p.centre.x) - p.startAngle;
    offset = std::fmod(offset, kTwoPi);
    if (offset < 0.0) offset += kTwoPi;
    if (offset <= p.sweep) return std::fabs(d - p.radius);
    return std::min(q.distanceTo(p.pointAt(0.0)), q.distanceTo(p.pointAt(1.0)));
}

// Samples of a piece that show every way it can stray from another contour: its start, and along an arc as many
// points as keep the arc between two of them within half the tolerance of their chord; a line's middle. (Ends
// are the next piece's start, so the pass over all pieces sees every vertex of both contours.)
std::vector<double> SampleParameters(const Piece& p, double tolerance) {
    if (!p.arc) return {0.0, 0.5};
    // The sagitta r (1 - cos(d / 2)) stays below tolerance / 2 for steps d up to 2 acos(1 - tolerance / (2 r)).
    const double ratio = std::clamp(1.0 - tolerance / (2.0 * std::max(p.radius, tolerance)), -1.0, 1.0);
    const double step = 2.0 * std::acos(ratio);
    const int n = step > 0.0 ? std::clamp(static_cast<int>(std::ceil(p.sweep / step)), 2, kMaxArcSamples)
                             : kMaxArcSamples;
    std::vector<double> ts;
    ts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ts.push_back(static_cast<double>(i) / n);
    return ts;
}

// True when every sample of `a` lies within `tolerance` of `b`. The piece of b that answered the last sample is
// tried first and then its neighbours outward: along two copies of one contour the answer moves step by step.
// With `closest`, also the least distance of a sample to b (the answering piece and its two neighbours measured).
bool LiesAlong(const Candidate& a, const Candidate& b, double tolerance, double* closest = nullptr) {
    const int count = static_cast<int>(b.pieces.size());
    if (count == 0) return false;
    const auto pieceAt = [&](int index) -> const Piece& {
        return b.pieces[static_cast<std::size_t>(((index % count) + count) % count)];
    };
    int last = 0;
    for (const Piece& piece : a.pieces) {
        for (double t : SampleParameters(piece, tolerance)) {
            const Point2d q = piece.pointAt(t);
            bool found = false;
            for (int k = 0; k <= count / 2 && !found; ++k) {
                for (const int index : {last + k, last - k}) {
                    if (DistanceToPiece(pieceAt(index), q) <= tolerance) {
                        last = ((index % count) + count) % count;
                        found = true;
                        break;
                    }
                }
            }
            if (!found) return false;
            if (closest != nullptr) {
                for (const int index : {last - 1, last, last + 1})
                    *closest = std::min(*closest, DistanceToPiece(pieceAt(index), q));
            }
        }
    }
    return true;
}

// The kinds cut around a closed contour with the kerf: they may stand for one another. The kinds cut along the
// line (engraving, marking ...) pair only with their own kind, and points never.
bool IsClosedCutKind(ContourKind kind) {
    return kind != ContourKind::KindUnset && kind != ContourKind::MarkPoint &&
           kind != ContourKind::KindJumperPoint && !IsDrawnLineKind(kind);
}

// With `closest`, also the least distance found between the two (where they meet, when they do).
bool MayBeCopies(const Candidate& a, const Candidate& b, double tolerance, double* closest = nullptr) {
    if (!a.alive || !b.alive || a.open || b.open || a.stock != b.stock) return false;
    if (a.kind != b.kind && !(IsClosedCutKind(a.kind) && IsClosedCutKind(b.kind))) return false;
    if (std::fabs(a.minX - b.minX) > tolerance || std::fabs(a.minY - b.minY) > tolerance ||
        std::fabs(a.maxX - b.maxX) > tolerance || std::fabs(a.maxY - b.maxY) > tolerance)
        return false;
    return LiesAlong(a, b, tolerance, closest) && LiesAlong(b, a, tolerance, closest);
}

// Whether the open chain `part` lies along the closed contour `whole` within `tolerance`: a piece of it drawn again.
bool LiesOnContour(const Candidate& part, const Candidate& whole, double tolerance) {
    if (!part.alive || !whole.alive || whole.open || part.stock != whole.stock) return false;
    // A plain piece over any cut contour, or a piece of a kind of its own over a contour of that kind: an open
    // chain on a layer of its own (a jumper line, a second tool) may mean more than a copy.
    if (part.kind != whole.kind && !(part.kind == ContourKind::KindBase && IsClosedCutKind(whole.kind))) return false;
    if (part.minX < whole.minX - tolerance || part.minY < whole.minY - tolerance ||
        part.maxX > whole.maxX + tolerance || part.maxY > whole.maxY + tolerance)
        return false;
    return LiesAlong(part, whole, tolerance);
}

// How much a copy says: a kind of its own (a hole without lead-in, a second tool, a numbered layer) before the
// plain cut; then the exact shape: a circle, a polyline with arcs, one of lines alone.
int Rank(const Candidate& c) {
    const int kindRank = c.kind != ContourKind::KindBase && IsClosedCutKind(c.kind) ? 1 : 0;
    const int shapeRank = c.circle ? 2 : (c.anyArc ? 1 : 0);
    return kindRank * 10 + shapeRank;
}

// The circles and the chains of lines and arcs of the table: a chain is the pieces joined by their nodes, closed
// when each of its nodes holds exactly two of its ends, open when two ends are free; a node where three meet makes
// no single contour, and a chain of pieces of several kinds is left out. `members` receives the pieces of each.
std::vector<Candidate> ReadCandidates(const ContourEntityStage& stage, std::vector<std::vector<int>>& members) {
    const std::string& stockLinetype = LaserSettings().TypeLineStock;
    const int n = stage.ContourEntityCount;
    const auto& table = stage.ContourEntityTable;
    std::vector<Candidate> candidates;
    // Chains through the nodes: a union of the pieces that share one.
    std::vector<int> parent(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) parent[static_cast<std::size_t>(i)] = i;
    const auto root = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
            i = parent[static_cast<std::size_t>(i)];
        }
        return i;
    };
    const auto isPiece = [&](int i) {
        const std::uint8_t type = table[static_cast<std::size_t>(i)].type;
        return type == kEntityLine || type == kEntityArc;
    };
    // node -> pieces, once per end there, in the order of the pieces: one run per node of one flat list (a map of
    // lists made a memory block for each node of a sheet).
    std::uint32_t lastNode = 0;
    for (int i = 0; i < n; ++i) {
        if (!isPiece(i)) continue;
        const ContourEntity& e = table[static_cast<std::size_t>(i)];
        lastNode = std::max({lastNode, e.startNode, e.endNode});
    }
    std::vector<std::size_t> runStart(static_cast<std::size_t>(lastNode) + 2, 0);
    for (int i = 0; i < n; ++i) {
        if (!isPiece(i)) continue;
        const ContourEntity& e = table[static_cast<std::size_t>(i)];
        for (const std::uint32_t node : {e.startNode, e.endNode}) {
            if (node != 0) ++runStart[node + 1];
        }
    }
    for (std::size_t k = 1; k < runStart.size(); ++k) runStart[k] += runStart[k - 1];
    std::vector<int> atNodes(runStart.back());
    {
        std::vector<std::size_t> next(runStart.begin(), runStart.end() - 1);
        for (int i = 0; i < n; ++i) {
            if (!isPiece(i)) continue;
            const ContourEntity& e = table[static_cast<std::size_t>(i)];
            for (const std::uint32_t node : {e.startNode, e.endNode}) {
                if (node != 0) atNodes[next[node]++] = i;
            }
        }
    }
    // Calls `f` with the first and the count of each node's pieces, nodes ascending, those without pieces left out.
    const auto forEachNode = [&](auto f) {
        for (std::size_t node = 1; node <= lastNode; ++node) {
            const std::size_t from = runStart[node], count = runStart[node + 1] - from;
            if (count > 0) f(&atNodes[from], count);
        }
    };
    forEachNode([&](const int* pieces, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) parent[static_cast<std::size_t>(root(pieces[k]))] = root(pieces[0]);
    });
    // The chains, by their root ascending, each with its pieces ascending.
    std::vector<std::pair<int, int>> byChain;  // (root, piece)
    for (int i = 0; i < n; ++i) {
        if (isPiece(i)) byChain.emplace_back(root(i), i);
    }
    std::sort(byChain.begin(), byChain.end());
    std::vector<char> closed(static_cast<std::size_t>(n), 0);
    for (const auto& [r, piece] : byChain) closed[static_cast<std::size_t>(r)] = 1;
    for (int i = 0; i < n; ++i) {
        const ContourEntity& e = table[static_cast<std::size_t>(i)];
        if (isPiece(i) && (e.startNode == 0 || e.endNode == 0)) closed[static_cast<std::size_t>(root(i))] = 0;
    }
    // A chain with a node of three or more pieces is no single contour, closed or open.
    std::vector<char> simple(static_cast<std::size_t>(n), 0);
    for (const auto& [r, piece] : byChain) simple[static_cast<std::size_t>(r)] = 1;
    forEachNode([&](const int* pieces, std::size_t count) {
        if (count != 2) closed[static_cast<std::size_t>(root(pieces[0]))] = 0;
        if (count > 2) simple[static_cast<std::size_t>(root(pieces[0]))] = 0;
    });

    const auto add = [&](Candidate& c, std::vector<int> pieces) {
        c.order = pieces.front();
        candidates.push_back(std::move(c));
        members.push_back(std::move(pieces));
    };
    for (int i = 0; i < n; ++i) {
        const ContourEntity& e = table[static_cast<std::size_t>(i)];
        if (e.type != kEntityCircle || !(e.radius > 0.0)) continue;
        Candidate c;
        c.layer = e.layer;
        c.kind = ContourTableKind(e.layer, false);
        c.stock = host::sys::equalsNoCase(e.linetype, stockLinetype);
        c.circle = c.anyArc = true;
        const Point2d centre(e.center.x, e.center.y);
        c.minX = centre.x - e.radius;
        c.minY = centre.y - e.radius;
        c.maxX = centre.x + e.radius;
        c.maxY = centre.y + e.radius;
        Piece p;
        p.arc = true;
        p.centre = centre;
        p.radius = e.radius;
        p.sweep = kTwoPi;
        p.from = p.to = Point2d(centre.x + e.radius, centre.y);
        c.pieces.push_back(p);
        add(c, {i});
    }
    for (std::size_t from = 0; from < byChain.size();) {
        const int r = byChain[from].first;
        std::vector<int> pieces;
        for (; from < byChain.size() && byChain[from].first == r; ++from) pieces.push_back(byChain[from].second);
        if (!simple[static_cast<std::size_t>(r)]) continue;
        const ContourEntity& first = table[static_cast<std::size_t>(pieces.front())];
        if (first.kind == ContourKind::KindUnset) continue;  // pieces no contour is joined of
        Candidate c;
        c.open = !closed[static_cast<std::size_t>(r)];
        c.layer = first.layer;
        c.kind = first.kind;
        c.stock = host::sys::equalsNoCase(first.linetype, stockLinetype);
        c.minX = c.minY = std::numeric_limits<double>::max();
        c.maxX = c.maxY = std::numeric_limits<double>::lowest();
        bool oneKind = true;
        for (int i : pieces) {
            const ContourEntity& e = table[static_cast<std::size_t>(i)];
            oneKind = oneKind && e.kind == first.kind;
            Piece p;
            p.from = Point2d(e.startPoint.x, e.startPoint.y);
            p.to = Point2d(e.endPoint.x, e.endPoint.y);
            if (e.type == kEntityArc) {
                p.arc = true;
                p.centre = Point2d(e.center.x, e.center.y);
                p.radius = e.radius;
                p.startAngle = e.startAngle;
                p.sweep = std::fmod(e.endAngle - e.startAngle, kTwoPi);
                if (p.sweep <= 0.0) p.sweep += kTwoPi;
            }
            c.anyArc = c.anyArc || p.arc;
            c.arcsOnly = c.arcsOnly && p.arc;
            // The box of the samples: the comparison of boxes only sorts out what cannot be a copy.
            for (double t : SampleParameters(p, kUnresolvedMillimetres)) {
                const Point2d q = p.pointAt(t);
                c.minX = std::min(c.minX, q.x);
                c.minY = std::min(c.minY, q.y);
                c.maxX = std::max(c.maxX, q.x);
                c.maxY = std::max(c.maxY, q.y);
            }
            c.pieces.push_back(p);
        }
        if (!oneKind) continue;
        add(c, pieces);
    }
    return candidates;
}

// Erases a copy from the drawing and drops it from the table. False when it cannot be erased (reported; the
// pieces stay as drawn and in the table).
bool EraseCopy(ContourEntityStage& stage, const Candidate& copy, const std::vector<int>& pieces) {
    for (int i : pieces) {
        ContourEntity& e = stage.ContourEntityTable[static_cast<std::size_t>(i)];
        ObjectPtr<host::db::Entity> entity(host::db::nameToId(e.entityName), OpenMode::Write);
        if (!entity) {
            PrintLocalized(kCopyNotErased, copy.layer.c_str(), host::db::statusText(entity.status()));
            return false;
        }
    }
    for (int i : pieces) {
        ContourEntity& e = stage.ContourEntityTable[static_cast<std::size_t>(i)];
        ObjectPtr<host::db::Entity> entity(host::db::nameToId(e.entityName), OpenMode::Write);
        if (entity) entity->erase();
        e.type = kEntityDropped;
        e.startNode = e.endNode = 0;
    }
    return true;
}

}  // namespace

double ContourCopyTolerance() {
    const CLaserSettings& settings = LaserSettings();
    const double unresolved = ConvertUnits(kUnitMillimetres, CurrentJobUnit(settings), kUnresolvedMillimetres);
    return std::max(unresolved, settings.AutoConnectDist);
}

double ContourNearCopyTolerance() {
    const CLaserSettings& settings = LaserSettings();
    const int unit = CurrentJobUnit(settings);
    const double kerf = ConvertUnits(settings.Unit, unit, settings.DiameterTool);
    // A kerf of 0 here may mean one the controller's tool table gives: half the finest kerf still holds then.
    const double finest = ConvertUnits(kUnitMillimetres, unit, kFinestKerfMillimetres);
    return std::max({ContourCopyTolerance(), finest / 2.0, kerf > 0.0 ? kerf / 2.0 : 0.0});
}

ContourDuplicateCount RemoveContoursDrawnTwice(ContourEntityStage& stage, double tolerance, double nearTolerance) {
    ContourDuplicateCount removed;
    if (LaserSettings().AutoDelCopy == 0 || !(tolerance > 0.0)) return removed;
    std::vector<std::vector<int>> members;
    std::vector<Candidate> candidates = ReadCandidates(stage, members);
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Closed copies a little apart that meet (a circle and a polygon through points of it): both were kept before,
    // and the one was taken for a part inside the other and cut with the tool outside, the hole a kerf too large.
    // Loops that never meet stay two however close (a frame or a ring narrower than the kerf, a part in a hole).
    const double reach = std::max(tolerance, nearTolerance);
    // By the box's left side: copies lie within the tolerance of each other there.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return candidates[a].minX < candidates[b].minX; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size() && candidates[order[i]].alive; ++j) {
            Candidate& a = candidates[order[i]];
            Candidate& b = candidates[order[j]];
            if (b.minX - a.minX > reach) break;
            bool apart = false;
            if (!MayBeCopies(a, b, tolerance)) {
                double closest = std::numeric_limits<double>::max();
                if (!(reach > tolerance) || !MayBeCopies(a, b, reach, &closest) || closest > tolerance) continue;
                apart = true;
            }
            const bool keepA = Rank(a) != Rank(b) ? Rank(a) > Rank(b) : a.order < b.order;
            const std::size_t copy = keepA ? order[j] : order[i];
            const bool round = a.circle || b.circle || (a.arcsOnly && b.arcsOnly);
            candidates[copy].alive = false;
            if (EraseCopy(stage, candidates[copy], members[copy]))
                ++(apart ? removed.apart : round ? removed.round : removed.other);
        }
    }
    // Open chains drawn along a closed contour (a half arc over a hole, a side drawn again): the contour cuts them.
    // Before, such a chain was made an open contour of its own and cut again along the line.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Candidate& part = candidates[i];
        if (!part.open) continue;
        for (const Candidate& whole : candidates) {
            if (!LiesOnContour(part, whole, tolerance)) continue;
            part.alive = false;
            if (EraseCopy(stage, part, members[i])) ++(part.arcsOnly ? removed.round : removed.other);
            break;
        }
    }
    return removed;
}
