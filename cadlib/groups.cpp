// Named groups of the working drawing through its group dictionary.
#include "cadlib/groups.h"

#include "cadlib/messages.h"
#include "host/db/database.h"

using host::db::Database;
using host::db::Dictionary;
using host::db::Group;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using host::db::Status;

namespace {

// Answered only by RemoveGroupsContaining, and kept apart from kGroupDone (0) and kGroupFailed
// (1).
constexpr int kDictionaryUnavailable = -1;

// Each message names the host call that failed and has one %i, which Report fills with the host's
// status code.
const TwoLanguageText kAppendError = {"\n\n*** pGroup->append Error=%i \n\n", "\n\n*** pGroup->append Ошибка=%i \n\n"};
const TwoLanguageText kPrependError = {"\n\n*** pGroup->prepend Error=%i \n\n",
                                       "\n\n*** pGroup->prepend Ошибка=%i \n\n"};
const TwoLanguageText kInsertError = {"\n\n*** pGroup->insertAt Error=%i \n\n",
                                      "\n\n*** pGroup->insertAt Ошибка=%i \n\n"};
const TwoLanguageText kTransferError = {"\n\n*** pGroup->transfer Error=%i \n\n",
                                        "\n\n*** pGroup->transfer Ошибка=%i \n\n"};
const TwoLanguageText kIndexError = {"\n\n*** pGroup->getIndex Error=%i \n\n",
                                     "\n\n*** pGroup->getIndex Ошибка=%i \n\n"};

// The working drawing's group dictionary id, or the null id without a drawing.
ObjectId GroupDictionaryId() {
    const Database* db = host::db::workingDatabase();
    // Without a drawing the null id comes back, so every later open of the dictionary fails and
    // the callers answer kGroupFailed.
    return db ? db->groupDictionaryId() : ObjectId{};
}

// Opens group `name` in `mode` and answers `action(group)`; kGroupFailed when the group is missing or cannot be
// opened. The dictionary is closed before the action, the group after it.
template <class Action>
int WithGroup(std::string_view name, OpenMode mode, Action action) {
    ObjectId groupId;
    {
        // The block limits this pointer's life, so the dictionary is released once the id is read
        // and is not held open while the group is written.
        ObjectPtr<Dictionary> groups(GroupDictionaryId(), OpenMode::Read);
        if (!groups) return kGroupFailed;
        groupId = groups->getAt(name);
    }
    ObjectPtr<Group> group(groupId, mode);
    if (!group) return kGroupFailed;
    // The action's own answer is passed through, so each lambda decides between kGroupDone and
    // kGroupFailed.
    return action(*group);
}

// kGroupDone for Ok; otherwise prints `message` with the host's code and answers kGroupFailed.
int Report(Status s, const TwoLanguageText& message) {
    if (s == Status::Ok) return kGroupDone;
    PrintLocalized(message, static_cast<int>(s));
    return kGroupFailed;
}

// The silent counterpart of Report, for calls whose refusal needs no message.
int Done(Status s) { return s == Status::Ok ? kGroupDone : kGroupFailed; }

// Adds an empty selectable group; kGroupFailed when the name is taken or refused (the dictionary refuses a name
// it holds, so it is looked up once, there).
int AddGroup(std::string_view name, std::string_view description, ObjectId& id) {
    // Opened for write because setAt adds the new entry; `id` receives the new group's id through
    // the out pointer.
    ObjectPtr<Dictionary> groups(GroupDictionaryId(), OpenMode::Write);
    if (!groups) return kGroupFailed;
    return Done(groups->setAt(name, std::make_unique<Group>(std::string(description), true), &id));
}

}  // namespace

int CreateGroup(std::string_view name, ObjectId firstMember, std::string_view description, ObjectId* created) {
    // A null member becomes an empty list, which makes a group with no members.
    if (firstMember.isNull()) return CreateGroupWithMembers(name, {}, description, created);
    // One member: the group's single append answers as its list append would, without the list and its check
    // for repeated ids (a path writer makes one group per contour this way).
    ObjectId id;
    // Cleared first, so every failure before the group exists leaves the caller a null id.
    if (created != nullptr) *created = ObjectId{};
    if (AddGroup(name, description, id) != kGroupDone) return kGroupFailed;
    // Set before the append, so when the member is refused and kGroupFailed comes back, the caller
    // still holds the id of the group, which remains in the drawing without members.
    if (created != nullptr) *created = id;
    // AddGroup released the dictionary on return; the new group is now opened by its id, with no
    // name lookup.
    ObjectPtr<Group> group(id, OpenMode::Write);
    if (!group) return kGroupFailed;
    return Report(group->append(firstMember), kAppendError);
}

int CreateGroupWithMembers(std::string_view name, const std::vector<ObjectId>& members,
                           std::string_view description, ObjectId* created) {
    ObjectId id;
    if (created != nullptr) *created = ObjectId{};
    if (AddGroup(name, description, id) != kGroupDone) return kGroupFailed;
    if (created != nullptr) *created = id;
    // No members: the group exists empty and is not opened again.
    if (members.empty()) return kGroupDone;
    ObjectPtr<Group> group(id, OpenMode::Write);
    if (!group) return kGroupFailed;
    return Report(group->append(members), kAppendError);
}

int GetGroupEntityIds(std::string_view name, std::vector<ObjectId>& members) {
    members.clear();
    // WithGroup's answer is ignored: a missing group leaves `members` cleared, so the size below
    // is 0.
    WithGroup(name, OpenMode::Read, [&](Group& g) {
        members = g.allEntityIds();
        return kGroupDone;
    });
    return static_cast<int>(members.size());
}

int GetGroupEntityCount(std::string_view name, int& count) {
    count = 0;
    return WithGroup(name, OpenMode::Read, [&](Group& g) {
        count = static_cast<int>(g.numEntities());
        return kGroupDone;
    });
}

int AppendToGroup(std::string_view name, ObjectId member) {
    return WithGroup(name, OpenMode::Write, [&](Group& g) { return Report(g.append(member), kAppendError); });
}

int AppendToGroupWithId(ObjectId group, ObjectId member) {
    // Opened straight by id, skipping the dictionary; a stale or null id fails here.
    ObjectPtr<Group> g(group, OpenMode::Write);
    if (!g) return kGroupFailed;
    return Report(g->append(member), kAppendError);
}

ObjectId GroupIdNamed(std::string_view name) {
    ObjectPtr<Dictionary> groups(GroupDictionaryId(), OpenMode::Read);
    return groups ? groups->getAt(name) : ObjectId{};
}

int PrependToGroup(std::string_view name, ObjectId member) {
    return WithGroup(name, OpenMode::Write, [&](Group& g) { return Report(g.prepend(member), kPrependError); });
}

int InsertIntoGroup(std::string_view name, unsigned index, ObjectId member) {
    return WithGroup(name, OpenMode::Write,
                     [&](Group& g) { return Report(g.insertAt(index, member), kInsertError); });
}

int TransferInGroup(std::string_view name, unsigned from, unsigned to, unsigned count) {
    return WithGroup(name, OpenMode::Write,
                     [&](Group& g) { return Report(g.transfer(from, to, count), kTransferError); });
}

int RemoveFromGroup(std::string_view name, ObjectId member) {
    return WithGroup(name, OpenMode::Write, [&](Group& g) { return Done(g.remove(member)); });
}

int ReverseGroup(std::string_view name) {
    return WithGroup(name, OpenMode::Write, [&](Group& g) { return Done(g.reverse()); });
}

int ClearGroup(std::string_view name) {
    return WithGroup(name, OpenMode::Write, [&](Group& g) { return Done(g.clear()); });
}

int RenameGroup(std::string_view name, std::string_view newName) {
    ObjectPtr<Dictionary> groups(GroupDictionaryId(), OpenMode::Write);
    // A missing name is answered with kGroupFailed before rename is called.
    if (!groups || !groups->has(name)) return kGroupFailed;
    return Done(groups->rename(name, std::string(newName)));
}

int SetGroupDescription(std::string_view name, std::string_view description) {
    return WithGroup(name, OpenMode::Write,
                     [&](Group& g) { return Done(g.setDescription(std::string(description))); });
}

int SetGroupDescriptionWithId(ObjectId group, std::string_view description) {
    ObjectPtr<Group> g(group, OpenMode::Write);
    if (!g) return kGroupFailed;
    return Done(g->setDescription(std::string(description)));
}

int GetGroupDescription(std::string_view name, std::string& description) {
    return WithGroup(name, OpenMode::Read, [&](Group& g) {
        description = g.description();
        return kGroupDone;
    });
}

int GetGroupMemberIndex(std::string_view name, ObjectId member, unsigned& index) {
    return WithGroup(name, OpenMode::Read, [&](Group& g) { return Report(g.indexOf(member, index), kIndexError); });
}

int SetGroupVisibility(std::string_view name, bool visible) {
    return WithGroup(name, OpenMode::Read, [&](Group& g) { return Done(g.setVisibility(visible)); });
}

int RemoveGroupsContaining(std::string text) {
    ObjectPtr<Dictionary> groups(GroupDictionaryId(), OpenMode::Write);
    // Nothing has been removed in this case.
    if (!groups) return kDictionaryUnavailable;
    for (const auto& [entryName, id] : groups->entries()) {
        // find on an empty `text` answers 0, so with "" every group matches.
        if (entryName.find(text) == std::string::npos) continue;
        {
            ObjectPtr<Group> group(id, OpenMode::Write);
            // Only a group that has members is cleared first.
            if (group && group->numEntities(true) > 0) group->clear();
        }
        groups->remove(entryName);  // removes the entry and erases the group
    }
    // 0 whether or not any group matched.
    return 0;
}
