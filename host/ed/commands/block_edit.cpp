// Block definitions: purging unused ones, defining one from entities, reading a drawing file into one, references.
#include "host/ed/commands/block_edit.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "host/dxf/dxf_file.h"
#include "host/ed/commands/entity_copy.h"
#include "host/ed/transcript.h"
#include "host/ed/wildcard.h"
#include "host/sys/paths.h"
#include "host/sys/text_case.h"

namespace host::ed {

namespace {

using db::ObjectId;
using db::OpenMode;
using db::Status;

// Appended by findDrawingFile when the name given has no extension of its own, so "parts/bolt" is
// looked for as "parts/bolt.dxf".
constexpr std::string_view kDrawingExtension = ".dxf";
// A block record with this flag bit set is never offered for purging by isPurgeable.
constexpr int kBlockFlagXref = 4;

// Null when `id` does not lead to a block table record; every caller checks before use.
const db::BlockTableRecord* blockRecord(const db::Database& database, ObjectId id) {
    return db::objectCast<const db::BlockTableRecord*>(database.peek(id));
}

// An empty list when the block table cannot be read, so the walks below simply find nothing.
std::vector<ObjectId> blockIds(const db::Database& database) {
    const auto* table = db::objectCast<const db::SymbolTable*>(database.peek(database.tableId(db::TableKind::Block)));
    return table ? table->recordIds() : std::vector<ObjectId>();
}

// The definitions in use: those live references reach from the layouts, following nested references.
std::set<ObjectId> usedBlocks(const db::Database& database) {
    // Only definitions reached through a reference land here; a layout itself is a starting point,
    // not an entry.
    std::set<ObjectId> used;
    std::vector<ObjectId> todo;
    for (ObjectId id : blockIds(database)) {
        const db::BlockTableRecord* b = blockRecord(database, id);
        if (b && b->isLayout()) todo.push_back(id);
    }
    // Each definition is walked once, so a definition that (wrongly) holds itself cannot loop.
    std::set<ObjectId> walked;
    while (!todo.empty()) {
        const ObjectId id = todo.back();
        todo.pop_back();
        if (!walked.insert(id).second) continue;
        const db::BlockTableRecord* b = blockRecord(database, id);
        if (!b) continue;
        for (ObjectId e : b->entityIds()) {
            const auto* ref = db::objectCast<const db::BlockReference*>(database.peek(e));
            if (!ref || ref->blockTableRecord().isNull()) continue;
            // The target is marked used even when it cannot be read, so a reference to a broken
            // record still keeps its name from being purged.
            used.insert(ref->blockTableRecord());
            todo.push_back(ref->blockTableRecord());
        }
    }
    return used;
}

// Layouts, anonymous, dependent and xref-flagged records, and names that are empty or start with
// '*', are never purgeable; defineBlock also uses this to refuse redefining such records.
bool isPurgeable(const db::BlockTableRecord& b) {
    return !b.isLayout() && !b.isAnonymous() && !b.isDependent() && (b.flags() & kBlockFlagXref) == 0 &&
           !b.name().empty() && b.name().front() != '*';
}

// Opens the object for write and erases it; when the open fails, the open's status is answered
// instead.
Status eraseObject(ObjectId id) {
    db::ObjectPtr<db::DbObject> object(id, OpenMode::Write);
    return object ? object->erase() : object.status();
}

// True when `block` is `target` or holds a reference that reaches it.
bool reaches(const db::Database& database, ObjectId block, ObjectId target, std::set<ObjectId>& walked) {
    if (block == target) return true;
    // The `walked` set is shared across the whole query, so each block is read at most once and a
    // cycle ends here with false.
    if (!walked.insert(block).second) return false;
    const db::BlockTableRecord* b = blockRecord(database, block);
    if (!b) return false;
    for (ObjectId e : b->entityIds()) {
        const auto* ref = db::objectCast<const db::BlockReference*>(database.peek(e));
        if (ref && reaches(database, ref->blockTableRecord(), target, walked)) return true;
    }
    return false;
}

// True when a block may be named so (the rules of the block table, checked on a record of no table).
bool isValidBlockName(std::string_view name) {
    // A free-standing record applies the table's naming rules through setName. The caller must
    // pass a non-empty name, since front() is read: defineBlock and blockForInsert check emptiness
    // first.
    db::BlockTableRecord probe;
    return probe.setName(std::string(name)) == Status::Ok && !probe.isLayout() && name.front() != '*';
}

}  // namespace

// Names come in block-table order. A definition reached only from another unused definition is
// itself counted as used, so purging the outer one first is needed before the inner one shows up
// here.
std::vector<std::string> unusedBlocks(const db::Database& database, std::string_view pattern) {
    std::vector<std::string> names;
    const std::set<ObjectId> used = usedBlocks(database);
    for (ObjectId id : blockIds(database)) {
        const db::BlockTableRecord* b = blockRecord(database, id);
        if (b && !used.count(id) && isPurgeable(*b) && wildcardMatch(b->name(), pattern, true))
            names.push_back(b->name());
    }
    return names;
}

// Names are matched case-insensitively against the current unused list; names that are not unused
// are skipped silently. Example: A and B are unused, and A holds a reference to B; asking for {B}
// alone purges nothing, since A stays and keeps B, while {A, B} purges both.
std::vector<std::string> purgeBlocks(db::Database& database, const std::vector<std::string>& names) {
    const std::vector<std::string> unused = unusedBlocks(database);
    std::set<ObjectId> going;
    for (const std::string& name : names) {
        const bool isUnused = std::any_of(unused.begin(), unused.end(),
                                          [&](const std::string& u) { return sys::equalsNoCase(u, name); });
        if (isUnused) going.insert(database.recordId(db::TableKind::Block, name));
    }
    // A definition that stays and refers to one that would go keeps it; repeat until nothing more is kept.
    for (bool kept = true; kept;) {
        // Keeping one definition makes it a stayer whose own references must be kept too, so the
        // scan repeats until a full pass removes nothing from `going`.
        kept = false;
        for (ObjectId id : blockIds(database)) {
            if (going.count(id)) continue;
            const db::BlockTableRecord* b = blockRecord(database, id);
            for (ObjectId e : b ? b->entityIds() : std::vector<ObjectId>()) {
                const auto* ref = db::objectCast<const db::BlockReference*>(database.peek(e));
                if (ref && going.erase(ref->blockTableRecord())) kept = true;
            }
        }
    }
    std::vector<std::string> purged;
    for (ObjectId id : blockIds(database)) {
        if (!going.count(id)) continue;
        // The name is copied before the record is erased.
        const std::string name = blockRecord(database, id)->name();
        // The definition's entities go first, then the record; a name is reported only when the
        // record's own erase succeeds.
        for (ObjectId e : blockRecord(database, id)->entityIds()) eraseObject(e);
        if (eraseObject(id) == Status::Ok) purged.push_back(name);
    }
    return purged;
}

std::vector<std::string> purgeUnusedBlocks(db::Database& database, std::string_view pattern) {
    return purgeBlocks(database, unusedBlocks(database, pattern));
}

// Only references reachable from a layout count: a reference inside an unused definition does not
// make its target referenced.
bool isBlockReferenced(const db::Database& database, ObjectId block) { return usedBlocks(database).count(block) > 0; }

DefineBlockOutcome defineBlock(db::Database& database, std::string_view name, const ge::Point3d& base,
                               const std::vector<ObjectId>& entities, bool redefine, ObjectId* block) {
    // The empty check must come first, because isValidBlockName reads the first character.
    if (name.empty() || !isValidBlockName(name)) return DefineBlockOutcome::InvalidName;
    ObjectId id = database.recordId(db::TableKind::Block, name);
    if (!id.isNull()) {
        if (!redefine) return DefineBlockOutcome::Exists;
        const db::BlockTableRecord* b = blockRecord(database, id);
        // Redefining a layout, an xref or any other record isPurgeable rejects is answered as an
        // invalid name.
        if (!b || !isPurgeable(*b)) return DefineBlockOutcome::InvalidName;
    }
    std::vector<const db::Entity*> sources;
    for (ObjectId e : entities) {
        // Entities of another database, erased ones and repeats are dropped, so selecting one
        // entity twice copies it once.
        if (e.database() != &database) continue;
        const auto* entity = db::objectCast<const db::Entity*>(database.peek(e));
        if (!entity || entity->isErased()) continue;
        if (std::find(sources.begin(), sources.end(), entity) != sources.end()) continue;
        // The self-reference check applies only when redefining: a block that does not exist yet
        // cannot be reached by any reference.
        if (const auto* ref = db::objectCast<const db::BlockReference*>(entity); ref && !id.isNull()) {
            std::set<ObjectId> walked;
            if (reaches(database, ref->blockTableRecord(), id, walked)) return DefineBlockOutcome::SelfReference;
        }
        sources.push_back(entity);
    }
    // Returned before anything in the drawing has changed.
    if (sources.empty()) return DefineBlockOutcome::NothingToAdd;

    const bool existed = !id.isNull();
    // A redefinition keeps the record's id and replaces its contents and origin.
    if (existed) {
        db::ObjectPtr<db::BlockTableRecord> b(id, OpenMode::Write);
        if (!b) return DefineBlockOutcome::Failed;
        for (ObjectId e : b->entityIds()) eraseObject(e);
        b->setOrigin(base);
    } else {
        auto record = std::make_unique<db::BlockTableRecord>(std::string(name));
        record->setOrigin(base);
        db::ObjectPtr<db::SymbolTable> table(database.tableId(db::TableKind::Block), OpenMode::Write);
        if (!table || table->add(std::move(record), &id) != Status::Ok) return DefineBlockOutcome::Failed;
    }
    // Copies use the identity matrix: entities keep their coordinates, and `base` becomes the
    // definition's origin.
    EntityCopier copier(database);
    for (const db::Entity* e : sources) {
        if (copier.copy(*e, id, ge::Matrix3d::identity()) != Status::Ok) return DefineBlockOutcome::Failed;
    }
    // The originals are erased only after every copy has succeeded.
    for (const db::Entity* e : sources) eraseObject(e->objectId());
    if (block) *block = id;
    return existed ? DefineBlockOutcome::Redefined : DefineBlockOutcome::Defined;
}

// Candidates are tried in order: the name as resolved by resolveDrawingPath, then, for a relative
// name, the same name in the current drawing's folder. The first regular file wins; the error_code
// form makes a missing or unreadable path count as not found instead of throwing.
std::optional<std::filesystem::path> findDrawingFile(std::string_view name, const db::Database& current) {
    if (name.empty()) return std::nullopt;
    std::string stored(name);
    if (sys::extensionOf(stored).empty()) stored += kDrawingExtension;
    std::vector<std::filesystem::path> candidates{sys::resolveDrawingPath(stored)};
    const std::filesystem::path native = sys::toNativePath(stored);
    if (native.is_relative() && !current.fileName().empty()) {
        const std::string inFolder = (current.fileName().parent_path() / native).string();
        candidates.push_back(sys::resolveDrawingPath(inFolder));
    }
    for (const std::filesystem::path& p : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

ObjectId blockForInsert(db::Database& database, std::string_view name, std::string* error) {
    // A block of the very name given comes first: "Part_100.5x50" names a block, not the file "Part_100.5x50" of
    // block "Part_100".
    if (!name.empty() && isValidBlockName(name)) {
        if (ObjectId existing = database.recordId(db::TableKind::Block, name); !existing.isNull()) return existing;
    }
    // The block takes the file's stem: "Part_100.5x50" as a file gives block "Part_100".
    const std::string blockName(sys::stemOf(name));
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return ObjectId();
    };
    if (blockName.empty() || !isValidBlockName(blockName))
        return fail("\"" + std::string(name) + "\" cannot be a block name.");
    // A definition already holding the stem's name is used as it is, and the file is not read.
    if (ObjectId existing = database.recordId(db::TableKind::Block, blockName); !existing.isNull()) return existing;

    const std::optional<std::filesystem::path> file = findDrawingFile(name, database);
    if (!file) return fail("Cannot find the drawing file \"" + std::string(name) + "\".");
    const dxf::ReadResult read = dxf::readDxfFile(*file);
    if (!read) return fail(read.error);
    // What the reader repaired is told here too, as when the drawing is opened.
    for (const std::string& note : read.notes) print("\n" + note);
    const db::Database& source = *read.database;

    // The source drawing's base point becomes the definition's origin, so inserting at a point
    // places that base point there.
    auto record = std::make_unique<db::BlockTableRecord>(blockName);
    record->setOrigin(source.header().insBase);
    record->setInsertUnits(source.header().insUnits);
    ObjectId id;
    {
        db::ObjectPtr<db::SymbolTable> table(database.tableId(db::TableKind::Block), OpenMode::Write);
        if (!table || table->add(std::move(record), &id) != Status::Ok)
            return fail("The block \"" + blockName + "\" cannot be defined.");
    }
    // Only the source's model space is copied; entities of its other layouts are not.
    EntityCopier copier(database);
    const db::BlockTableRecord* ms = blockRecord(source, source.modelSpaceId());
    for (ObjectId e : ms ? ms->entityIds() : std::vector<ObjectId>()) {
        const auto* entity = db::objectCast<const db::Entity*>(source.peek(e));
        if (!entity) continue;
        const Status s = copier.copy(*entity, id, ge::Matrix3d::identity());
        if (s != Status::Ok) {
            // The new record is erased on the first copy failure, and the message names the entity
            // that could not be copied.
            eraseObject(id);
            return fail(file->string() + ": an entity (" + entity->dxfName() + " " + entity->handle().text() +
                        ") cannot be copied: " + db::statusText(s));
        }
    }
    return id;
}

// Scale is set before rotation and the first failing status is answered. The reference always goes
// into model space, and `block` must be a block record of this database.
Status insertBlock(db::Database& database, ObjectId block, const ge::Point3d& position, const ge::Vector3d& scale,
                   double rotation, ObjectId* reference) {
    if (!blockRecord(database, block)) return Status::InvalidInput;
    auto ref = std::make_unique<db::BlockReference>(position, block);
    Status s = ref->setScaleFactors(scale);
    if (s == Status::Ok) s = ref->setRotation(rotation);
    if (s != Status::Ok) return s;
    db::ObjectPtr<db::BlockTableRecord> ms(database.modelSpaceId(), OpenMode::Write);
    if (!ms) return ms.status();
    return ms->appendEntity(std::move(ref), reference);
}

}  // namespace host::ed
