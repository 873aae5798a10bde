// The preview of a drawing file: outlines of model space scaled into a bitmap.
#include "host/ui/drawing_preview.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/db/database.h"
#include "host/db/outline.h"
#include "host/db/tables.h"
#include "host/dxf/dxf_file.h"
#include "host/ui/static.h"

namespace host::ui {

namespace {

// A straight piece in drawing units. Arcs and lines are reduced to these before anything is
// scaled, so the bounds and the drawing work on one shape.
struct Segment {
    double x0, y0, x1, y1;
};

// Arcs become chords of at most 10 degrees: a preview a few hundred pixels wide shows no facets at that step.
constexpr double kChordStep = std::numbers::pi / 18.0;
// Bound on the segments one preview draws, so that a huge drawing costs a bounded time.
constexpr std::size_t kMaxSegments = 200000;
// Pixels left free round the drawing.
constexpr int kMargin = 4;

// Splits the sweep into equal chords no wider than kChordStep, each starting where the last ended.
// A quarter arc (sweep pi/2) gives ceil(9) = 9 chords, and a full circle gives 36. The max keeps
// one chord for a zero sweep. A clockwise arc walks the angle down from startAngle.
void addArc(const ge::CircArc2d& arc, std::vector<Segment>& out) {
    const double sweep = arc.full ? 2 * std::numbers::pi : arc.sweep();
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kChordStep)));
    const double direction = arc.clockwise ? -1.0 : 1.0;
    double px = arc.center.x + arc.radius * std::cos(arc.startAngle);
    double py = arc.center.y + arc.radius * std::sin(arc.startAngle);
    for (int i = 1; i <= steps; ++i) {
        const double a = arc.startAngle + direction * sweep * i / steps;
        const double x = arc.center.x + arc.radius * std::cos(a);
        const double y = arc.center.y + arc.radius * std::sin(a);
        out.push_back({px, py, x, y});
        px = x;
        py = y;
    }
}

// Collects every visible, unerased model-space entity's outline. A missing model space gives no
// segments.
std::vector<Segment> modelSpaceSegments(const db::Database& database) {
    std::vector<Segment> out;
    const auto* space = db::objectCast<const db::BlockTableRecord*>(database.peek(database.modelSpaceId()));
    if (!space) return out;
    for (db::ObjectId id : space->entityIds()) {
        const auto* e = db::objectCast<const db::Entity*>(database.peek(id));
        if (!e || e->isErased() || !e->isVisible()) continue;
        for (const db::OutlinePiece& piece : db::entityOutline(*e)) {
            // The bound is checked before each piece, so an arc added near it can still push the
            // count past kMaxSegments by its own chords.
            if (out.size() >= kMaxSegments) return out;
            if (piece.kind == db::OutlinePiece::Kind::Arc)
                addArc(piece.arc, out);
            else
                out.push_back({piece.line.start.x, piece.line.start.y, piece.line.end.x, piece.line.end.y});
        }
    }
    return out;
}

// Integer line stepping that sets both end pixels. Tracing (0,0) to (3,1): dx=3, dy=-1, err=2. The
// pixels set are (0,0), (1,0), (2,1), (3,1).
void drawLine(Image& image, int x0, int y0, int x1, int y1, ColorRef colour) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        image.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace

// Returns null for a size of zero or less, or for a file that cannot be read. A drawing with
// nothing to draw still gives a bitmap, left undrawn.
BitmapPtr makeDrawingPreview(const std::filesystem::path& path, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const dxf::ReadResult read = dxf::readDxfFile(path);
    if (!read) return nullptr;
    const std::vector<Segment> segments = modelSpaceSegments(*read.database);
    auto bitmap = std::make_shared<Bitmap>(width, height);
    Image& image = bitmap->pixels();
    if (segments.empty()) return bitmap;

    // The bounds are taken over every endpoint. Arc chords are included, so an arc's bulge counts.
    double minX = segments.front().x0, maxX = minX, minY = segments.front().y0, maxY = minY;
    for (const Segment& s : segments) {
        minX = std::min({minX, s.x0, s.x1});
        maxX = std::max({maxX, s.x0, s.x1});
        minY = std::min({minY, s.y0, s.y1});
        maxY = std::max({maxY, s.y0, s.y1});
    }
    // The room is the size less the margins and one pixel, so the rounded far edge still lands
    // inside. A width of 200 gives 191.
    const int roomX = std::max(1, width - 2 * kMargin - 1), roomY = std::max(1, height - 2 * kMargin - 1);
    const double spanX = maxX - minX, spanY = maxY - minY;
    double scale = 1.0;
    // The smaller ratio fits both axes and keeps the shape. An axis of zero span (a horizontal
    // line) does not limit it. Spans of 100 x 50 in a room of 191 x 91 give min(1.91, 1.82) =
    // 1.82.
    if (spanX > 0 || spanY > 0)
        scale = std::min(spanX > 0 ? roomX / spanX : 1e300, spanY > 0 ? roomY / spanY : 1e300);
    // A single point (both spans zero) keeps scale 1. This also guards a ratio that overflowed.
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    // Centred in the picture, y up.
    const double offsetX = (width - spanX * scale) / 2.0, offsetY = (height - spanY * scale) / 2.0;
    auto px = [&](double x) { return static_cast<int>(std::lround(offsetX + (x - minX) * scale)); };
    // Image rows grow downward, so y is measured down from the bottom edge.
    auto py = [&](double y) { return static_cast<int>(std::lround(height - offsetY - (y - minY) * scale)); };
    for (const Segment& s : segments) drawLine(image, px(s.x0), py(s.y0), px(s.x1), py(s.y1), rgb(0, 0, 0));
    return bitmap;
}

// Only a Static can hold the picture; any other window gets false and is left alone. The bitmap is
// passed on even when null, and the return tells whether a preview was made.
bool displayPreviewFromDrawing(const std::filesystem::path& path, Window& area) {
    auto* picture = dynamic_cast<Static*>(&area);
    if (!picture) return false;
    const Rect client = area.clientRect();
    BitmapPtr bitmap = makeDrawingPreview(path, client.width(), client.height());
    picture->setBitmap(bitmap);
    area.invalidate();
    return bitmap != nullptr;
}

}  // namespace host::ui
