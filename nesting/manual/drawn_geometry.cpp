// Reading the outlines the block references of model space draw, and relating two of them.
#include "nesting/manual/drawn_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/tables.h"

namespace {

// Arcs are drawn by the corners of their tangents, which stay off the arc by no more than this share of the
// radius (and kChordSagitta): far below any part gap, so that parts the engine placed apart are never taken for
// touching.
constexpr double kChordSagitta = 0.001;
constexpr double kChordSagittaShare = 1e-4;
// Cross products below this are taken for points on a line: exactly abutting outlines touch.
constexpr double kOnLine = 1e-9;

using Segments = std::vector<DrawnSegment>;

int ChordCount(double radius, double sweep) {
    const double sagitta = std::min(kChordSagitta, radius * kChordSagittaShare);
    const double step = radius > sagitta ? 2.0 * std::acos(1.0 - sagitta / radius) : std::abs(sweep);
    return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 1, 4096);
}

// The arc as a polyline that lies on or outside it: its two ends exactly, and between them the corners of the
// tangents at every step, so that an outline touching the arc (two circles whose centres lie r1 + r2 apart, a
// circle on a straight edge) meets the polyline and is taken for touching, as the cut would have them.
void AddArc(Segments& out, double cx, double cy, double r, double a0, double sweep) {
    const int n = ChordCount(r, sweep);
    const double step = sweep / n;
    const double corner = r / std::cos(step / 2.0);
    double px = cx + r * std::cos(a0), py = cy + r * std::sin(a0);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + step * (i + 0.5);
        const double qx = cx + corner * std::cos(a), qy = cy + corner * std::sin(a);
        out.push_back({px, py, qx, qy});
        px = qx;
        py = qy;
    }
    out.push_back({px, py, cx + r * std::cos(a0 + sweep), cy + r * std::sin(a0 + sweep)});
}

// The segments of one entity of a block, in block coordinates.
void EntitySegments(const host::db::Entity& e, Segments& closed, Segments& open) {
    if (const auto* line = host::db::objectCast<const host::db::Line*>(&e)) {
        closed.push_back({line->start().x, line->start().y, line->end().x, line->end().y});
    } else if (const auto* arc = host::db::objectCast<const host::db::Arc*>(&e)) {
        double sweep = arc->endAngle() - arc->startAngle();
        while (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
        AddArc(closed, arc->center().x, arc->center().y, arc->radius(), arc->startAngle(), sweep);
    } else if (const auto* circle = host::db::objectCast<const host::db::Circle*>(&e)) {
        AddArc(closed, circle->center().x, circle->center().y, circle->radius(), 0.0, 2.0 * std::numbers::pi);
    } else if (const auto* poly = host::db::objectCast<const host::db::LwPolyline*>(&e)) {
        const auto& v = poly->vertices();
        const std::size_t n = v.size();
        const std::size_t spans = poly->isClosed() ? n : (n > 0 ? n - 1 : 0);
        Segments& out = poly->isClosed() ? closed : open;
        for (std::size_t i = 0; i < spans; ++i) {
            const auto& a = v[i].point;
            const auto& b = v[(i + 1) % n].point;
            const double d = std::hypot(b.x - a.x, b.y - a.y);
            if (v[i].bulge == 0.0 || d == 0.0) {
                out.push_back({a.x, a.y, b.x, b.y});
                continue;
            }
            // the centre lies left of the chord by (d/2) / tan(sweep/2), the sweep signed by the bulge
            const double sweep = 4.0 * std::atan(v[i].bulge);
            const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
            const double off = d / 2.0 / std::tan(sweep / 2.0);
            const double cx = (a.x + b.x) / 2.0 - uy * off, cy = (a.y + b.y) / 2.0 + ux * off;
            AddArc(out, cx, cy, std::hypot(a.x - cx, a.y - cy), std::atan2(a.y - cy, a.x - cx), sweep);
        }
    }
}

double Cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool Between(double a, double b, double p) { return std::min(a, b) - kOnLine <= p && p <= std::max(a, b) + kOnLine; }

bool OnSegment(const DrawnSegment& s, double px, double py) {
    return Between(s.x1, s.x2, px) && Between(s.y1, s.y2, py);
}

// Whether two segments cross or touch.
bool SegmentsMeet(const DrawnSegment& s, const DrawnSegment& t) {
    if (std::max(s.x1, s.x2) < std::min(t.x1, t.x2) - kOnLine || std::max(t.x1, t.x2) < std::min(s.x1, s.x2) - kOnLine ||
        std::max(s.y1, s.y2) < std::min(t.y1, t.y2) - kOnLine || std::max(t.y1, t.y2) < std::min(s.y1, s.y2) - kOnLine) {
        return false;
    }
    const double d1 = Cross(t.x1, t.y1, t.x2, t.y2, s.x1, s.y1);
    const double d2 = Cross(t.x1, t.y1, t.x2, t.y2, s.x2, s.y2);
    const double d3 = Cross(s.x1, s.y1, s.x2, s.y2, t.x1, t.y1);
    const double d4 = Cross(s.x1, s.y1, s.x2, s.y2, t.x2, t.y2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (std::abs(d1) < kOnLine && OnSegment(t, s.x1, s.y1)) || (std::abs(d2) < kOnLine && OnSegment(t, s.x2, s.y2)) ||
           (std::abs(d3) < kOnLine && OnSegment(s, t.x1, t.y1)) || (std::abs(d4) < kOnLine && OnSegment(s, t.x2, t.y2));
}

// Even-odd: whether (px, py) lies in the material the edges enclose.
bool InMaterial(const Segments& edges, double px, double py) {
    bool inside = false;
    for (const DrawnSegment& s : edges) {
        if ((s.y1 > py) != (s.y2 > py)) {
            const double x = s.x1 + (py - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1);
            if (x > px) inside = !inside;
        }
    }
    return inside;
}

bool BoxesMeet(const BoundingBox& a, const BoundingBox& b) {
    return a.minX <= b.maxX + kOnLine && b.minX <= a.maxX + kOnLine && a.minY <= b.maxY + kOnLine &&
           b.minY <= a.maxY + kOnLine;
}

bool AnyMeet(const Segments& a, const Segments& b) {
    for (const DrawnSegment& s : a)
        for (const DrawnSegment& t : b)
            if (SegmentsMeet(s, t)) return true;
    return false;
}

bool OutlinesMeet(const DrawnReference& a, const DrawnReference& b) {
    return AnyMeet(a.edges, b.edges) || AnyMeet(a.edges, b.marks) || AnyMeet(a.marks, b.edges) ||
           AnyMeet(a.marks, b.marks);
}

// Whether a point of `of` lies in the material of `in`.
bool AnyPointIn(const DrawnReference& of, const DrawnReference& in) {
    for (const Segments* list : {&of.edges, &of.marks})
        for (const DrawnSegment& s : *list)
            if (InMaterial(in.edges, s.x1, s.y1)) return true;
    return false;
}

}  // namespace

std::vector<DrawnReference> ReadDrawnReferences(bool outlines) {
    std::vector<DrawnReference> references;
    const host::db::Database* db = host::db::workingDatabase();
    if (!db) return references;
    const auto* model = host::db::objectCast<const host::db::BlockTableRecord*>(db->peek(db->modelSpaceId()));
    if (!model) return references;
    for (const host::db::ObjectId id : model->entityIds()) {
        const auto* reference = host::db::objectCast<const host::db::BlockReference*>(db->peek(id));
        if (!reference || reference->isErased()) continue;
        DrawnReference drawn;
        drawn.id = id;
        drawn.block = reference->blockName();
        drawn.x = reference->position().x;
        drawn.y = reference->position().y;
        drawn.rotation = reference->rotation();
        const auto* block = host::db::objectCast<const host::db::BlockTableRecord*>(db->peek(reference->blockTableRecord()));
        if (outlines && block) {
            Segments closed, open;
            for (const host::db::ObjectId part : block->entityIds()) {
                const auto* e = host::db::objectCast<const host::db::Entity*>(db->peek(part));
                if (e && !e->isErased()) EntitySegments(*e, closed, open);
            }
            const host::ge::Matrix3d toWorld = reference->blockTransform();
            for (auto [from, to] : {std::pair{&closed, &drawn.edges}, std::pair{&open, &drawn.marks}}) {
                for (const DrawnSegment& s : *from) {
                    const host::ge::Point3d a = toWorld * host::ge::Point3d{s.x1, s.y1, 0.0};
                    const host::ge::Point3d b = toWorld * host::ge::Point3d{s.x2, s.y2, 0.0};
                    to->push_back({a.x, a.y, b.x, b.y});
                    drawn.box.Include({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
                }
            }
        }
        references.push_back(std::move(drawn));
    }
    return references;
}

DrawnReference ReadLooseOutlines(const std::set<std::string>& skippedLayers) {
    DrawnReference loose;
    const host::db::Database* db = host::db::workingDatabase();
    if (!db) return loose;
    const auto* model = host::db::objectCast<const host::db::BlockTableRecord*>(db->peek(db->modelSpaceId()));
    if (!model) return loose;
    for (const host::db::ObjectId id : model->entityIds()) {
        const auto* e = host::db::objectCast<const host::db::Entity*>(db->peek(id));
        if (!e || e->isErased() || host::db::objectCast<const host::db::BlockReference*>(e)) continue;
        if (skippedLayers.count(e->layer()) != 0) continue;
        const std::size_t before = loose.edges.size() + loose.marks.size();
        EntitySegments(*e, loose.edges, loose.marks);
        if (loose.edges.size() + loose.marks.size() == before) continue;
        if (loose.id.isNull()) loose.id = id;
        ++loose.entities;
    }
    for (const Segments* list : {&loose.edges, &loose.marks}) {
        for (const DrawnSegment& s : *list) {
            loose.box.Include({std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)});
        }
    }
    if (!loose.edges.empty()) {
        loose.x = loose.edges.front().x1;
        loose.y = loose.edges.front().y1;
    } else if (!loose.marks.empty()) {
        loose.x = loose.marks.front().x1;
        loose.y = loose.marks.front().y1;
    }
    return loose;
}

bool DrawnPartsOverlap(const DrawnReference& a, const DrawnReference& b) {
    if (a.edges.empty() && a.marks.empty()) return false;
    if (b.edges.empty() && b.marks.empty()) return false;
    if (!BoxesMeet(a.box, b.box)) return false;
    return OutlinesMeet(a, b) || AnyPointIn(a, b) || AnyPointIn(b, a);
}

bool DrawnPartLeavesStock(const DrawnReference& part, const DrawnReference& stock) {
    if (part.edges.empty() && part.marks.empty()) return false;
    if (stock.edges.empty()) return false;  // a stock that draws no outline has no edge to leave
    if (OutlinesMeet(part, stock)) return true;
    for (const Segments* list : {&part.edges, &part.marks})
        for (const DrawnSegment& s : *list)
            if (!InMaterial(stock.edges, s.x1, s.y1)) return true;
    return AnyPointIn(stock, part);
}

std::optional<BlockPrint> ReadBlockPrint(const std::string& block) {
    const host::db::Database* db = host::db::workingDatabase();
    if (!db) return std::nullopt;
    const host::db::ObjectId id = db->recordId(host::db::TableKind::Block, block);
    const auto* record = host::db::objectCast<const host::db::BlockTableRecord*>(db->peek(id));
    if (id.isNull() || !record) return std::nullopt;
    Segments closed, open;
    for (const host::db::ObjectId part : record->entityIds()) {
        const auto* e = host::db::objectCast<const host::db::Entity*>(db->peek(part));
        if (e && !e->isErased()) EntitySegments(*e, closed, open);
    }
    // measured from the block's base point, where its references stand: a part drawing moved as a whole makes the
    // same block about its moved base point
    const double ox = record->origin().x, oy = record->origin().y;
    BlockPrint print;
    for (const Segments* list : {&closed, &open}) {
        for (const DrawnSegment& s : *list) {
            print.box.Include({std::min(s.x1, s.x2) - ox, std::min(s.y1, s.y2) - oy, std::max(s.x1, s.x2) - ox,
                               std::max(s.y1, s.y2) - oy});
            print.length += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        }
    }
    return print;
}

bool SameBlockPrint(const BlockPrint& a, const BlockPrint& b) {
    const double size = std::max({std::abs(a.box.Width()), std::abs(a.box.Height()), 1.0});
    const double tolerance = size * 1e-6;
    return std::abs(a.box.minX - b.box.minX) <= tolerance && std::abs(a.box.minY - b.box.minY) <= tolerance &&
           std::abs(a.box.maxX - b.box.maxX) <= tolerance && std::abs(a.box.maxY - b.box.maxY) <= tolerance &&
           std::abs(a.length - b.length) <= tolerance * 10.0;
}
