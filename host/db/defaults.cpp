// What every drawing has (tables, default records, layout blocks, the group dictionary), finding records by
// name, and the current layer, line type and text style.
#include <memory>

#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/sys/text_case.h"

namespace host::db {

namespace {

constexpr const char* kModelSpace = "*Model_Space";
constexpr const char* kPaperSpace = "*Paper_Space";
constexpr const char* kGroupDictionary = "ACAD_GROUP";
constexpr int kWhite = 7;

// The nine table kinds, in the order ensureDefaults creates missing tables. The static_assert
// keeps this list and kTableKindCount, the size of Impl::tables, in step.
constexpr TableKind kAllTables[] = {TableKind::Block,    TableKind::Layer, TableKind::Linetype,
                                    TableKind::TextStyle, TableKind::RegApp, TableKind::Viewport,
                                    TableKind::View,      TableKind::Ucs,   TableKind::DimStyle};
static_assert(std::size(kAllTables) == kTableKindCount);

// The record when `id` names a live record of that class in this database, else nullptr.
template <class Record>
const Record* liveRecord(const Database& db, ObjectId id) {
    // An id of another database is refused before this database's peek is asked. A current value
    // that points into another drawing is therefore replaced by ensureDefaults.
    if (id.database() != &db) return nullptr;
    const auto* r = objectCast<const Record*>(db.peek(id));
    return r && !r->isErased() ? r : nullptr;
}

// Finds a record by name or adds the one `make` builds. Used while the database is being set up, when nothing is
// open, so the opens cannot fail.
template <class Make>
ObjectId ensureRecord(Database& db, TableKind kind, std::string_view name, Make make) {
    // An existing record is returned as found, even if `make` would build it differently. When the
    // table does not open, `id` stays null and the caller gets the null id.
    ObjectId id = db.recordId(kind, name);
    if (!id.isNull()) return id;
    ObjectPtr<SymbolTable> table(db.tableId(kind), OpenMode::Write);
    if (table) table->add(make(), &id);
    return id;
}

// Gives a layout block its begin and end marker entities, owned by the block and put on layer "0"
// when that layer exists. When both markers already name objects, it returns without opening the
// block, so nothing is opened for write or recorded for undo.
void ensureBlockMarkers(Database& db, ObjectId blockId, ObjectId layer0) {
    const auto* present = objectCast<const BlockTableRecord*>(db.peek(blockId));
    if (!present || (db.peek(present->blockBegin()) && db.peek(present->blockEnd()))) return;
    ObjectPtr<BlockTableRecord> block(blockId, OpenMode::Write);
    if (!block) return;
    auto addMarker = [&](std::unique_ptr<Entity> marker) {
        if (!layer0.isNull()) marker->setLayer(layer0);
        ObjectId id;
        db.addObject(std::move(marker), blockId, &id);
        return id;
    };
    // Each marker is checked on its own: a block that still has its end keeps it and only gets a
    // new begin.
    if (block->blockBegin().isNull() || !db.peek(block->blockBegin()))
        block->attachBlockBegin(addMarker(std::make_unique<BlockBegin>()));
    if (block->blockEnd().isNull() || !db.peek(block->blockEnd()))
        block->attachBlockEnd(addMarker(std::make_unique<BlockEnd>()));
}

}  // namespace

// The order matters. Tables come first so ensureRecord can open them. "Continuous" comes before
// layer "0", which takes its id. Layer "0" comes before the markers, which use it. The
// current-value fallbacks come last, once the records they fall back to exist.
void Database::ensureDefaults() {
    for (TableKind kind : kAllTables) {
        const auto* table = objectCast<const SymbolTable*>(peek(tableId(kind)));
        // A table id that names nothing, an erased table or a table of another kind gets a new
        // table, added with the null owner. The object the old id named stays in the database.
        if (table && table->kind() == kind && !table->isErased()) continue;
        ObjectId id;
        addObject(std::make_unique<SymbolTable>(kind), {}, &id);
        setTableId(kind, id);
    }

    ensureRecord(*this, TableKind::Linetype, "ByBlock",
                 [] { return std::make_unique<LinetypeTableRecord>("ByBlock"); });
    const ObjectId byLayer = ensureRecord(*this, TableKind::Linetype, "ByLayer",
                                          [] { return std::make_unique<LinetypeTableRecord>("ByLayer"); });
    const ObjectId continuous = ensureRecord(*this, TableKind::Linetype, "Continuous", [] {
        auto r = std::make_unique<LinetypeTableRecord>("Continuous");
        r->setDescription("Solid line");
        return r;
    });
    const ObjectId layer0 = ensureRecord(*this, TableKind::Layer, "0", [&] {
        auto r = std::make_unique<LayerTableRecord>("0");
        r->setColor(Color::fromIndex(kWhite));
        r->setLinetypeId(continuous);
        return r;
    });
    const ObjectId standard = ensureRecord(*this, TableKind::TextStyle, "Standard",
                                           [] { return std::make_unique<TextStyleTableRecord>("Standard"); });
    ensureRecord(*this, TableKind::RegApp, "ACAD", [] { return std::make_unique<RegAppTableRecord>("ACAD"); });
    ensureRecord(*this, TableKind::Viewport, "*Active",
                 [] { return std::make_unique<ViewportTableRecord>("*Active"); });
    const ObjectId model = ensureRecord(*this, TableKind::Block, kModelSpace,
                                        [] { return std::make_unique<BlockTableRecord>(kModelSpace); });
    const ObjectId paper = ensureRecord(*this, TableKind::Block, kPaperSpace,
                                        [] { return std::make_unique<BlockTableRecord>(kPaperSpace); });
    ensureBlockMarkers(*this, model, layer0);
    ensureBlockMarkers(*this, paper, layer0);

    // Same rule for the named-object dictionary: a missing or erased one is replaced by a new one,
    // and nod_ takes the new id.
    const auto* nod = objectCast<const Dictionary*>(peek(nod_));
    if (!nod || nod->isErased()) {
        addObject(std::make_unique<Dictionary>(), {}, &nod_);
        nod = objectCast<const Dictionary*>(peek(nod_));
    }
    // "ACAD_GROUP" is added only when the name is absent. An existing entry is kept, whatever it
    // holds.
    if (!nod->has(kGroupDictionary)) {
        ObjectPtr<Dictionary> writable(nod_, OpenMode::Write);
        if (writable) writable->setAt(kGroupDictionary, std::make_unique<Dictionary>());
    }

    // Set directly rather than through the setters, so layer "0" becomes current even when it is
    // frozen, which setCurrentLayer would refuse.
    if (!liveRecord<LayerTableRecord>(*this, clayer_)) clayer_ = layer0;
    if (!liveRecord<LinetypeTableRecord>(*this, celtype_)) celtype_ = byLayer;
    if (!liveRecord<TextStyleTableRecord>(*this, textStyle_)) textStyle_ = standard;
}

// Null id when the table id names nothing or an object that is not a SymbolTable.
ObjectId Database::recordId(TableKind kind, std::string_view name) const {
    const auto* table = objectCast<const SymbolTable*>(peek(tableId(kind)));
    return table ? table->getAt(name) : ObjectId();
}

std::string Database::recordName(ObjectId id) const {
    if (id.isNull()) return {};
    // Peeks through the id's own database, so a record of another open database is named too.
    const auto* r = objectCast<const SymbolTableRecord*>(id.database()->peek(id));
    return r ? r->name() : std::string();
}

namespace {

// `cached` is Impl's mutable modelSpace or paperSpace. It is kept while it still names a live
// block whose name matches without case, and is otherwise looked up again by name. For example,
// after the block it held is erased, the next call searches the table afresh.
ObjectId layoutBlock(const Database& db, ObjectId& cached, const char* name) {
    const auto* block = objectCast<const BlockTableRecord*>(db.peek(cached));
    // The stored name is nearly always spelled as asked: the same bytes spare the comparison without case.
    if (!block || block->isErased() || (block->name() != name && !sys::equalsNoCase(block->name(), name)))
        cached = db.recordId(TableKind::Block, name);
    return cached;
}

}  // namespace

ObjectId Database::modelSpaceId() const {
    return layoutBlock(*this, impl_->modelSpace, kModelSpace);
}

ObjectId Database::paperSpaceId() const {
    return layoutBlock(*this, impl_->paperSpace, kPaperSpace);
}

ObjectId Database::groupDictionaryId() const {
    const auto* nod = objectCast<const Dictionary*>(peek(nod_));
    return nod ? nod->getAt(kGroupDictionary) : ObjectId();
}

// ---- current values

namespace {

template <class Record>
Status checkCurrentRecord(const Database& db, ObjectId id) {
    if (id.isNull()) return Status::NullObjectId;
    if (id.database() != &db) return Status::WrongDatabase;
    const DbObject* o = db.peek(id);
    if (!o) return Status::NullObjectId;
    if (!objectCast<const Record*>(o)) return Status::KeyNotFound;  // a record of another table
    if (o->isErased()) return Status::WasErased;
    return Status::Ok;
}

}  // namespace

Status Database::setCurrentLayer(ObjectId layer) {
    const Status s = checkCurrentRecord<LayerTableRecord>(*this, layer);
    if (s != Status::Ok) return s;
    // The cast relies on checkCurrentRecord having matched the class. Only the layer has this
    // extra test; line types and text styles have no such state to refuse.
    if (static_cast<const LayerTableRecord*>(peek(layer))->isFrozen()) return Status::NotApplicable;
    clayer_ = layer;
    return Status::Ok;
}

Status Database::setCurrentLinetype(ObjectId lt) {
    const Status s = checkCurrentRecord<LinetypeTableRecord>(*this, lt);
    if (s == Status::Ok) celtype_ = lt;
    return s;
}

Status Database::setCurrentTextStyle(ObjectId style) {
    const Status s = checkCurrentRecord<TextStyleTableRecord>(*this, style);
    if (s == Status::Ok) textStyle_ = style;
    return s;
}

}  // namespace host::db
