// Circles, arcs and ellipses drawn out of the plan plane, replaced by their shadows in plan.
#include "laser/contours/tilted_curves.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cadlib/entity_creation.h"
#include "cadlib/layers.h"
#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/face_up.h"

namespace {

using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;

const TwoLanguageText kUprightCurve = {
    "\n\rA %s on layer \"%s\" at %.3f,%.3f stands upright: seen from above it is a line. Draw it in the plan plane "
    "or erase it.",
    "\n\r%s на слое \"%s\" в точке %.3f,%.3f стоит вертикально: сверху видна только линия. Начертите её в плоскости "
    "плана или удалите.",
};
const TwoLanguageText kShadowsNote = {
    "\n\rCircles, arcs and ellipses drawn out of the plan plane are cut as seen from above, as arcs along their "
    "ellipses: %i",
    "\n\rОкружности, дуги и эллипсы, начерченные не в плоскости плана, режутся такими, как видны сверху, дугами "
    "вдоль их эллипсов: %i",
};
const TwoLanguageText kCircleWord = {"circle", "Окружность"};
const TwoLanguageText kArcWord = {"arc", "Дуга"};
const TwoLanguageText kEllipseWord = {"ellipse", "Эллипс"};

// The kind word of a circle, arc or ellipse; nullptr for any other kind.
const TwoLanguageText* KindWord(const host::db::Entity& entity) {
    if (host::db::objectCast<const host::db::Circle*>(&entity)) return &kCircleWord;
    if (host::db::objectCast<const host::db::Arc*>(&entity)) return &kArcWord;
    if (host::db::objectCast<const host::db::Ellipse*>(&entity)) return &kEllipseWord;
    return nullptr;
}

host::ge::Point3d CentreOf(const host::db::Entity& entity) {
    if (const auto* c = host::db::objectCast<const host::db::Circle*>(&entity)) return c->center();
    if (const auto* a = host::db::objectCast<const host::db::Arc*>(&entity)) return a->center();
    if (const auto* e = host::db::objectCast<const host::db::Ellipse*>(&entity)) return e->center();
    return {};
}

host::ge::Vector3d NormalOf(const host::db::Entity& entity) {
    if (const auto* c = host::db::objectCast<const host::db::Circle*>(&entity)) return c->normal();
    if (const auto* a = host::db::objectCast<const host::db::Arc*>(&entity)) return a->normal();
    if (const auto* e = host::db::objectCast<const host::db::Ellipse*>(&entity)) return e->normal();
    return host::ge::Vector3d::kZAxis();
}

bool OnZAxis(const host::ge::Vector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z > 0.0; }

}  // namespace

void NameUprightCurve(const host::db::Entity& entity) {
    const TwoLanguageText* word = KindWord(entity);
    if (word == nullptr) return;
    const host::ge::Point3d at = CentreOf(entity);
    PrintLocalized(kUprightCurve, Localized(*word), entity.layer().c_str(), at.x, at.y);
}

TiltedCurves ReplaceTiltedCurvesByShadows() {
    TiltedCurves found;
    host::db::Database* db = host::db::workingDatabase();
    if (db == nullptr) return found;
    std::vector<ObjectId> ids;
    {
        ObjectPtr<host::db::BlockTableRecord> space(db->modelSpaceId(), OpenMode::Read);
        if (!space) return found;
        for (ObjectId id : space->entityIds()) {
            const auto* entity = host::db::objectCast<const host::db::Entity*>(db->peek(id));
            // Only a curve whose normal is not the z axis is opened (for write) and looked at.
            if (entity && !entity->isErased() && KindWord(*entity) && !OnZAxis(NormalOf(*entity))) ids.push_back(id);
        }
    }
    for (ObjectId id : ids) {
        ObjectPtr<host::db::Entity> entity(id, OpenMode::Write);
        if (!entity) continue;  // a locked layer's curve is read as it stands
        // A normal near the z axis is taken into the plan plane here, through the arbitrary-axis rule.
        if (host::db::turnFaceUp(*entity) != host::db::FaceUp::Tilted) continue;
        std::unique_ptr<host::db::Ellipse> shadow = host::db::planShadow(*entity);
        if (!shadow) {
            NameUprightCurve(*entity);
            ++found.upright;
            continue;
        }
        // The shadow is drawn as arcs along it, as the ellipse conversion draws, on the curve's layer.
        std::string current;
        GetCurrentLayer(current);
        SetCurrentLayer(entity->layer());
        const host::ge::Vector3d major = shadow->majorAxis();
        const double axisAngle = std::atan2(major.y, major.x), a = major.length(), b = a * shadow->radiusRatio();
        if (shadow->isClosed()) AddEllipseAsArcs(shadow->center(), axisAngle, a, b);
        else AddEllipseArcAsArcs(shadow->center(), axisAngle, a, b, shadow->startAngle(), shadow->endAngle());
        if (!current.empty()) SetCurrentLayer(current);
        entity->erase();
        ++found.replaced;
    }
    if (found.replaced > 0) PrintLocalized(kShadowsNote, found.replaced);
    return found;
}
