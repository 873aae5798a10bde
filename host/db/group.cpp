// Groups: a described, ordered set of entities, named by its entry in the group dictionary.
#include <algorithm>
#include <unordered_set>

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/object_change.h"

namespace host::db {

namespace {

// Why an id cannot join the group, or Ok.
Status checkNewMember(const Group& group, ObjectId id) {
    // The checks run in a fixed order: null id, wrong database, no object, not an entity, erased,
    // already a member. The first that fails is the status returned.
    if (id.isNull()) return Status::NullObjectId;
    // A group not yet in a database accepts an id from any database; the next line then looks the
    // id up in its own database.
    if (group.database() && id.database() != group.database()) return Status::WrongDatabase;
    const DbObject* o = id.database()->peek(id);
    if (!o) return Status::NullObjectId;
    if (!objectCast<const Entity*>(o)) return Status::WrongObjectType;
    if (o->isErased()) return Status::WasErased;
    // has is a linear search of the members, so each check costs time in proportion to the group's
    // size.
    if (group.has(id)) return Status::DuplicateKey;
    return Status::Ok;
}

// A group's name exists only as the key its owner dictionary files it under. Without a database,
// or with an owner that is not a dictionary, there is no name.
const Dictionary* owningDictionary(const Group& group) {
    Database* db = group.database();
    return db ? objectCast<const Dictionary*>(db->peek(group.ownerId())) : nullptr;
}

}  // namespace

std::string Group::name() const {
    const Dictionary* dict = owningDictionary(*this);
    return dict ? dict->nameOf(objectId()) : std::string();
}

Status Group::setName(std::string name) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (!database()) return Status::NotInDatabase;
    // The order matters: first write access and a database, then an owner that is a dictionary,
    // then a current name. Only after all of these is the dictionary itself changed.
    if (!owningDictionary(*this)) return Status::NotApplicable;
    const std::string current = this->name();
    if (current.empty()) return Status::KeyNotFound;
    // The rename is done on the owner dictionary, opened through changeObject, and not on the
    // group. The dictionary's status is returned as it is.
    return detail::changeObject<Dictionary>(ownerId(),
                                            [&](Dictionary& d) { return d.rename(current, std::move(name)); });
}

Status Group::setDescription(std::string d) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    description_ = std::move(d);
    return Status::Ok;
}

Status Group::setSelectable(bool on) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    selectable_ = on;
    return Status::Ok;
}

Status Group::append(ObjectId id) {
    // Appending inserts at the end, so a single id gets the same checks as insertAt.
    return insertAt(unsigned(members_.size()), id);
}

// All or nothing: one bad id (or the same id twice) adds none.
Status Group::append(const std::vector<ObjectId>& ids) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    std::unordered_set<ObjectId> seen;
    for (ObjectId id : ids) {
        const Status s = checkNewMember(*this, id);
        if (s != Status::Ok) return s;
        // seen catches an id given twice within ids. checkNewMember cannot catch that, since it
        // only compares against members already in the group.
        if (!seen.insert(id).second) return Status::DuplicateKey;
    }
    // This is reached only after every id has passed, so the group changes once or not at all.
    members_.insert(members_.end(), ids.begin(), ids.end());
    return Status::Ok;
}

Status Group::prepend(ObjectId id) {
    return insertAt(0, id);
}

Status Group::insertAt(unsigned index, ObjectId id) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // index may equal the size, which inserts at the end.
    if (index > members_.size()) return Status::InvalidIndex;
    const Status s = checkNewMember(*this, id);
    if (s != Status::Ok) return s;
    members_.insert(members_.begin() + index, id);
    return Status::Ok;
}

Status Group::remove(ObjectId id) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // Only the first occurrence of id is removed.
    auto it = std::find(members_.begin(), members_.end(), id);
    if (it == members_.end()) return Status::KeyNotFound;
    members_.erase(it);
    return Status::Ok;
}

Status Group::removeAt(unsigned index) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    if (index >= members_.size()) return Status::InvalidIndex;
    members_.erase(members_.begin() + index);
    return Status::Ok;
}

Status Group::transfer(unsigned from, unsigned to, unsigned count) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    const std::uint64_t n = members_.size();
    // The bounds are checked with 64-bit sums, so from + count cannot wrap. to + count <= size
    // keeps to inside the list once the moved run is taken out. Example: A B C D E with
    // transfer(1, 3, 2) takes B C, leaves A D E, and inserts at 3 to give A D E B C.
    if (std::uint64_t(from) + count > n || std::uint64_t(to) + count > n) return Status::InvalidIndex;
    std::vector<ObjectId> moved(members_.begin() + from, members_.begin() + from + count);
    members_.erase(members_.begin() + from, members_.begin() + from + count);
    members_.insert(members_.begin() + to, moved.begin(), moved.end());
    return Status::Ok;
}

Status Group::reverse() {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    std::reverse(members_.begin(), members_.end());
    return Status::Ok;
}

Status Group::clear() {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    members_.clear();
    return Status::Ok;
}

Status Group::indexOf(ObjectId id, unsigned& index) const {
    auto it = std::find(members_.begin(), members_.end(), id);
    if (it == members_.end()) return Status::KeyNotFound;
    // On KeyNotFound, index is left as the caller passed it.
    index = unsigned(it - members_.begin());
    return Status::Ok;
}

bool Group::has(ObjectId id) const {
    return std::find(members_.begin(), members_.end(), id) != members_.end();
}

std::vector<ObjectId> Group::allEntityIds(bool includeErased) const {
    if (includeErased) return members_;
    std::vector<ObjectId> out;
    out.reserve(members_.size());
    for (ObjectId id : members_) {
        // Erasure is asked of each id when this is called, so a member erased after it joined
        // drops out of the list here but stays in members_.
        if (!id.isErased()) out.push_back(id);
    }
    return out;
}

unsigned Group::numEntities(bool includeErased) const {
    if (includeErased) return unsigned(members_.size());
    return unsigned(std::count_if(members_.begin(), members_.end(), [](ObjectId id) { return !id.isErased(); }));
}

// Opens every live member for write first, so that a member that cannot change (a locked layer) leaves all as
// they were.
Status Group::setVisibility(bool visible) {
    std::vector<ObjectPtr<Entity>> open;
    for (ObjectId id : allEntityIds()) {
        ObjectPtr<Entity> e(id, OpenMode::Write);
        if (!e) return e.status();
        open.push_back(std::move(e));
    }
    // This is reached only once every live member has opened for write.
    for (ObjectPtr<Entity>& e : open) e->setVisible(visible);
    return Status::Ok;
}

}  // namespace host::db
