// Selection by the whole drawing, windows, crossing windows, fences, the last entity and groups, and the store of
// selection sets.
#include "host/ed/selection_modes.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "host/db/dictionary.h"
#include "host/ed/selection.h"

namespace host::ed::detail {

namespace {

// This returns null when the id peeks to nothing, to a non-entity, or to an erased entity.
const db::Entity* entityOf(const db::Database& database, db::ObjectId id) {
    const db::DbObject* o = database.peek(id);
    const db::Entity* e = o ? o->asEntity() : nullptr;
    return e && !e->isErased() ? e : nullptr;
}

// A null filter passes every entity.
bool passes(const db::Entity& e, const SelectionFilter* filter) { return !filter || filter->matches(e); }

// The selectable top-level entities of model space, in drawing order.
template <class F>
void forEachSelectable(const db::Database& database, F&& f) {
    // Only model space's entity list is walked, in its order. A missing model-space record yields
    // nothing, and entities isSelectable rejects are skipped.
    const auto* space = db::objectCast<const db::BlockTableRecord*>(database.peek(database.modelSpaceId()));
    if (!space) return;
    for (db::ObjectId id : space->entityList()) {
        const db::Entity* e = entityOf(database, id);
        if (e && isSelectable(*e)) f(id, *e);
    }
}

// The second word's hash is multiplied before the xor. Without that, a name whose two words are
// equal would always hash to zero.
struct EntityNameHash {
    std::size_t operator()(const db::EntityName& n) const noexcept {
        return std::hash<std::int64_t>()(n.word[0]) ^ (std::hash<std::int64_t>()(n.word[1]) * 0x9E3779B97F4A7C15ull);
    }
};

// One set: its members in the order they came, and the same names hashed, so that adding to a large set does not
// search it.
struct StoredSet {
    // names keeps the order of addition for ssName, and members holds the same names for lookups.
    // Every change must touch both.
    std::vector<db::EntityName> names;
    std::unordered_set<db::EntityName, EntityNameHash> members;
};

// Sets are keyed by the number in word[0] of their name. previous holds the names from the last
// ssGet that found something.
struct SetStore {
    std::map<std::int64_t, StoredSet> sets;
    std::int64_t next = 1;
    std::vector<db::EntityName> previous;
};

// One store serves the whole process. It is made on first use.
SetStore& store() {
    static SetStore s;
    return s;
}

}  // namespace

// This walks the database's entity chain rather than model space, so isSelectable is not applied
// here.
std::vector<db::ObjectId> selectAll(const db::Database& database, const SelectionFilter* filter) {
    std::vector<db::ObjectId> out;
    FilterPass pass(filter);
    for (db::ObjectId id = database.firstEntity(); !id.isNull(); id = database.nextEntity(id)) {
        const db::Entity* e = entityOf(database, id);
        if (e && pass.passes(*e)) out.push_back(id);
    }
    return out;
}

// Entities on a frozen layer are skipped. An entity whose layer record cannot be read is kept.
std::vector<db::ObjectId> selectAllUnfrozen(const db::Database& database, const SelectionFilter* filter) {
    std::vector<db::ObjectId> out;
    const auto* space = db::objectCast<const db::BlockTableRecord*>(database.peek(database.modelSpaceId()));
    if (!space) return out;
    FilterPass pass(filter);
    for (db::ObjectId id : space->entityList()) {
        const db::Entity* e = entityOf(database, id);
        if (!e) continue;
        const auto* layer = db::objectCast<const db::LayerTableRecord*>(database.peek(e->layerId()));
        if (layer && layer->isFrozen()) continue;
        if (pass.passes(*e)) out.push_back(id);
    }
    return out;
}

std::vector<db::ObjectId> selectInBox(const db::Database& database, const Box& box, bool crossing,
                                      const SelectionFilter* filter) {
    std::vector<db::ObjectId> out;
    FilterPass pass(filter);
    forEachSelectable(database, [&](db::ObjectId id, const db::Entity& e) {
        // Entities without extents skip the box test and go straight to the shape test. For
        // example, take a box from (0,0) to (10,10) and extents from (2,2) to (12,5). The boxes
        // meet, but for a window the max corner is outside, so the entity is dropped before
        // shapeOf. A crossing goes on to touchesBox.
        const auto extents = e.geomExtents();
        if (extents) {
            // Boxes that do not meet cannot touch; a window needs the extents inside. A crossing meets what lies
            // within the tolerance of it, so the boxes are compared with that much room.
            const double room = crossing ? ge::globalTolerance().equalPoint : 0.0;
            if (extents->max.x < box.lo.x - room || extents->min.x > box.hi.x + room ||
                extents->max.y < box.lo.y - room || extents->min.y > box.hi.y + room)
                return;
            if (!crossing && !(box.contains(extents->min.to2d()) && box.contains(extents->max.to2d()))) return;
        }
        // The filter is tried only on entities that survive the box test.
        if (!pass.passes(e)) return;
        const Shape shape = shapeOf(e);
        if (crossing ? touchesBox(shape, box) : insideBox(shape, box)) out.push_back(id);
    });
    return out;
}

std::vector<db::ObjectId> selectByFence(const db::Database& database, const std::vector<ge::Point2d>& points,
                                        const SelectionFilter* filter) {
    struct Met {
        double at;
        std::size_t order;
        db::ObjectId id;
    };
    std::vector<Met> met;
    // An empty fence selects nothing. reach grows from the first point into the bounding box of
    // every fence point.
    if (points.empty()) return {};
    const Box reach = [&] {
        Box b{points.front(), points.front()};
        for (const ge::Point2d& p : points) b = Box::of({std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)},
                                                        {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)});
        return b;
    }();
    std::size_t order = 0;
    forEachSelectable(database, [&](db::ObjectId id, const db::Entity& e) {
        ++order;
        // An entity whose box the fence's box does not meet cannot be met.
        if (const auto box = e.geomExtents())
            if (box->max.x < reach.lo.x || box->min.x > reach.hi.x || box->max.y < reach.lo.y ||
                box->min.y > reach.hi.y)
                return;
        if (!passes(e, filter)) return;
        // Entities for which fenceDistance gives no value are not met.
        if (const auto at = fenceDistance(shapeOf(e), points)) met.push_back({*at, order, id});
    });
    // Met entities are ordered by ascending fenceDistance. The stable sort keeps drawing order
    // among equal values.
    std::stable_sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return a.at < b.at; });
    std::vector<db::ObjectId> out;
    for (const Met& m : met) out.push_back(m.id);
    return out;
}

// This returns nothing when the database has no last entity, or it is erased, or it fails the
// filter.
std::optional<db::ObjectId> selectLast(const db::Database& database, const SelectionFilter* filter) {
    const db::ObjectId id = database.lastEntity();
    const db::Entity* e = id.isNull() ? nullptr : entityOf(database, id);
    if (!e || !passes(*e, filter)) return std::nullopt;
    return id;
}

// This returns nullopt when there is no group dictionary, no group of that name, or the group is
// erased.
std::optional<std::vector<db::ObjectId>> selectGroup(const db::Database& database, std::string_view name) {
    const auto* groups = db::objectCast<const db::Dictionary*>(database.peek(database.groupDictionaryId()));
    if (!groups) return std::nullopt;
    const db::ObjectId id = groups->getAt(name);
    const auto* group = db::objectCast<const db::Group*>(database.peek(id));
    if (!group || group->isErased()) return std::nullopt;
    return group->allEntityIds(false);
}

std::vector<db::ObjectId> withGroupMembers(const db::Database& database, const std::vector<db::ObjectId>& ids) {
    const auto* groups = db::objectCast<const db::Dictionary*>(database.peek(database.groupDictionaryId()));
    // Without groups or ids, the input comes back unchanged, duplicates included.
    if (!groups || ids.empty()) return ids;
    std::vector<const db::Group*> selectable;
    for (const auto& [name, id] : groups->entries())
        if (const auto* g = db::objectCast<const db::Group*>(database.peek(id)); g && g->isSelectable())
            selectable.push_back(g);
    std::vector<db::ObjectId> out;
    std::unordered_set<db::ObjectId> seen;
    auto add = [&](db::ObjectId id) {
        if (seen.insert(id).second) out.push_back(id);
    };
    // Each id is followed by the members of every selectable group holding it, and duplicates keep
    // their first place. For example, ids {A} with a group {B, A, C} give {A, B, C}.
    for (db::ObjectId id : ids) {
        add(id);
        for (const db::Group* g : selectable)
            if (g->has(id))
                for (db::ObjectId member : g->allEntityIds(false)) add(member);
    }
    return out;
}

// Empty members give an empty stored set, which ssAdd relies on. The set's name is its number in
// word[0] and the selection-set tag in word[1].
db::EntityName storeSet(const std::vector<db::ObjectId>& members) {
    std::vector<db::EntityName> names;
    std::unordered_set<db::ObjectId> seen;   // one name per object, so a member is listed once
    for (db::ObjectId id : members) {
        if (seen.insert(id).second) names.push_back(db::idToName(id));
    }
    const std::int64_t number = store().next++;
    StoredSet& stored = store().sets[number];
    stored.members.insert(names.begin(), names.end());
    stored.names = std::move(names);
    db::EntityName name;
    name.word[0] = number;
    name.word[1] = kSelectionSetTag;
    return name;
}

namespace {

// Names without the tag, such as entity names, are never taken as sets. The pointer stays valid
// until that set is erased from the map.
StoredSet* findSet(const db::EntityName& name) {
    if (name.word[1] != kSelectionSetTag) return nullptr;
    const auto it = store().sets.find(name.word[0]);
    return it == store().sets.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<db::EntityName>* storedSet(const db::EntityName& name) {
    const StoredSet* set = findSet(name);
    return set ? &set->names : nullptr;
}

// Adding a name already present changes nothing and still returns true.
bool addToStoredSet(const db::EntityName& set, const db::EntityName& entity) {
    StoredSet* stored = findSet(set);
    if (!stored) return false;
    if (stored->members.insert(entity).second) stored->names.push_back(entity);
    return true;
}

bool removeFromStoredSet(const db::EntityName& set, const db::EntityName& entity) {
    StoredSet* stored = findSet(set);
    // The hash set's erase first proves membership, so the find in names always finds the entry.
    if (!stored || stored->members.erase(entity) == 0) return false;
    stored->names.erase(std::find(stored->names.begin(), stored->names.end(), entity));
    return true;
}

// This returns false for a name that is not a set or a set already freed.
bool freeSet(const db::EntityName& name) {
    if (name.word[1] != kSelectionSetTag) return false;
    return store().sets.erase(name.word[0]) != 0;
}

// Names whose ids are null or erased are dropped. The entity type is not checked.
std::vector<db::ObjectId> liveIds(const std::vector<db::EntityName>& names) {
    std::vector<db::ObjectId> out;
    for (const db::EntityName& n : names) {
        const db::ObjectId id = db::nameToId(n);
        if (!id.isNull() && !id.isErased()) out.push_back(id);
    }
    return out;
}

// Names are stored rather than ids. previousSelection turns them back into ids and drops those
// erased since.
void setPreviousSelection(const std::vector<db::ObjectId>& members) {
    store().previous.clear();
    for (db::ObjectId id : members) store().previous.push_back(db::idToName(id));
}

std::vector<db::ObjectId> previousSelection() { return liveIds(store().previous); }

}  // namespace host::ed::detail
