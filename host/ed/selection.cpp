// Selection sets: ssGet's modes, and adding, removing, counting, naming and freeing the members of a set.
#include "host/ed/selection.h"

#include <algorithm>

#include "host/ed/selection_modes.h"
#include "host/ed/sysvars.h"
#include "host/sys/text_case.h"

namespace host::ed {

namespace {

// ERRNO after a selection that found nothing.
constexpr int kErrnoNothingFound = 7;

// An id counts only when it is set, not erased, and its object peeks as an entity. ssAdd checks
// this before it puts anything in a set.
bool isLiveEntity(db::ObjectId id) {
    if (id.isNull() || id.isErased()) return false;
    return db::objectCast<const db::Entity*>(id.database()->peek(id)) != nullptr;
}

// The mode without its "_" and in upper case: "_X" and "x" are both "X".
std::string modeName(std::string_view mode) {
    while (!mode.empty() && mode.front() == '_') mode.remove_prefix(1);
    // Any number of leading underscores is stripped, so "__w" and "W" name the same mode.
    return sys::upperCase(mode);
}

// An empty result fails with ERRNO 7 and stores no set, leaving the previous selection as it was.
// Otherwise the members become a new stored set and also the "P" selection for the next ssGet, and
// ERRNO is cleared.
int finish(const std::vector<db::ObjectId>& members, db::EntityName& set) {
    if (members.empty()) {
        setErrno(kErrnoNothingFound);
        return db::RTERROR;
    }
    set = detail::storeSet(members);
    detail::setPreviousSelection(members);
    setErrno(0);
    return db::RTNORM;
}

}  // namespace

int ssGet(std::string_view mode, const ge::Point3d* pt1, const ge::Point3d* pt2, const db::ResBufList* filter,
          db::EntityName& set, const std::vector<ge::Point3d>* fencePoints) {
    // A null or empty filter list means no filter (f stays null). A filter that does not compile
    // fails the call before any mode is looked at.
    std::optional<SelectionFilter> compiled;
    if (filter && !filter->empty()) {
        compiled = SelectionFilter::compile(*filter);
        if (!compiled) return db::RTERROR;
    }
    const SelectionFilter* f = compiled ? &*compiled : nullptr;
    const std::string name = modeName(mode);
    // An empty mode, or one made only of underscores such as "_", hands selection to the user. A
    // status other than RTNORM from that, such as a cancel, is returned as it is, with nothing
    // stored.
    if (name.empty()) {
        std::vector<db::ObjectId> members;
        const int status = detail::selectByUser(f, members);
        if (status != db::RTNORM) return status;
        return finish(members, set);
    }
    const db::Database* db = db::workingDatabase();
    if (!db) return db::RTERROR;
    std::vector<db::ObjectId> members;
    // "X" walks the database's whole entity chain, not only model space.
    if (name == "X") {
        members = detail::selectAll(*db, f);
    } else if (name == "C" || name == "W") {
        // Both corners are needed. "C" takes entities that touch the box, "W" only those inside
        // it.
        if (!pt1 || !pt2) return db::RTERROR;
        members = detail::selectInBox(*db, detail::Box::of(pt1->to2d(), pt2->to2d()), name == "C", f);
    } else if (name == "F") {
        std::vector<ge::Point2d> points;
        // A fence list, when given, wins over pt1 and pt2. For example, a one-point fence list
        // fails even when both corners are set, because the else-branch is never reached.
        if (fencePoints) {
            for (const ge::Point3d& p : *fencePoints) points.push_back(p.to2d());
        } else if (pt1 && pt2) {
            points = {pt1->to2d(), pt2->to2d()};
        }
        if (points.size() < 2) return db::RTERROR;
        members = detail::selectByFence(*db, points, f);
    } else if (name == "L") {
        // "L" gives at most one entity. When it fails the filter, finish fails with ERRNO 7.
        if (const auto last = detail::selectLast(*db, f)) members.push_back(*last);
    } else if (name == "P") {
        // The previous selection is read back without erased members and is filtered again.
        for (db::ObjectId id : detail::previousSelection())
            if (!f || f->matches(id)) members.push_back(id);
    } else if (name == "I") {
        // The host keeps no selection made before a command (no pickfirst set): nothing is implied.
    } else {
        // An unknown mode fails without touching ERRNO.
        return db::RTERROR;
    }
    return finish(members, set);
}

// The filter is compiled on every call. A filter that does not compile matches nothing.
bool matchesFilter(db::ObjectId entity, const db::ResBufList& filter) {
    const auto compiled = SelectionFilter::compile(filter);
    return compiled && compiled->matches(entity);
}

// The entity is checked before the set, so a dead entity fails even when no set is given. Without
// a set, a new set is made holding the entity, or empty when there is no entity. With a set, the
// entity is added in place and result is the same name.
int ssAdd(const db::EntityName* entity, const db::EntityName* set, db::EntityName& result) {
    std::optional<db::ObjectId> id;
    if (entity) {
        id = db::nameToId(*entity);
        if (!isLiveEntity(*id)) return db::RTERROR;
    }
    if (!set) {
        result = detail::storeSet(id ? std::vector<db::ObjectId>{*id} : std::vector<db::ObjectId>{});
        return db::RTNORM;
    }
    if (!detail::storedSet(*set)) return db::RTERROR;
    if (entity) detail::addToStoredSet(*set, *entity);
    result = *set;
    return db::RTNORM;
}

// This fails when the set is unknown or the entity is not in it.
int ssDel(const db::EntityName& entity, const db::EntityName& set) {
    return detail::removeFromStoredSet(set, entity) ? db::RTNORM : db::RTERROR;
}

int ssLength(const db::EntityName& set, std::int32_t& length) {
    const std::vector<db::EntityName>* members = detail::storedSet(set);
    if (!members) return db::RTERROR;
    length = std::int32_t(members->size());
    return db::RTNORM;
}

// The index is zero-based over names in the order they were added. In a set of 3, indexes 0 to 2
// answer, while 3 or -1 is RTERROR.
int ssName(const db::EntityName& set, std::int32_t index, db::EntityName& entity) {
    const std::vector<db::EntityName>* members = detail::storedSet(set);
    if (!members || index < 0 || std::size_t(index) >= members->size()) return db::RTERROR;
    entity = (*members)[std::size_t(index)];
    return db::RTNORM;
}

// The stored names are compared as they are, with no check that the entity is still live.
int ssMemb(const db::EntityName& entity, const db::EntityName& set) {
    const std::vector<db::EntityName>* members = detail::storedSet(set);
    if (!members) return db::RTERROR;
    return std::find(members->begin(), members->end(), entity) != members->end() ? db::RTNORM : db::RTERROR;
}

// A freed set's number is never handed out again, because the store's counter only grows.
int ssFree(const db::EntityName& set) { return detail::freeSet(set) ? db::RTNORM : db::RTERROR; }

// An unknown set gives an empty list. Erased members are left out.
std::vector<db::ObjectId> selectionIds(const db::EntityName& set) {
    const std::vector<db::EntityName>* members = detail::storedSet(set);
    return members ? detail::liveIds(*members) : std::vector<db::ObjectId>{};
}

}  // namespace host::ed
