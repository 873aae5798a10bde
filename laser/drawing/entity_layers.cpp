// Layer and line type of an entity and of what it owns.
#include "laser/drawing/entity_layers.h"

#include "host/db/database.h"
#include "host/db/entities.h"

// Gives the ids an entity owns: a polyline's vertices, a block reference's attributes, and nothing
// for any other entity.
std::vector<host::db::ObjectId> SubEntities(const host::db::Entity& entity) {
    if (const auto* polyline = host::db::objectCast<const host::db::PolylineWithVertices*>(&entity)) {
        return polyline->vertexIds();
    }
    if (const auto* reference = host::db::objectCast<const host::db::BlockReference*>(&entity)) {
        return reference->attributeIds();
    }
    return {};
}

void SetLayerAndLinetype(host::db::Entity& entity, std::string_view layer, std::string_view linetype) {
    entity.setLayer(layer);
    entity.setLinetype(linetype);
}

// Opens each owned id for write in turn; one that cannot be opened is skipped and the rest still
// change.
void SetSubEntitiesLayerAndLinetype(const std::vector<host::db::ObjectId>& owned, std::string_view layer,
                                    std::string_view linetype) {
    for (const host::db::ObjectId sub : owned) {
        host::db::ObjectPtr<host::db::Entity> part(sub, host::db::OpenMode::Write);
        if (part) SetLayerAndLinetype(*part, layer, linetype);
    }
}
