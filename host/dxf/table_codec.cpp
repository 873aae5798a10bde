// Symbol-table records in DXF: each record kind read from and written to its groups.
#include "host/dxf/table_codec.h"

#include <cmath>

#include "host/db/database.h"
#include "host/dxf/dxf_numbers.h"

namespace host::dxf {

namespace {

using db::TableKind;

constexpr int kName = 2;
constexpr int kText3 = 3;
constexpr int kText4 = 4;
constexpr int kLinetype = 6;
constexpr int kFlags = 70;
constexpr int kColor = 62;
constexpr int kSubclass = 100;
constexpr int kPlot = 290;
constexpr int kLineWeight = 370;
constexpr int kTrueColor = 420;
constexpr int kLayout = 340;
constexpr int kDash = 49;
constexpr int kDashFlags = 74;
constexpr int kAlignment = 72;
constexpr int kDashCount = 73;
constexpr int kPatternLength = 40;
constexpr int kLinetypeAlignmentA = 65;  // 'A': the only alignment the format has
constexpr int kDefaultLayerColor = 7;
constexpr std::string_view kRecordMarker = "AcDbSymbolTableRecord";

// kTableNames maps each table kind to its DXF table name. tableKindOf and tableName search it in
// opposite directions.
struct TableName {
    TableKind kind;
    const char* name;
};
constexpr TableName kTableNames[] = {
    {TableKind::Viewport, "VPORT"}, {TableKind::Linetype, "LTYPE"}, {TableKind::Layer, "LAYER"},
    {TableKind::TextStyle, "STYLE"}, {TableKind::View, "VIEW"},     {TableKind::Ucs, "UCS"},
    {TableKind::RegApp, "APPID"},   {TableKind::DimStyle, "DIMSTYLE"}, {TableKind::Block, "BLOCK_RECORD"},
};

// Turns a status other than Ok from a record setter into a failure at the record's line. Example:
// LAYER "Walls": lineweight is refused (…status text…).
void check(const SplitRecord& r, const std::string& name, const char* what, db::Status s) {
    if (s != db::Status::Ok)
        failAt(r.line, std::string(r.name) + " \"" + name + "\": " + what + " is refused (" + db::statusText(s) + ")");
}

// The first group 2 names the record. A record without one is refused, and failAt does not come
// back here.
std::string nameOf(const SplitRecord& r, const TextEncoding& enc) {
    for (const Group& g : r.body)
        if (g.code == kName) return textOf(g, enc);
    failAt(r.line, std::string(r.name) + " record without a name (group 2)");
}

// Reads a point whose x group is body[i]. The y is taken only if the next group's code is x's plus
// 10, and the z only if the group after that is x's plus 20. Example: 110, 120, 130 gives all
// three, while 12, 22 leaves z at 0. The index i is left on the last group used, so the caller's
// loop resumes after the point.
ge::Point3d pointAt(const std::vector<Group>& body, std::size_t& i) {
    ge::Point3d p(body[i].real, 0.0, 0.0);
    const int c = body[i].code;
    if (i + 1 < body.size() && body[i + 1].code == c + 10) p.y = body[++i].real;
    if (i + 1 < body.size() && body[i + 1].code == c + 20) p.z = body[++i].real;
    return p;
}

// The angle is read from the group's text in degrees. A failure is reported one line past g.line,
// the same offset readOpaque stores for names.
double angleOf(const Group& g) {
    const auto r = radiansFromDegrees(g.text);
    if (!r) failAt(g.line + 1, "angle '" + std::string(g.text) + "' is out of range");
    return *r;
}

std::unique_ptr<db::SymbolTableRecord> readLayer(const SplitRecord& r, const TextEncoding& enc, RecordLinks& links) {
    const std::string name = nameOf(r, enc);
    auto rec = std::make_unique<db::LayerTableRecord>(name);
    // A layer without group 62 gets colour 7. Groups 62 and 420 fill the same Color, which is set
    // once after the loop, so their order does not matter.
    db::Color color = db::Color::fromIndex(kDefaultLayerColor);
    for (const Group& g : r.body) {
        switch (g.code) {
        case kFlags: check(r, name, "flags", rec->setFlags(int(g.integer))); break;
        case kColor:
            // A negative index means the layer is off. For example, -5 gives colour 5 and an off
            // layer.
            color.index = int(std::abs(g.integer));
            check(r, name, "off flag", rec->setIsOff(g.integer < 0));
            break;
        // Only the low 24 bits are kept, so 0x1FF0000 becomes 0xFF0000.
        case kTrueColor: color.rgb = std::uint32_t(g.integer) & 0xFFFFFFu; break;
        // Only the linetype's name is kept, in links, for the caller to resolve to a record.
        case kLinetype: links.linetypeName = textOf(g, enc); break;
        case kPlot: check(r, name, "plot flag", rec->setIsPlottable(g.integer != 0)); break;
        case kLineWeight: check(r, name, "lineweight", rec->setLineWeight(int(g.integer))); break;
        default: break;
        }
    }
    check(r, name, "colour", rec->setColor(color));
    return rec;
}

std::unique_ptr<db::SymbolTableRecord> readLinetype(const SplitRecord& r, const TextEncoding& enc) {
    const std::string name = nameOf(r, enc);
    auto rec = std::make_unique<db::LinetypeTableRecord>(name);
    std::vector<double> dashes;
    db::RawGroups complex;
    bool anyComplex = false;
    bool inDash = false;
    // Once a dash is seen, every later group that is not a subclass marker is taken as part of a
    // dash's description, including any 70 or 3 group. Only groups before the first dash reach the
    // switch.
    for (const Group& g : r.body) {
        if (g.code == kDash) {
            dashes.push_back(g.real);
            inDash = true;
            continue;
        }
        if (inDash && g.code != kSubclass) {
            // Everything after a dash up to the next one describes that dash; a 74 opens each description.
            if (g.code == kDashFlags && g.integer != 0) anyComplex = true;
            if (g.code != kDashFlags) anyComplex = true;
            complex.push_back(toRawGroup(g, enc));
            continue;
        }
        switch (g.code) {
        case kFlags: check(r, name, "flags", rec->setFlags(int(g.integer))); break;
        case kText3: check(r, name, "description", rec->setDescription(textOf(g, enc))); break;
        default: break;
        }
    }
    check(r, name, "dashes", rec->setDashes(std::move(dashes)));
    // The complex groups are set only when some group other than a zero 74 was seen. Every 74
    // stays in them, since writeLinetype cuts the list into dashes at each 74.
    if (anyComplex) check(r, name, "shape and text elements", rec->setComplexElements(std::move(complex)));
    return rec;
}

std::unique_ptr<db::SymbolTableRecord> readTextStyle(const SplitRecord& r, const TextEncoding& enc) {
    // Shape-file styles (flag 1) have no name.
    std::string name;
    // Unlike nameOf, the last group 2 wins here. A style without one gets an empty name rather
    // than a refusal.
    for (const Group& g : r.body)
        if (g.code == kName) name = textOf(g, enc);
    auto rec = std::make_unique<db::TextStyleTableRecord>(name);
    for (const Group& g : r.body) {
        switch (g.code) {
        case kFlags: check(r, name, "flags", rec->setFlags(int(g.integer))); break;
        case 40: check(r, name, "fixed height", rec->setTextSize(g.real)); break;
        case 41: check(r, name, "width factor", rec->setWidthFactor(g.real)); break;
        case 50: check(r, name, "oblique angle", rec->setObliquingAngle(angleOf(g))); break;
        case 71: check(r, name, "generation flags", rec->setGenerationFlags(int(g.integer))); break;
        case 42: check(r, name, "last height", rec->setPriorSize(g.real)); break;
        case kText3: check(r, name, "font file", rec->setFontFile(textOf(g, enc))); break;
        case kText4: check(r, name, "big font file", rec->setBigFontFile(textOf(g, enc))); break;
        default: break;
        }
    }
    return rec;
}

std::unique_ptr<db::SymbolTableRecord> readViewport(const SplitRecord& r, const TextEncoding& enc) {
    const std::string name = nameOf(r, enc);
    auto rec = std::make_unique<db::ViewportTableRecord>(name);
    // The view and UCS values start from the record's defaults. setView and setUcs are called only
    // when one of their groups appears. Example: only a 40 gives setView with the default centre,
    // that height and the default aspect.
    ge::Point2d center = rec->center();
    double height = rec->height(), aspect = rec->aspectRatio();
    ge::Point3d origin = rec->ucsOrigin();
    ge::Vector3d x = rec->ucsXAxis(), y = rec->ucsYAxis();
    bool viewGiven = false, ucsGiven = false;
    db::RawGroups other;
    const std::vector<Group>& b = r.body;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const Group& g = b[i];
        switch (g.code) {
        // The name and subclass markers are dropped here, because writeTableRecord writes its own.
        case kName: break;
        case kSubclass: break;
        case kFlags: check(r, name, "flags", rec->setFlags(int(g.integer))); break;
        // pointAt moves i past the 22 and 32 groups as well.
        case 12: center = pointAt(b, i).to2d(), viewGiven = true; break;
        case 40: height = g.real, viewGiven = true; break;
        case 41: aspect = g.real, viewGiven = true; break;
        case 110: origin = pointAt(b, i), ucsGiven = true; break;
        case 111: {
            const ge::Point3d p = pointAt(b, i);
            // The axes arrive as points and are copied into vectors. writeViewport converts them
            // back.
            x = {p.x, p.y, p.z}, ucsGiven = true;
            break;
        }
        case 112: {
            const ge::Point3d p = pointAt(b, i);
            y = {p.x, p.y, p.z}, ucsGiven = true;
            break;
        }
        // Groups this reader does not handle are kept as text and written back after the UCS.
        default: other.push_back(toRawGroup(g, enc)); break;
        }
    }
    if (viewGiven) check(r, name, "view centre, height and aspect ratio", rec->setView(center, height, aspect));
    if (ucsGiven) check(r, name, "UCS", rec->setUcs(origin, x, y));
    check(r, name, "other groups", rec->setOtherGroups(std::move(other)));
    return rec;
}

// Only group 340 (the layout handle, kept in links) and group 70 (read as insertion units) are
// taken from a block record. writeTableRecord writes the insertion units back as group 70.
std::unique_ptr<db::SymbolTableRecord> readBlockRecord(const SplitRecord& r, const TextEncoding& enc, RecordLinks& links) {
    const std::string name = nameOf(r, enc);
    auto rec = std::make_unique<db::BlockTableRecord>(name);
    for (const Group& g : r.body) {
        if (g.code == kLayout) links.layout = handleOf(g);
        else if (g.code == kFlags) check(r, name, "insertion units", rec->setInsertUnits(int(g.integer)));
    }
    return rec;
}

// Subclass markers and the first group 2 are dropped, since writeTableRecord writes its own. Any
// later group 2 is kept.
std::unique_ptr<db::SymbolTableRecord> readOpaque(TableKind kind, const SplitRecord& r, const TextEncoding& enc,
                                                  RecordLinks& links) {
    const std::string name = nameOf(r, enc);
    db::RawGroups groups;
    bool nameSeen = false;
    for (const Group& g : r.body) {
        if (g.code == kSubclass) continue;
        if (g.code == kName && !nameSeen) {
            nameSeen = true;
            continue;
        }
        // In a DIMSTYLE, text sitting where a handle belongs under codes 340 to 347 becomes an
        // empty placeholder. The name is recorded in links.names with the placeholder's index,
        // which is groups.size() before the push, along with its code, text and line, so the
        // caller can fill it in.
        if (kind == TableKind::DimStyle && isTextWhereHandleBelongs(g) && tableOfDimStyleReference(g.code)) {
            links.names.push_back({groups.size(), g.code, textOf(g, enc), g.line + 1});
            groups.push_back({g.code, ""});
            continue;
        }
        groups.push_back(toRawGroup(g, enc));
    }
    return std::make_unique<db::OpaqueTableRecord>(kind, name, std::move(groups));
}

// ---- writing

std::string_view markerOf(const db::SymbolTableRecord& r) { return r.className(); }

void writeLayer(const db::LayerTableRecord& r, DxfOutput& out) {
    const db::Color c = r.color();
    // An index outside 1 to 255 is written as 7. An off layer writes the index negated, so colour
    // 3 turned off becomes -3.
    const int index = (c.index >= 1 && c.index <= 255) ? c.index : kDefaultLayerColor;
    out.integer(kColor, r.isOff() ? -index : index);
    if (c.rgb) out.integer(kTrueColor, std::int64_t(*c.rgb));
    // Without a database, or when the linetype id has no name, the layer's linetype is written as
    // Continuous.
    const std::string lt = r.database() ? r.database()->recordName(r.linetypeId()) : std::string();
    out.text(kLinetype, lt.empty() ? "Continuous" : lt);
    // Group 290 is written only for a layer that is not plotted.
    if (!r.isPlottable()) out.integer(kPlot, 0);
    out.integer(kLineWeight, r.lineWeight());
}

void writeLinetype(const db::LinetypeTableRecord& r, DxfOutput& out) {
    out.text(kText3, r.description());
    out.integer(kAlignment, kLinetypeAlignmentA);
    out.integer(kDashCount, std::int64_t(r.dashes().size()));
    out.real(kPatternLength, r.patternLength());
    // The kept shape and text elements, cut into each dash's part at its 74 group.
    const db::RawGroups& complex = r.complexElements();
    // next walks the complex groups in step with the dashes. Each dash takes the 74 at next and
    // the groups up to the following 74. Once the list is used up, each remaining dash gets 74 0.
    // Example: dashes 0.5 and -0.25 with complex 74 2, 75 0, 74 0 give 0.5, 74 2, 75 0, then
    // -0.25, 74 0.
    std::size_t next = 0;
    for (double d : r.dashes()) {
        out.real(kDash, d);
        if (next < complex.size() && complex[next].code == kDashFlags) {
            out.raw(complex[next++]);
            while (next < complex.size() && complex[next].code != kDashFlags) out.raw(complex[next++]);
        } else {
            out.integer(kDashFlags, 0);
        }
    }
}

void writeTextStyle(const db::TextStyleTableRecord& r, DxfOutput& out) {
    out.real(40, r.textSize());
    out.real(41, r.widthFactor());
    out.angle(50, r.obliquingAngle());
    out.integer(71, r.generationFlags());
    out.real(42, r.priorSize());
    out.text(kText3, r.fontFile());
    out.text(kText4, r.bigFontFile());
}

void writeViewport(const db::ViewportTableRecord& r, DxfOutput& out) {
    out.point2d(12, r.center());
    out.real(40, r.height());
    out.real(41, r.aspectRatio());
    out.point(110, r.ucsOrigin());
    out.point(111, {r.ucsXAxis().x, r.ucsXAxis().y, r.ucsXAxis().z});
    out.point(112, {r.ucsYAxis().x, r.ucsYAxis().y, r.ucsYAxis().z});
    for (const db::RawGroup& g : r.otherGroups()) out.raw(g);
}

}  // namespace

// The table name must match exactly. A name not in kTableNames gives nullopt.
std::optional<TableKind> tableKindOf(std::string_view tableName) {
    for (const TableName& t : kTableNames)
        if (tableName == t.name) return t.kind;
    return std::nullopt;
}

// A kind not in kTableNames gives an empty string.
const char* tableName(TableKind kind) {
    for (const TableName& t : kTableNames)
        if (t.kind == kind) return t.name;
    return "";
}

// 340 names a text style, 341 to 344 name blocks, and 345 to 347 name linetypes. For example, 342
// gives Block.
std::optional<TableKind> tableOfDimStyleReference(int code) {
    if (code == 340) return TableKind::TextStyle;
    if (code >= 341 && code <= 344) return TableKind::Block;
    if (code >= 345 && code <= 347) return TableKind::Linetype;
    return std::nullopt;
}

// A DIMSTYLE carries its handle in group 105; every other record uses group 5.
int recordHandleCode(TableKind kind) { return kind == TableKind::DimStyle ? 105 : 5; }

std::unique_ptr<db::SymbolTableRecord> readTableRecord(TableKind kind, const SplitRecord& r, const TextEncoding& enc,
                                                       RecordLinks& links) {
    // View, UCS and DIMSTYLE records are kept as groups. A kind outside the listed cases gives
    // nullptr.
    switch (kind) {
    case TableKind::Layer: return readLayer(r, enc, links);
    case TableKind::Linetype: return readLinetype(r, enc);
    case TableKind::TextStyle: return readTextStyle(r, enc);
    case TableKind::Viewport: return readViewport(r, enc);
    case TableKind::Block: return readBlockRecord(r, enc, links);
    case TableKind::RegApp: {
        auto rec = std::make_unique<db::RegAppTableRecord>(nameOf(r, enc));
        for (const Group& g : r.body)
            if (g.code == kFlags) check(r, rec->name(), "flags", rec->setFlags(int(g.integer)));
        return rec;
    }
    case TableKind::View:
    case TableKind::Ucs:
    case TableKind::DimStyle: return readOpaque(kind, r, enc, links);
    }
    return nullptr;
}

// Every record starts with the two subclass markers and its name. A block record writes its layout
// handle only when one is given, followed by its insertion units. An opaque record replays its
// kept groups, which include any 70 it had.
void writeTableRecord(const db::SymbolTableRecord& r, DxfOutput& out, db::Handle layout) {
    out.plain(kSubclass, kRecordMarker);
    out.plain(kSubclass, markerOf(r));
    out.text(kName, r.name());
    if (auto* b = db::objectCast<const db::BlockTableRecord*>(&r)) {
        if (!layout.isNull()) out.handle(kLayout, layout);
        out.integer(kFlags, b->insertUnits());
        return;
    }
    if (auto* o = db::objectCast<const db::OpaqueTableRecord*>(&r)) {
        for (const db::RawGroup& g : o->groups()) out.raw(g);
        return;
    }
    // Every other record writes its flags before its own groups. A RegApp record has no writer of
    // its own, so it writes only its flags.
    out.integer(kFlags, r.flags());
    if (auto* x = db::objectCast<const db::LayerTableRecord*>(&r)) writeLayer(*x, out);
    else if (auto* x = db::objectCast<const db::LinetypeTableRecord*>(&r)) writeLinetype(*x, out);
    else if (auto* x = db::objectCast<const db::TextStyleTableRecord*>(&r)) writeTextStyle(*x, out);
    else if (auto* x = db::objectCast<const db::ViewportTableRecord*>(&r)) writeViewport(*x, out);
}

}  // namespace host::dxf
