// A drawing database's objects: the session's registry of databases, adding objects, handles, and opening and
// closing objects with the statuses callers rely on.
#include "host/db/database.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>

#include "host/db/database_impl.h"

namespace host::db {

// ---- the session's databases

namespace {

// Serial numbers start at 1 so that word 0 of an entity name is never 0; they are never given twice.
std::atomic<std::uint64_t> nextSerial{1};

// Every live database by its serial, guarded by the mutex, together with the working drawing.
struct Registry {
    std::mutex mutex;
    std::map<std::uint64_t, Database*> bySerial;
    // Read without the mutex: every entity asks for the working drawing, often millions of times a command.
    std::atomic<Database*> working{nullptr};
};

// Built on first use, so a database created during static initialisation still finds the registry
// ready.
Registry& registry() {
    static Registry r;
    return r;
}

// When the seed reaches this top value, takeHandle starts handing out free lower handles, and
// addObject never raises the seed beyond it.
constexpr std::uint64_t kLastHandle = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// The acquire load pairs with the release store in setWorkingDatabase, so a reader that sees the
// pointer also sees what was written before it was set.
Database* workingDatabase() {
    return registry().working.load(std::memory_order_acquire);
}

void setWorkingDatabase(Database* db) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.working.store(db, std::memory_order_release);
}

// nullptr for a serial that was never given or whose database is destroyed; nothing keeps the
// database alive once the lock is released.
Database* databaseBySerial(std::uint64_t serial) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.bySerial.find(serial);
    return it == r.bySerial.end() ? nullptr : it->second;
}

// The serial comes from the shared atomic counter, and the database is registered before
// ensureDefaults runs; modified_ is cleared afterwards, so a new database starts unmodified
// whatever adding its defaults did.
Database::Database(bool empty) : impl_(std::make_unique<Impl>()), serial_(nextSerial++) {
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.bySerial[serial_] = this;
    }
    if (!empty) ensureDefaults();
    modified_ = false;
}

// An object still open here would be closed later through a dangling database: stop while the cause is known.
Database::~Database() {
    // Any slot still held by a reader or the writer ends the program, printing the object's class
    // and handle to stderr.
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.isOpen() || !s.object) continue;
        std::fprintf(stderr,
                     "host::db: a drawing is being closed while its %s with handle %s is still open. Close every "
                     "ObjectPtr (let it go out of scope) before the Database.\n",
                     s.object->className(), s.handle.text().c_str());
        std::fflush(stderr);
        std::abort();
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.bySerial.erase(serial_);
    // A relaxed load is enough because every store to working is made under this same mutex;
    // clearing the pointer keeps workingDatabase from returning a destroyed database.
    if (r.working.load(std::memory_order_relaxed) == this) r.working.store(nullptr, std::memory_order_release);
}

// ---- objects

Status Database::addObject(std::unique_ptr<DbObject> object, ObjectId owner, ObjectId* id, Handle handle) {
    if (!object) return Status::InvalidInput;
    if (!object->id_.isNull()) return Status::AlreadyInDb;
    if (!owner.isNull() && owner.database() != this) return Status::WrongDatabase;
    // Slot indices are 32-bit, so objects are refused once the slot count reaches the largest of
    // them.
    if (impl_->slots.size() >= std::numeric_limits<std::uint32_t>::max()) return Status::InvalidInput;
    if (handle.isNull()) {
        handle = takeHandle();
    } else {
        if (impl_->byHandle.contains(handle.value)) return Status::DuplicateKey;
        // A handle given by the caller pushes the seed past it, so takeHandle will not hand it out
        // again: handle 0x2A raises the seed to at least 0x2B, and kLastHandle cannot be passed,
        // so the seed stops there.
        raiseHandSeed(Handle(handle.value == kLastHandle ? kLastHandle : handle.value + 1));
    }

    const auto index = static_cast<std::uint32_t>(impl_->slots.size());
    object->id_ = ObjectId(this, index);
    object->owner_ = owner;
    impl_->slots.push_back({nullptr, handle});
    impl_->slots.back().put(std::move(object));
    impl_->byHandle.insert(handle.value, index);
    impl_->recordCreation(index);
    markModified();
    if (id) *id = ObjectId(this, index);
    return Status::Ok;
}

ObjectId Database::idFromHandle(Handle h) const {
    const std::optional<std::uint32_t> index = impl_->byHandle.find(h.value);
    // A handle whose slot no longer holds an object, because its creation was undone, gives the
    // null id.
    if (!index || !impl_->slots[*index].object) return {};
    return ObjectId(const_cast<Database*>(this), *index);
}

Handle Database::handleOf(ObjectId id) const {
    const Impl::Slot* s = impl_->slotOf(this, id);
    return s ? s->handle : Handle();
}

Status Database::moveToNextHandle(ObjectId id) {
    Impl::Slot* s = impl_->slotOf(this, id);
    if (!s) return Status::NullObjectId;
    // The new handle is taken before the old one leaves the index, and the slot keeps its index,
    // so the object's id does not change.
    const Handle next = takeHandle();
    impl_->byHandle.erase(s->handle.value);
    s->handle = next;
    impl_->byHandle.insert(s->handle.value, id.index());
    return Status::Ok;
}

// The seed and up. A file may give its objects handles up to the top of the 64-bit range (some writers spread
// them over all of it): past the top, the lowest handle no object holds. There is always one, since a drawing
// holds fewer than 2^32 objects.
Handle Database::takeHandle() {
    // Below the top, handles come from the seed in order: a seed of 5 gives 5 and leaves 6. Once
    // the seed is kLastHandle it is never handed out; freeBelowSeed_ climbs past every handle in
    // use and gives the first gap.
    if (nextHandle_ != kLastHandle) return Handle(nextHandle_++);
    while (impl_->byHandle.contains(freeBelowSeed_)) ++freeBelowSeed_;
    return Handle(freeBelowSeed_++);
}

void Database::raiseHandSeed(Handle h) {
    // This only raises the seed, so handles already given stay below it.
    if (h.value > nextHandle_) nextHandle_ = h.value;
}

namespace {

// An entity on a locked layer may be read but not changed.
bool isOnLockedLayer(const Database& db, const DbObject& object) {
    const Entity* entity = object.asEntity();
    if (!entity) return false;
    const auto* layer = objectCast<const LayerTableRecord*>(db.peek(entity->layerId()));
    // A missing layer counts as unlocked, and so does any object that is not an entity.
    return layer && layer->isLocked();
}

}  // namespace

// An object may have any number of readers, or one writer and no readers; a read open skips the
// locked-layer check, so locked entities can still be read.
Status Database::openObject(ObjectId id, OpenMode mode, DbObject*& out, bool openErased) {
    out = nullptr;
    if (id.isNull()) return Status::NullObjectId;
    if (id.database() != this) return Status::WrongDatabase;
    Impl::Slot* s = impl_->slotOf(this, id);
    if (!s) return Status::NullObjectId;
    if (!s->object) return Status::WasErased;  // its creation was undone
    if (s->object->isErased() && !openErased) return Status::WasErased;
    if (s->writer) return Status::WasOpenForWrite;
    if (mode == OpenMode::Read) {
        ++s->readers;
        out = s->object.get();
        return Status::Ok;
    }
    if (s->readers > 0) return Status::WasOpenForRead;
    if (isOnLockedLayer(*this, *s->object)) return Status::OnLockedLayer;
    // The state before the change is recorded before the writer flag is set, and the database is
    // marked modified at open as well as at close.
    impl_->recordBeforeChange(id.index());
    s->writer = true;
    markModified();
    out = s->object.get();
    return Status::Ok;
}

Status Database::closeObject(ObjectId id, OpenMode mode) {
    if (id.isNull()) return Status::NullObjectId;
    if (id.database() != this) return Status::WrongDatabase;
    Impl::Slot* s = impl_->slotOf(this, id);
    if (!s) return Status::NullObjectId;
    if (mode == OpenMode::Write) {
        if (!s->writer) return Status::NotOpenForWrite;
        s->writer = false;
        markModified();  // the extents may have changed while it was open
        return Status::Ok;
    }
    // Closing for read when no reader is open is refused, so the count never goes below zero.
    if (s->readers == 0) return Status::InvalidInput;
    --s->readers;
    return Status::Ok;
}

Status Database::upgradeOpen(ObjectId id) {
    if (id.isNull()) return Status::NullObjectId;
    if (id.database() != this) return Status::WrongDatabase;
    Impl::Slot* s = impl_->slotOf(this, id);
    if (!s || !s->object) return Status::NullObjectId;
    if (s->writer) return Status::WasOpenForWrite;
    if (s->readers == 0) return Status::InvalidInput;  // not open: open it for write instead
    if (s->readers > 1) return Status::WasOpenForRead;
    if (isOnLockedLayer(*this, *s->object)) return Status::OnLockedLayer;
    impl_->recordBeforeChange(id.index());
    // The caller's single read open becomes the write open, so it must be closed for write: a
    // close for read would now find no reader.
    s->readers = 0;
    s->writer = true;
    markModified();
    return Status::Ok;
}

// Runs the same checks as a write open, without opening the object or recording anything; an
// erased object is always refused here.
Status Database::writeOpenStatus(ObjectId id) const {
    if (id.isNull()) return Status::NullObjectId;
    if (id.database() != this) return Status::WrongDatabase;
    const Impl::Slot* s = impl_->slotOf(this, id);
    if (!s) return Status::NullObjectId;
    if (!s->object || s->object->isErased()) return Status::WasErased;
    if (s->writer) return Status::WasOpenForWrite;
    if (s->readers > 0) return Status::WasOpenForRead;
    if (isOnLockedLayer(*this, *s->object)) return Status::OnLockedLayer;
    return Status::Ok;
}

bool Database::isOpenForWrite(ObjectId id) const {
    const Impl::Slot* s = impl_->slotOf(this, id);
    return s && s->writer;
}

// Returns the object without opening it: no reader is counted, and an erased object is returned
// too.
const DbObject* Database::peek(ObjectId id) const {
    const Impl::Slot* s = impl_->slotOf(this, id);
    return s ? s->object.get() : nullptr;
}

bool Database::isErased(ObjectId id) const {
    const Impl::Slot* s = impl_->slotOf(this, id);
    return !s || !s->isLive();
}

void Database::noteErased(const DbObject& object) {
    Impl::Slot* s = impl_->slotOf(this, object.objectId());
    // The slot's flag is updated only when the slot holds this very object.
    if (s && s->object.get() == &object) s->erased = object.isErased();
}

std::vector<ObjectId> Database::allObjectIds(bool includeErased) const {
    std::vector<ObjectId> out;
    out.reserve(impl_->byHandle.size());
    // Ids come in the order byHandle walks its handle keys, not in slot order.
    impl_->byHandle.forEachInOrder([&](std::uint64_t, std::uint32_t index) {
        const DbObject* o = impl_->slots[index].object.get();
        if (o && (includeErased || !o->isErased())) out.emplace_back(const_cast<Database*>(this), index);
    });
    return out;
}

std::size_t Database::objectCount() const {
    std::size_t n = 0;
    // Walks every slot, so the cost grows with every object ever added, erased ones included.
    for (const Impl::Slot& s : impl_->slots) n += (s.object && !s.object->isErased()) ? 1 : 0;
    return n;
}

void Database::markModified() {
    modified_ = true;
    // Every change drops the cached extents.
    impl_->extents.reset();
}

// ---- tables

ObjectId Database::tableId(TableKind kind) const {
    return impl_->tables[static_cast<std::size_t>(kind)];
}

void Database::setTableId(TableKind kind, ObjectId id) {
    impl_->tables[static_cast<std::size_t>(kind)] = id;
}

}  // namespace host::db
