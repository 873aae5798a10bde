// Copying entities as new objects through their DXF groups, so that one path serves copies within a drawing and
// copies between drawings (where every record an entity names must be found or made in the target).
#include "host/ed/commands/entity_copy.h"

#include "host/db/entity_groups.h"
#include "host/sys/text_case.h"

namespace host::ed {

namespace {

using db::ObjectId;
using db::OpenMode;
using db::Status;

// This is the DXF group code that opens an application's part of an entity's extended data, with
// the application's name as its string.
constexpr int kXDataApp = 1001;
// The block flags a copied definition keeps: anonymous (1) and "has attribute definitions" (2). External
// reference flags are not copied: the copy is a plain definition.
constexpr int kCopiedBlockFlags = 1 | 2;

// Finds the records copied groups name through the copier, which makes them in the target when missing.
class CopyResolver : public db::RecordResolver {
public:
    // The resolver keeps references only, so it must not outlive the copier or the source drawing.
    CopyResolver(EntityCopier& copier, const db::Database& source) : copier_(copier), source_(source) {}
    ObjectId record(db::TableKind kind, std::string_view name) override {
        return copier_.targetRecord(source_, kind, name);
    }

private:
    EntityCopier& copier_;
    const db::Database& source_;
};

// A new entity with the groups of `source`, records resolved through `resolver`; nullptr with the failure in
// `status`.
std::unique_ptr<db::Entity> newEntityLike(const db::Entity& source, db::RecordResolver& resolver, Status& status) {
    // The source's DXF groups are written out and a new entity of the same DXF name is built from
    // them. An opaque entity is rebuilt from its kept name and raw groups. The groups are then
    // applied through `resolver`, which maps each record name onto a record in the target. A DXF
    // name with no class gives InvalidInput.
    db::ResBufList groups;
    db::ResBufSink sink(groups, source.database());
    db::writeEntityGroups(source, sink);
    std::unique_ptr<db::Entity> copy;
    if (const auto* opaque = db::objectCast<const db::OpaqueEntity*>(&source))
        copy = std::make_unique<db::OpaqueEntity>(opaque->dxfName(), opaque->groups());
    else
        copy = db::newEntityForDxf(source.dxfName(), groups);
    if (!copy) {
        status = Status::InvalidInput;
        return nullptr;
    }
    status = db::applyEntityGroups(*copy, groups, resolver);
    if (status != Status::Ok) return nullptr;
    return copy;
}

// True for entities whose parts are objects of their own (vertices, attributes), which can only be added once
// the owner is in the database.
bool hasSubEntities(const db::Entity& e) {
    // Every polyline with vertex objects counts as composite. A block reference counts only when
    // it has attributes; without them it is copied like a simple entity.
    if (db::objectCast<const db::PolylineWithVertices*>(&e)) return true;
    const auto* ref = db::objectCast<const db::BlockReference*>(&e);
    return ref && !ref->attributeIds().empty();
}

Status eraseNew(ObjectId id) {
    db::ObjectPtr<db::DbObject> object(id, OpenMode::Write, true);
    // When the object cannot be opened, the open's status is answered.
    return object ? object->erase() : object.status();
}

}  // namespace

Status EntityCopier::copy(const db::Entity& source, ObjectId block, const ge::Matrix3d& xform, ObjectId* newId) {
    // The owner block must belong to this copier's target drawing. A source with no database
    // resolves its records against the target itself.
    if (block.database() != &target_) return Status::InvalidInput;
    const db::Database& sourceDb = source.database() ? *source.database() : target_;
    CopyResolver resolver(*this, sourceDb);
    Status status = Status::Ok;
    std::unique_ptr<db::Entity> entity = newEntityLike(source, resolver, status);
    if (!entity) return status;

    const bool identity = xform == ge::Matrix3d::identity();
    const bool composite = hasSubEntities(source);
    // Simple entities are transformed before they are appended. Composite ones are transformed
    // only after their parts are added (see below), so the parts move with them.
    if (!identity && !composite) {
        status = entity->transformBy(xform);
        if (status != Status::Ok) return status;
    }
    // A reference takes a scale uniform in its own plane (any scale along its normal), as its transformBy does.
    if (const auto* ref = db::objectCast<const db::BlockReference*>(&source); ref && !identity &&
                                                                            !xform.planeScale(ref->normal()))
        return Status::NotApplicable;

    // The owner is opened in its own scope so that it is closed again before the new entity is
    // reopened.
    ObjectId id;
    {
        db::ObjectPtr<db::BlockTableRecord> owner(block, OpenMode::Write);
        if (!owner) return owner.status();
        status = owner->appendEntity(std::move(entity), &id);
        if (status != Status::Ok) return status;
    }

    if (composite) {
        db::ObjectPtr<db::Entity> added(id, OpenMode::Write);
        if (!added) return added.status();
        if (auto* pline = db::objectCast<db::PolylineWithVertices*>(added.get())) {
            for (ObjectId v : db::objectCast<const db::PolylineWithVertices*>(&source)->vertexIds()) {
                const auto* vertex = db::objectCast<const db::Entity*>(sourceDb.peek(v));
                // Missing or erased parts are skipped.
                if (!vertex || vertex->isErased()) continue;
                std::unique_ptr<db::Entity> part = newEntityLike(*vertex, resolver, status);
                // A part that fails to build leaves a non-Ok status and ends the loop. A part that
                // builds as some other type is dropped when `part` goes out of scope, and the loop
                // goes on.
                auto* typed = db::objectCast<db::PolylineVertex*>(part.get());
                if (typed) {
                    // Ownership is released from `part` before the typed pointer takes it, so the
                    // object is owned once.
                    part.release();
                    status = pline->appendVertex(std::unique_ptr<db::PolylineVertex>(typed));
                }
                if (status != Status::Ok) break;
            }
        } else if (auto* ref = db::objectCast<db::BlockReference*>(added.get())) {
            for (ObjectId a : db::objectCast<const db::BlockReference*>(&source)->attributeIds()) {
                const auto* attribute = db::objectCast<const db::Entity*>(sourceDb.peek(a));
                if (!attribute || attribute->isErased()) continue;
                std::unique_ptr<db::Entity> part = newEntityLike(*attribute, resolver, status);
                auto* typed = db::objectCast<db::Attribute*>(part.get());
                if (typed) {
                    part.release();
                    status = ref->appendAttribute(std::unique_ptr<db::Attribute>(typed));
                }
                if (status != Status::Ok) break;
            }
        }
        if (status == Status::Ok && !identity) status = added->transformBy(xform);
        if (status != Status::Ok) {
            // On any failure the new owner is erased, together with whatever parts it got, and the
            // status is answered.
            added->erase();
            return status;
        }
    }

    // Extended data is set on the appended copy. If this fails, the copy is erased, so no
    // half-made entity stays in the target.
    status = copyExtendedData(source, id);
    if (status != Status::Ok) {
        eraseNew(id);
        return status;
    }
    if (newId) *newId = id;
    return Status::Ok;
}

// Every application named in the extended data must be registered in the target before the data is
// set. Each missing name gets a new RegApp record. Empty extended data leaves the copy untouched.
Status EntityCopier::copyExtendedData(const db::Entity& source, ObjectId copyId) {
    const db::ResBufList xdata = source.xData();
    if (xdata.empty()) return Status::Ok;
    for (const db::ResBuf& rb : xdata) {
        if (rb.code != kXDataApp || !target_.recordId(db::TableKind::RegApp, rb.str()).isNull()) continue;
        db::ObjectPtr<db::SymbolTable> apps(target_.tableId(db::TableKind::RegApp), OpenMode::Write);
        if (!apps) return apps.status();
        const Status s = apps->add(std::make_unique<db::RegAppTableRecord>(rb.str()));
        if (s != Status::Ok) return s;
    }
    db::ObjectPtr<db::Entity> copy(copyId, OpenMode::Write);
    if (!copy) return copy.status();
    return copy->setXData(xdata);
}

ObjectId EntityCopier::targetRecord(const db::Database& source, db::TableKind kind, std::string_view name) {
    // An empty name resolves to null. A record found by name in the target is used as it is.
    // Within one drawing the target's answer stands, even when it is null. Otherwise the source's
    // record is copied in, or null is answered when the source has none.
    if (name.empty()) return {};
    const ObjectId found = target_.recordId(kind, name);
    if (!found.isNull() || &source == &target_) return found;
    const ObjectId sourceId = source.recordId(kind, name);
    if (sourceId.isNull()) return {};
    if (kind == db::TableKind::Block) {
        const auto* block = db::objectCast<const db::BlockTableRecord*>(source.peek(sourceId));
        return block ? copyBlockDefinition(source, *block) : ObjectId();
    }
    return copyTableRecord(source, kind, sourceId);
}

ObjectId EntityCopier::copyTableRecord(const db::Database& source, db::TableKind kind, ObjectId sourceId) {
    const db::DbObject* object = source.peek(sourceId);
    std::unique_ptr<db::SymbolTableRecord> record;
    // The layer's line type is resolved first, which copies it into the target when missing. If it
    // cannot be resolved, the new layer keeps its own default line type.
    if (const auto* layer = db::objectCast<const db::LayerTableRecord*>(object)) {
        auto copy = std::make_unique<db::LayerTableRecord>(layer->name());
        copy->setColor(layer->color());
        const ObjectId linetype = targetRecord(source, db::TableKind::Linetype, source.recordName(layer->linetypeId()));
        if (!linetype.isNull()) copy->setLinetypeId(linetype);
        copy->setIsOff(layer->isOff());
        copy->setIsFrozen(layer->isFrozen());
        copy->setIsLocked(layer->isLocked());
        copy->setIsPlottable(layer->isPlottable());
        copy->setLineWeight(layer->lineWeight());
        record = std::move(copy);
    } else if (const auto* linetype = db::objectCast<const db::LinetypeTableRecord*>(object)) {
        auto copy = std::make_unique<db::LinetypeTableRecord>(linetype->name());
        copy->setDescription(linetype->description());
        copy->setDashes(linetype->dashes());
        copy->setComplexElements(linetype->complexElements());
        record = std::move(copy);
    } else if (const auto* style = db::objectCast<const db::TextStyleTableRecord*>(object)) {
        auto copy = std::make_unique<db::TextStyleTableRecord>(style->name());
        copy->setFontFile(style->fontFile());
        copy->setBigFontFile(style->bigFontFile());
        copy->setTextSize(style->textSize());
        copy->setWidthFactor(style->widthFactor());
        copy->setObliquingAngle(style->obliquingAngle());
        copy->setPriorSize(style->priorSize());
        copy->setGenerationFlags(style->generationFlags());
        record = std::move(copy);
    } else {
        // Only layers, line types and text styles are ever copied. Any other record kind answers
        // null.
        return {};  // the other tables are not named by entities we copy
    }
    db::ObjectPtr<db::SymbolTable> table(target_.tableId(kind), OpenMode::Write);
    if (!table) return {};
    ObjectId id;
    // Null is answered when the table cannot be opened or the record cannot be added.
    return table->add(std::move(record), &id) == Status::Ok ? id : ObjectId();
}

ObjectId EntityCopier::copyBlockDefinition(const db::Database& source, const db::BlockTableRecord& block) {
    // The upper-cased name stays in copyingBlocks_ while the definition is being copied. A second
    // request for the same name during that time answers null instead of copying again. Layouts
    // are never copied.
    const std::string key = sys::upperCase(block.name());
    if (block.isLayout() || !copyingBlocks_.insert(key).second) return {};
    auto record = std::make_unique<db::BlockTableRecord>(block.name());
    record->setOrigin(block.origin());
    // Only bits 1 and 2 survive. For example, flags 6 become 2, and flags 3 stay 3.
    record->setFlags(block.flags() & kCopiedBlockFlags);
    record->setInsertUnits(block.insertUnits());
    record->setDescription(block.description());
    ObjectId id;
    {
        db::ObjectPtr<db::SymbolTable> table(target_.tableId(db::TableKind::Block), OpenMode::Write);
        // The record is added before its entities are copied, so a reference to it from inside its
        // own entities finds it in the target by name.
        if (!table || table->add(std::move(record), &id) != Status::Ok) {
            copyingBlocks_.erase(key);
            return {};
        }
    }
    for (ObjectId e : block.entityIds()) {
        const auto* entity = db::objectCast<const db::Entity*>(source.peek(e));
        if (!entity || db::objectCast<const db::BlockBegin*>(entity) || db::objectCast<const db::BlockEnd*>(entity))
            continue;
        // If any entity fails to copy, the new definition is erased and null is answered.
        if (copy(*entity, id, ge::Matrix3d::identity()) != Status::Ok) {
            eraseNew(id);
            id = {};
            break;
        }
    }
    // The name is released on every path once the record has been added.
    copyingBlocks_.erase(key);
    return id;
}

}  // namespace host::ed
