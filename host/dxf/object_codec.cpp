// Objects of the OBJECTS section in DXF: dictionaries and groups read into their classes, every other object kept
// as read.
#include "host/dxf/object_codec.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/database.h"
#include "host/db/tables.h"

namespace host::dxf {

namespace {

constexpr int kEntryName = 3;
constexpr int kSubclass = 100;
constexpr int kHardOwnerFlag = 280;
constexpr int kCloning = 281;
constexpr int kSoftEntry = 350;
constexpr int kHardEntry = 360;
constexpr int kDescription = 300;
constexpr int kUnnamed = 70;
constexpr int kSelectable = 71;
constexpr int kMember = 340;

// Builds a Dictionary that holds only its hard-owner and cloning flags. Its entries are not added
// here: each name and handle pair goes into links.entries, in file order, for the caller to
// resolve.
std::unique_ptr<db::DbObject> readDictionary(const SplitRecord& r, const TextEncoding& enc, ObjectLinks& links) {
    auto dict = std::make_unique<db::Dictionary>();
    const std::vector<Group>& b = r.body;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const Group& g = b[i];
        switch (g.code) {
        case kHardOwnerFlag: dict->setHardOwner(g.integer != 0); break;
        case kCloning: dict->setCloningFlag(int(g.integer)); break;
        case kEntryName:
            // An entry name must be followed directly by a 350 or 360 group. A name that is the
            // last group, or that is followed by any other code, is reported through failAt at the
            // name's line.
            if (i + 1 >= b.size() || (b[i + 1].code != kSoftEntry && b[i + 1].code != kHardEntry))
                failAt(g.line, "dictionary entry \"" + textOf(g, enc) + "\" has no object (group 350 or 360)");
            // Soft and hard entries are kept alike. On writing, the dictionary's hard-owner flag
            // alone decides whether every entry goes out as 360 or as 350.
            links.entries.emplace_back(textOf(g, enc), handleOf(b[i + 1]));
            // Steps over the handle group just paired with the name. Example: body 3 "A", 350
            // "1F", 280 1 gives entry ("A", 1F), and the loop resumes at the 280.
            ++i;
            break;
        default: break;
        }
    }
    return dict;
}

// Repeated 300, 70 or 71 groups keep their last value. Without their groups the group is
// selectable and not anonymous. Member handles go to links.members in file order, to be resolved
// by the caller.
std::unique_ptr<db::DbObject> readGroup(const SplitRecord& r, const TextEncoding& enc, ObjectLinks& links) {
    std::string description;
    bool selectable = true, unnamed = false;
    for (const Group& g : r.body) {
        switch (g.code) {
        case kDescription: description = textOf(g, enc); break;
        case kUnnamed: unnamed = g.integer != 0; break;
        case kSelectable: selectable = g.integer != 0; break;
        case kMember: links.members.push_back(handleOf(g)); break;
        default: break;
        }
    }
    auto group = std::make_unique<db::Group>(std::move(description), selectable);
    group->setAnonymous(unnamed);
    return group;
}

}  // namespace

// The record's line is stored in links for every object kind. Any object other than a dictionary
// or a group keeps its application groups, then its body groups, converted to text, in an
// OpaqueObject under its DXF name.
std::unique_ptr<db::DbObject> readObject(const SplitRecord& r, const TextEncoding& enc, ObjectLinks& links) {
    links.line = r.line;
    if (r.name == "DICTIONARY") return readDictionary(r, enc, links);
    if (r.name == "GROUP") return readGroup(r, enc, links);
    db::RawGroups groups;
    groups.reserve(r.appGroups.size() + r.body.size());
    for (const Group& g : r.appGroups) groups.push_back(toRawGroup(g, enc));
    for (const Group& g : r.body) groups.push_back(toRawGroup(g, enc));
    return std::make_unique<db::OpaqueObject>(std::string(r.name), std::move(groups));
}

namespace {

// The block record a LAYOUT stands for when the one it names is no block record of the drawing (an R12 file of
// dxflib names block records it never writes): "Model" is model space; the other layouts take the paper spaces in
// the order of their tabs. The null id when there is no such record.
db::ObjectId layoutRecordByTab(const db::Database& db, const db::RawGroups& groups) {
    // The last group 1 (layout name) and the last group 71 (tab order) win. The tab defaults to 1
    // when the 71 is missing.
    std::string name;
    int tab = 1;
    for (const db::RawGroup& g : groups) {
        if (g.code == 1) name = g.value;
        if (g.code == 71) tab = std::atoi(g.value.c_str());
    }
    if (name == "Model") return db.modelSpaceId();
    // The paper spaces are the layout block records other than model space, taken in the order of
    // the block table.
    std::vector<db::ObjectId> papers;
    if (const auto* blocks = db::objectCast<const db::SymbolTable*>(db.peek(db.tableId(db::TableKind::Block)))) {
        for (db::ObjectId id : blocks->recordIds()) {
            const auto* record = db::objectCast<const db::BlockTableRecord*>(db.peek(id));
            if (record && record->isLayout() && id != db.modelSpaceId()) papers.push_back(id);
        }
    }
    if (papers.empty()) return {};
    // The tab is clamped into the list. With three paper spaces, tab 2 picks the second one. Tab 5
    // picks the third. Tab 0, a negative tab, or text that atoi reads as 0 picks the first.
    return papers[std::size_t(std::clamp(tab - 1, 0, int(papers.size()) - 1))];
}

// Whether the handle text names a live block record of the drawing.
bool namesBlockRecord(const db::Database& db, const std::string& text) {
    const std::optional<db::Handle> h = db::Handle::parse(text);
    if (!h) return false;
    const db::ObjectId id = db.idFromHandle(*h);
    // Text that is not a handle, a null or erased id, and an object that is not a BlockTableRecord
    // all give false.
    return !id.isNull() && !id.isErased() && db::objectCast<const db::BlockTableRecord*>(db.peek(id));
}

}  // namespace

// Writes only the body groups, chosen by the object's class. An object that is neither a
// dictionary, a group nor an opaque object writes nothing.
void writeObjectBody(const db::DbObject& object, DxfOutput& out) {
    if (auto* d = db::objectCast<const db::Dictionary*>(&object)) {
        out.plain(kSubclass, "AcDbDictionary");
        // Group 280 is written only when the flag is set; the cloning flag is written always.
        if (d->hardOwner()) out.integer(kHardOwnerFlag, 1);
        out.integer(kCloning, d->cloningFlag());
        const int entryCode = d->hardOwner() ? kHardEntry : kSoftEntry;
        for (const auto& [name, id] : d->entries()) {
            out.text(kEntryName, name);
            out.handle(entryCode, id);
        }
        return;
    }
    if (auto* g = db::objectCast<const db::Group*>(&object)) {
        out.plain(kSubclass, "AcDbGroup");
        out.text(kDescription, g->description());
        out.integer(kUnnamed, g->isAnonymous() ? 1 : 0);
        out.integer(kSelectable, g->isSelectable() ? 1 : 0);
        for (db::ObjectId id : g->allEntityIds()) out.handle(kMember, id);
        return;
    }
    if (auto* o = db::objectCast<const db::OpaqueObject*>(&object)) {
        // The LAYOUT repair needs the database; a layout without one is written exactly as kept.
        const bool layout = o->dxfName() == std::string_view("LAYOUT") && object.database();
        bool inLayoutPart = false;
        for (const db::RawGroup& g : o->groups()) {
            // inLayoutPart stays true from an AcDbLayout marker up to the next subclass marker. A
            // 330 before that marker is therefore never touched.
            if (g.code == kSubclass) inLayoutPart = g.value == "AcDbLayout";
            // Only a 330 inside the AcDbLayout part that names no live block record is replaced,
            // by the record chosen by tab. If no record can be chosen, the kept group is written
            // unchanged.
            if (layout && inLayoutPart && g.code == 330 && !namesBlockRecord(*object.database(), g.value)) {
                if (const db::ObjectId record = layoutRecordByTab(*object.database(), o->groups()); !record.isNull()) {
                    out.handle(330, record);
                    continue;
                }
            }
            out.raw(g);
        }
    }
}

}  // namespace host::dxf
