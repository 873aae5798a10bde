// The host's clipboard for entities: copies kept in a drawing of their own, pasted back as new entities.
#include "host/ed/commands/clipboard.h"

#include <algorithm>

#include "host/ed/commands/entity_copy.h"

namespace host::ed {

namespace {

// The entity ids in the store's model space, in the order the block record gives them. If model
// space cannot be read as a block record, the answer is an empty list, so the clipboard then
// counts as empty.
std::vector<db::ObjectId> storedEntities(const db::Database& store) {
    const auto* ms = db::objectCast<const db::BlockTableRecord*>(store.peek(store.modelSpaceId()));
    return ms ? ms->entityIds() : std::vector<db::ObjectId>();
}

}  // namespace

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

void Clipboard::clear() {
    // Dropping the stored drawing also drops every copy in it. The base point goes back to the
    // origin.
    store_.reset();
    base_ = {};
}

bool Clipboard::empty() const { return size() == 0; }

// The size is counted afresh from the stored drawing's model space on each call. With no stored
// drawing it is 0.
std::size_t Clipboard::size() const { return store_ ? storedEntities(*store_).size() : 0; }

std::vector<db::ObjectId> Clipboard::copyFrom(const std::vector<db::ObjectId>& entities) {
    // The clipboard is cleared before anything is copied. A call that fails or finds nothing
    // copyable therefore leaves the clipboard empty, not holding its old content.
    clear();
    auto store = std::make_unique<db::Database>();
    EntityCopier copier(*store);
    std::optional<db::Extents> box;
    std::vector<db::ObjectId> copied;
    for (db::ObjectId id : entities) {
        if (id.isNull() || id.isErased()) continue;
        const auto* e = db::objectCast<const db::Entity*>(id.database()->peek(id));
        // Ids that do not open as entities are skipped, and so are opaque entities.
        if (!e || db::objectCast<const db::OpaqueEntity*>(e)) continue;
        if (std::find(copied.begin(), copied.end(), id) != copied.end()) continue;
        // A single failed copy makes the whole call answer an empty list. The partly filled store
        // is discarded with `store`, and the clipboard stays cleared.
        if (copier.copy(*e, store->modelSpaceId(), ge::Matrix3d::identity()) != db::Status::Ok) return {};
        if (const std::optional<db::Extents> ext = e->geomExtents()) {
            if (box) box->add(*ext);
            else box = ext;
        }
        copied.push_back(id);
    }
    // Nothing to copy, for example when every id was null or erased, also leaves the clipboard
    // empty.
    if (copied.empty()) return {};
    store_ = std::move(store);
    // The base is the lower-left corner of the combined extents, with z forced to 0. For example,
    // extents with a minimum of (2,3,5) give a base of (2,3,0). When no copied entity has extents,
    // the base is the origin.
    base_ = box ? ge::Point3d(box->min.x, box->min.y, 0.0) : ge::Point3d();
    return copied;
}

db::Status Clipboard::pasteInto(db::Database& target, const ge::Point3d& at, std::vector<db::ObjectId>* created) {
    if (empty()) return db::Status::InvalidInput;
    EntityCopier copier(target);
    // Paste moves the stored base onto `at`. For example, a base of (2,3,0) pasted at (10,10,0)
    // shifts every copy by (8,7,0).
    const ge::Matrix3d move = ge::Matrix3d::translation(at - base_);
    std::vector<db::ObjectId> made;
    for (db::ObjectId id : storedEntities(*store_)) {
        const auto* e = db::objectCast<const db::Entity*>(store_->peek(id));
        db::ObjectId copy;
        const db::Status s = copier.copy(*e, target.modelSpaceId(), move, &copy);
        if (s != db::Status::Ok) {
            // When any copy fails, the entities already made in the target are erased. The paste
            // then adds nothing and answers the failing status.
            for (db::ObjectId m : made) {
                db::ObjectPtr<db::Entity> gone(m, db::OpenMode::Write);
                if (gone) gone->erase();
            }
            return s;
        }
        made.push_back(copy);
    }
    // New ids are appended to `created`, which is never cleared, and only after every copy has
    // succeeded.
    if (created) created->insert(created->end(), made.begin(), made.end());
    return db::Status::Ok;
}

Clipboard& clipboard() {
    // Never destroyed: the drawing it holds must not outlive the database registry at exit.
    static Clipboard* theClipboard = new Clipboard;
    return *theClipboard;
}

}  // namespace host::ed
