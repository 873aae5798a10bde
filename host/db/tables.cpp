// Symbol tables and their records (layers, line types, text styles, applications, viewports, kept tables).
// Block records are in block_table_record.cpp.
#include "host/db/tables.h"

#include <cmath>
#include <string_view>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/sys/text_case.h"

namespace host::db {

namespace {

// Longest record name we accept; a resource bound well above any name a drawing uses.
constexpr std::size_t kMaxRecordName = 255;
// Characters a symbol name may not hold: they separate fields in commands and files.
constexpr std::string_view kForbiddenNameChars = "<>/\\\":;?,=`";

// A name must be non-empty, at most kMaxRecordName characters long, and free of control characters
// and forbidden characters. Casting to unsigned char keeps bytes of 0x80 and above from reading as
// negative and being rejected.
bool validRecordName(std::string_view name) {
    if (name.empty() || name.size() > kMaxRecordName) return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || kForbiddenNameChars.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// Opaque records report their own kind, so they are tested first. Any record that matches none of
// the listed classes counts as a block record. SymbolTable::add uses this to refuse a record meant
// for another table.
TableKind kindOf(const SymbolTableRecord& r) {
    if (auto* o = objectCast<const OpaqueTableRecord*>(&r)) return o->kind();
    if (objectCast<const LayerTableRecord*>(&r)) return TableKind::Layer;
    if (objectCast<const LinetypeTableRecord*>(&r)) return TableKind::Linetype;
    if (objectCast<const TextStyleTableRecord*>(&r)) return TableKind::TextStyle;
    if (objectCast<const RegAppTableRecord*>(&r)) return TableKind::RegApp;
    if (objectCast<const ViewportTableRecord*>(&r)) return TableKind::Viewport;
    return TableKind::Block;
}

// Records every drawing must have keep their names: layer "0", the line types "ByLayer", "ByBlock" and
// "Continuous", and the layout blocks.
bool hasFixedName(const SymbolTableRecord& r) {
    // The layer name is compared exactly, while the line type names are compared without regard to
    // case. Of the block records, only layout blocks are fixed.
    if (objectCast<const LayerTableRecord*>(&r)) return r.name() == "0";
    if (objectCast<const LinetypeTableRecord*>(&r))
        return sys::equalsNoCase(r.name(), "ByLayer") || sys::equalsNoCase(r.name(), "ByBlock") ||
               sys::equalsNoCase(r.name(), "Continuous");
    if (auto* b = objectCast<const BlockTableRecord*>(&r)) return b->isLayout();
    return false;
}

bool finite(double v) {
    return std::isfinite(v);
}

// Every block definition opens with a BLOCK and closes with an ENDBLK record on layer "0". The block has just
// been added (its creation is what undo records), so the markers are attached without opening it.
void addBlockMarkers(Database& db, BlockTableRecord& block) {
    // When the drawing has no layer "0", the markers keep whatever layer they were created with.
    const ObjectId layer0 = db.recordId(TableKind::Layer, "0");
    auto add = [&](std::unique_ptr<Entity> marker) {
        if (!layer0.isNull()) marker->setLayer(layer0);
        ObjectId id;
        // Each marker is added to the database with the block as its owner, and the id it received
        // is returned.
        db.addObject(std::move(marker), block.objectId(), &id);
        return id;
    };
    // Only a missing marker is created, so a block that already has its markers keeps them.
    if (block.blockBegin().isNull()) block.attachBlockBegin(add(std::make_unique<BlockBegin>()));
    if (block.blockEnd().isNull()) block.attachBlockEnd(add(std::make_unique<BlockEnd>()));
}

}  // namespace

// ---- SymbolTableRecord

Status SymbolTableRecord::setName(std::string name) {
    // The checks run in order: open for write, then name format, then, only inside a database, the
    // fixed-name and duplicate checks. A fixed name may change only in case; for example,
    // "continuous" can become "Continuous". Finding this record itself under the name is not a
    // duplicate, so renaming a record to itself in another case succeeds.
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!validRecordName(name)) return Status::InvalidInput;
    if (Database* db = database()) {
        if (hasFixedName(*this) && !sys::equalsNoCase(name, name_)) return Status::NotApplicable;
        if (const auto* table = objectCast<const SymbolTable*>(db->peek(ownerId()))) {
            const ObjectId other = table->getAt(name);
            if (!other.isNull() && other != objectId()) return Status::DuplicateKey;
        }
    }
    name_ = std::move(name);
    return Status::Ok;
}

Status SymbolTableRecord::setFlags(int f) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    flags_ = f;
    return Status::Ok;
}

// ---- SymbolTable

const char* SymbolTable::className() const {
    switch (kind_) {
    case TableKind::Block: return "AcDbBlockTable";
    case TableKind::Layer: return "AcDbLayerTable";
    case TableKind::Linetype: return "AcDbLinetypeTable";
    case TableKind::TextStyle: return "AcDbTextStyleTable";
    case TableKind::RegApp: return "AcDbRegAppTable";
    case TableKind::Viewport: return "AcDbViewportTable";
    case TableKind::View: return "AcDbViewTable";
    case TableKind::Ucs: return "AcDbUCSTable";
    case TableKind::DimStyle: return "AcDbDimStyleTable";
    }
    return "AcDbSymbolTable";
}

// Scans the records in order and returns the first live record whose name matches without regard
// to case, or a null id when none does. Each record is read through its own id's database, without
// being opened.
ObjectId SymbolTable::getAt(std::string_view name) const {
    for (ObjectId id : records_) {
        const auto* r = objectCast<const SymbolTableRecord*>(id.database()->peek(id));
        if (r && !r->isErased() && sys::equalsNoCase(r->name(), name)) return id;
    }
    return {};
}

// The checks run in order: record present, table in a database, table open for write, record new,
// and record of this table's kind with a valid name. A name that is already used gives
// DuplicateKey.
Status SymbolTable::add(std::unique_ptr<SymbolTableRecord> record, ObjectId* id) {
    if (!record) return Status::InvalidInput;
    Database* db = database();
    if (!db) return Status::NotInDatabase;
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!record->isNewObject()) return Status::AlreadyInDb;
    if (kindOf(*record) != kind_ || !validRecordName(record->name())) return Status::InvalidInput;
    if (has(record->name())) return Status::DuplicateKey;
    // A layer without a line type is given "Continuous" when that line type exists; otherwise its
    // line type stays null.
    if (auto* layer = objectCast<LayerTableRecord*>(record.get()); layer && layer->linetypeId().isNull()) {
        const ObjectId continuous = db->recordId(TableKind::Linetype, "Continuous");
        if (!continuous.isNull()) layer->setLinetypeId(continuous);
    }
    // The block pointer is taken before the record is moved into the database. Its markers are
    // added only after the record has been added and listed.
    auto* block = objectCast<BlockTableRecord*>(record.get());
    ObjectId added;
    const Status s = db->addObject(std::move(record), objectId(), &added);
    if (s != Status::Ok) return s;
    records_.push_back(added);
    if (block) addBlockMarkers(*db, *block);
    if (id) *id = added;
    return Status::Ok;
}

std::vector<ObjectId> SymbolTable::recordIds(bool includeErased) const {
    // Erased records stay in records_; they are filtered out here only when the caller asks for
    // that.
    if (includeErased) return records_;
    std::vector<ObjectId> out;
    for (ObjectId id : records_) {
        if (!id.isErased()) out.push_back(id);
    }
    return out;
}

// ---- LayerTableRecord

Status LayerTableRecord::setColor(const Color& c) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    constexpr std::uint32_t kMaxRgb = 0xFFFFFF;
    // A colour with rgb set must fit in 24 bits. Otherwise its index must be between 1 and 255, so
    // an index of 0 or 256 is refused.
    if (c.rgb ? *c.rgb > kMaxRgb : (c.index < 1 || c.index > 255)) return Status::InvalidInput;
    color_ = c;
    return Status::Ok;
}

// A layer draws with a real line type: not "ByLayer" or "ByBlock", and one of the layer's own database.
Status LayerTableRecord::setLinetypeId(ObjectId lt) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (lt.isNull()) return Status::NullObjectId;
    if (database() && lt.database() != database()) return Status::WrongDatabase;
    // The record is looked up in the id's own database, so a layer outside a database accepts a
    // line type from any database.
    const auto* record = objectCast<const LinetypeTableRecord*>(lt.database()->peek(lt));
    if (!record) return Status::WrongObjectType;
    if (record->isErased()) return Status::WasErased;
    if (sys::equalsNoCase(record->name(), "ByLayer") || sys::equalsNoCase(record->name(), "ByBlock"))
        return Status::InvalidInput;
    linetype_ = lt;
    return Status::Ok;
}

Status LayerTableRecord::setIsOff(bool off) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    off_ = off;
    return Status::Ok;
}

Status LayerTableRecord::setIsFrozen(bool frozen) {
    // Frozen is flag bit 1 and locked is bit 4. Both go through setFlags, which does the write
    // check.
    return setFlags(frozen ? (flags() | 1) : (flags() & ~1));
}

Status LayerTableRecord::setIsLocked(bool locked) {
    return setFlags(locked ? (flags() | 4) : (flags() & ~4));
}

Status LayerTableRecord::setIsPlottable(bool on) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    plottable_ = on;
    return Status::Ok;
}

// -3 default, -2 by block, -1 by layer, or hundredths of a millimetre up to 2.11 mm.
Status LayerTableRecord::setLineWeight(int w) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // For example, 211 is 2.11 mm and is accepted, while 212 and -4 are refused.
    constexpr int kMinWeight = -3, kMaxWeight = 211;
    if (w < kMinWeight || w > kMaxWeight) return Status::InvalidInput;
    lineweight_ = w;
    return Status::Ok;
}

// ---- LinetypeTableRecord

Status LinetypeTableRecord::setDescription(std::string d) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    description_ = std::move(d);
    return Status::Ok;
}

Status LinetypeTableRecord::setDashes(std::vector<double> dashes) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // Only non-finite values are refused, so the signs of the dashes are kept as given.
    for (double d : dashes) {
        if (!finite(d)) return Status::InvalidInput;
    }
    dashes_ = std::move(dashes);
    return Status::Ok;
}

// The length of one repeat of the pattern: dashes, gaps and dots together.
double LinetypeTableRecord::patternLength() const {
    // The sum uses the magnitudes of the values. For example, {0.5, -0.25, 0} gives 0.75.
    double sum = 0.0;
    for (double d : dashes_) sum += std::fabs(d);
    return sum;
}

Status LinetypeTableRecord::setComplexElements(RawGroups g) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    complex_ = std::move(g);
    return Status::Ok;
}

// ---- TextStyleTableRecord

Status TextStyleTableRecord::setFontFile(std::string f) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    font_ = std::move(f);
    return Status::Ok;
}

Status TextStyleTableRecord::setBigFontFile(std::string f) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    bigFont_ = std::move(f);
    return Status::Ok;
}

Status TextStyleTableRecord::setTextSize(double h) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // A size of zero is accepted, while the width factor below must be strictly positive.
    if (!finite(h) || h < 0.0) return Status::InvalidInput;
    size_ = h;
    return Status::Ok;
}

Status TextStyleTableRecord::setWidthFactor(double w) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!finite(w) || w <= 0.0) return Status::InvalidInput;
    width_ = w;
    return Status::Ok;
}

Status TextStyleTableRecord::setObliquingAngle(double a) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!finite(a)) return Status::InvalidInput;
    oblique_ = a;
    return Status::Ok;
}

Status TextStyleTableRecord::setPriorSize(double h) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!finite(h) || h < 0.0) return Status::InvalidInput;
    prior_ = h;
    return Status::Ok;
}

Status TextStyleTableRecord::setGenerationFlags(int f) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    gen_ = f;
    return Status::Ok;
}

// ---- ViewportTableRecord

Status ViewportTableRecord::setView(const ge::Point2d& center, double height, double aspectRatio) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // The height and aspect ratio must be finite and greater than zero, and the centre must be
    // finite.
    if (!finite(center.x) || !finite(center.y) || !finite(height) || !finite(aspectRatio) || height <= 0.0 ||
        aspectRatio <= 0.0)
        return Status::InvalidInput;
    center_ = center;
    height_ = height;
    aspect_ = aspectRatio;
    return Status::Ok;
}

Status ViewportTableRecord::setUcs(const ge::Point3d& origin, const ge::Vector3d& x, const ge::Vector3d& y) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // Each axis is checked only by its length, which must be finite and not zero.
    const double lx = x.length(), ly = y.length();
    if (!finite(origin.x) || !finite(origin.y) || !finite(origin.z) || !finite(lx) || !finite(ly) || lx == 0.0 ||
        ly == 0.0)
        return Status::InvalidInput;
    ucsOrigin_ = origin;
    ucsX_ = x;
    ucsY_ = y;
    return Status::Ok;
}

Status ViewportTableRecord::setOtherGroups(RawGroups g) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    other_ = std::move(g);
    return Status::Ok;
}

// ---- OpaqueTableRecord

Status OpaqueTableRecord::setGroups(RawGroups g) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    groups_ = std::move(g);
    return Status::Ok;
}

// Any kind that the switch does not list gets the generic record class name.
const char* OpaqueTableRecord::className() const {
    switch (kind_) {
    case TableKind::View: return "AcDbViewTableRecord";
    case TableKind::Ucs: return "AcDbUCSTableRecord";
    case TableKind::DimStyle: return "AcDbDimStyleTableRecord";
    default: return "AcDbSymbolTableRecord";
    }
}

// Every kind has a name here; UNKNOWN is returned only for a value outside the listed kinds.
const char* OpaqueTableRecord::dxfName() const {
    switch (kind_) {
    case TableKind::View: return "VIEW";
    case TableKind::Ucs: return "UCS";
    case TableKind::DimStyle: return "DIMSTYLE";
    case TableKind::Block: return "BLOCK_RECORD";
    case TableKind::Layer: return "LAYER";
    case TableKind::Linetype: return "LTYPE";
    case TableKind::TextStyle: return "STYLE";
    case TableKind::RegApp: return "APPID";
    case TableKind::Viewport: return "VPORT";
    }
    return "UNKNOWN";
}

}  // namespace host::db
