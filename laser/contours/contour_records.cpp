// The mapping of layer names and entity types to contour kinds and type codes, and the entity stage's tables.
#include "laser/contours/contour_records.h"

#include <array>
#include <optional>

#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/entity_data.h"

namespace {

// Pairs a layer name with the kind it gives. Both tables are walked front to back and the first
// match wins. The views point at string literals, so the table never dangles.
struct KindName {
    std::string_view layer;
    ContourKind kind;
};

// Layers of drawn pieces, compared exactly; "JumperLine" is handled apart (point or not).
constexpr std::array<KindName, 20> kEntityLayerKinds = {{
    {"0", ContourKind::KindBase},
    {"NoCloseLine", ContourKind::NoCloseLine},
    {"EngraveLine", ContourKind::EngraveLine},
    {"CutT2Line", ContourKind::CutT2Line},
    {"EngraveAndMarkLine", ContourKind::EngraveAndMarkLine},
    {"MarkLine", ContourKind::MarkLine},
    {"NoLeadIn", ContourKind::NoLeadIn},
    {"CommonLine", ContourKind::CommonLine},
    {"MarkPoint", ContourKind::MarkPoint},
    {"HeatTreatmentLine", ContourKind::HeatTreatmentLine},
    {"InsideCutLine", ContourKind::InsideCutLine},
    {"1", ContourKind::KindLayer1},
    {"2", ContourKind::KindLayer2},
    {"3", ContourKind::KindLayer3},
    {"4", ContourKind::KindLayer4},
    {"5", ContourKind::KindLayer5},
    {"6", ContourKind::KindLayer6},
    {"7", ContourKind::KindLayer7},
    {"8", ContourKind::KindLayer8},
    {"9", ContourKind::KindLayer9},
}};

// Layers of finished polylines and circles, compared without regard to case, in this order.
constexpr std::array<KindName, 19> kContourLayerKinds = {{
    {"NoCloseLine", ContourKind::NoCloseLine},
    {"EngraveLine", ContourKind::EngraveLine},
    {"CutT2Line", ContourKind::CutT2Line},
    {"EngraveAndMarkLine", ContourKind::EngraveAndMarkLine},
    {"MarkLine", ContourKind::MarkLine},
    {"HeatTreatmentLine", ContourKind::HeatTreatmentLine},
    {"NoLeadIn", ContourKind::NoLeadIn},
    {"JumperLine", ContourKind::JumperLine},
    {"CommonLine", ContourKind::CommonLine},
    {"InsideCutLine", ContourKind::InsideCutLine},
    {"1", ContourKind::KindLayer1},
    {"2", ContourKind::KindLayer2},
    {"3", ContourKind::KindLayer3},
    {"4", ContourKind::KindLayer4},
    {"5", ContourKind::KindLayer5},
    {"6", ContourKind::KindLayer6},
    {"7", ContourKind::KindLayer7},
    {"8", ContourKind::KindLayer8},
    {"9", ContourKind::KindLayer9},
}};

// Folds only ASCII A to Z, so any byte above 127 must match exactly. Strings of different length
// answer false before any byte is compared. Example: "markline" and "MarkLine" both fold to
// "markline" and are equal.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Group codes of an entity data list.
constexpr int kGroupType = 0;
constexpr int kGroupLayer = 8;
constexpr int kGroupPaperSpace = 67;

// The type name of the first group 0 item, or nullptr.
const std::string* TypeName(const host::db::ResBufList& data) {
    // The pointer refers into `data`, so it is valid only while that list lives. Only the first
    // group 0 item counts.
    for (const auto& rb : data)
        if (rb.code == kGroupType) return &rb.str();
    return nullptr;
}

// Compared exactly and with case: "line" answers kEntityOther. An old-style "POLYLINE" also
// answers kEntityOther here; only CodeOfTypeAndLayer maps it to kEntityPolyline.
int CodeOfTypeName(std::string_view name) {
    if (name == "LINE") return kEntityLine;
    if (name == "ARC") return kEntityArc;
    if (name == "LWPOLYLINE") return kEntityPolyline;
    if (name == "CIRCLE") return kEntityCircle;
    if (name == "POINT") return kEntityPoint;
    return kEntityOther;
}

}  // namespace

// Only role and shape are set. Every other field, extents and handle included, keeps the
// ContourRecord default.
ContourRecord EmptyStockRecord() {
    ContourRecord stock;
    stock.role = kRoleStock;
    stock.shape = kShapePolyline;
    return stock;
}

// "JumperLine" is tested before the table because kEntityLayerKinds leaves it out. The entity's
// type code then picks point or line. The match is case-sensitive, so "markline" falls through to
// KindUnset.
ContourKind KindFromLayerName(std::string_view layer, int entityTypeCode) {
    if (layer == "JumperLine")
        return entityTypeCode == kEntityPoint ? ContourKind::KindJumperPoint : ContourKind::JumperLine;
    for (const auto& k : kEntityLayerKinds)
        if (layer == k.layer) return k.kind;
    return ContourKind::KindUnset;
}

// A point on any layer but the two exact names is KindUnset. A polyline or circle on "MarkPoint"
// is outside kContourLayerKinds and therefore becomes KindBase, as "0" does.
ContourKind ContourTableKind(std::string_view layer, bool isPoint) {
    if (isPoint) {
        if (layer == "MarkPoint") return ContourKind::MarkPoint;
        if (layer == "JumperLine") return ContourKind::KindJumperPoint;
        return ContourKind::KindUnset;
    }
    for (const auto& k : kContourLayerKinds)
        if (EqualNoCase(layer, k.layer)) return k.kind;
    return ContourKind::KindBase;
}

int GetEntityTypeCode(const host::db::ResBufList& data) {
    const std::string* name = TypeName(data);
    return name ? CodeOfTypeName(*name) : kEntityOther;
}

bool IsJobLayer(std::string_view layer) { return layer == "NC_Laser" || layer == "NC_Laser_Off"; }

int GetEntityTypeCodeByName(const host::db::EntityName& entity) {
    return GetEntityTypeCode(host::db::entGet(entity));
}

namespace {

// The code of GetEntityTypeAndLayer from an entity's layer and its type name (none when its list has none).
int CodeOfTypeAndLayer(std::optional<std::string_view> name, std::string_view layer) {
    // The job-layer test comes first. So a LINE on "NC_Laser" answers kEntityOnJobLayer, not
    // kEntityLine, even when the list has no type name.
    if (IsJobLayer(layer)) return kEntityOnJobLayer;
    if (!name) return kEntityOther;
    if (*name == "POLYLINE") return kEntityPolyline;
    if (*name == "TEXT") return kEntityText;
    return CodeOfTypeName(*name);
}

}  // namespace

// An empty list returns before `layer` is cleared, so the caller's value survives. Otherwise
// `layer` is cleared first, so a list without group 8 leaves it "". The first group 8 item wins.
int GetEntityTypeAndLayer(const host::db::ResBufList& data, std::string& layer) {
    if (data.empty()) return kEntityOther;
    layer.clear();
    for (const auto& rb : data)
        if (rb.code == kGroupLayer) {
            layer = rb.str();
            break;
        }
    const std::string* name = TypeName(data);
    return CodeOfTypeAndLayer(name ? std::optional<std::string_view>(*name) : std::nullopt, layer);
}

// The entity is only peeked at, not opened. `layer` is assigned after the null, erased and
// paper-space checks, so on those kEntityOther answers it is untouched. The entity's DXF name
// takes the place of the list's group 0 name.
int ModelSpaceTypeAndLayer(const host::db::EntityName& entity, std::string& layer) {
    const host::db::ObjectId id = host::db::nameToId(entity);
    if (id.isNull()) return kEntityOther;
    const auto* e = host::db::objectCast<const host::db::Entity*>(id.database()->peek(id));
    if (!e || e->isErased() || e->inPaperSpace()) return kEntityOther;
    layer = e->layer();
    return CodeOfTypeAndLayer(std::string_view(e->dxfName()), layer);
}

// The first group 67 item decides. A list without one counts as model space.
bool InPaperSpace(const host::db::ResBufList& data) {
    for (const auto& rb : data)
        if (rb.code == kGroupPaperSpace) return rb.integer() != 0;
    return false;
}

// shrink_to_fit gives back the table's memory, which can be large. The node vectors are only
// cleared and keep their capacity. ContourSelection is left alone.
void ContourEntityStage::ReleaseEntityTables() {
    ContourEntityTable.clear();
    ContourEntityTable.shrink_to_fit();
    ContourEntityCount = 0;
    NodeList.clear();
    NodeMembers.clear();
}

// A function-local static, built on first use. Every default `stage` argument refers to this same
// object.
ContourEntityStage& ContourEntities() {
    static ContourEntityStage stage;
    return stage;
}
