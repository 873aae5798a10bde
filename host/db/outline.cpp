// The public outline of an entity: the plan-view pieces the intersections use, and the boxes of texts.
#include "host/db/outline.h"

#include "host/db/entity_geometry.h"

namespace host::db {

namespace {

// Both the line and the arc are copied whatever the kind, so a reader takes the member that its
// kind names.
OutlinePiece fromPlanPiece(const detail::PlanPiece& p) {
    OutlinePiece out;
    switch (p.kind) {
    case detail::PlanPiece::Kind::Point: out.kind = OutlinePiece::Kind::Point; break;
    case detail::PlanPiece::Kind::Line: out.kind = OutlinePiece::Kind::Line; break;
    case detail::PlanPiece::Kind::Arc: out.kind = OutlinePiece::Kind::Arc; break;
    }
    out.line = p.line;
    out.arc = p.arc;
    out.z0 = p.z0;
    out.z1 = p.z1;
    return out;
}

void addBox(std::vector<OutlinePiece>& out, const std::vector<ge::Point3d>& corners) {
    // The modulo joins the last corner back to the first, closing the box: four corners give four
    // edges. An empty corner list, from a text with no characters, gives no pieces.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ge::Point3d& a = corners[i];
        const ge::Point3d& b = corners[(i + 1) % corners.size()];
        OutlinePiece piece;
        piece.line = {a.to2d(), b.to2d()};
        piece.z0 = a.z;
        piece.z1 = b.z;
        out.push_back(piece);
    }
}

}  // namespace

std::vector<OutlinePiece> entityOutline(const Entity& entity) {
    std::vector<OutlinePiece> out;
    // Texts are outlined by their estimated boxes, not by plan pieces.
    if (const auto* text = objectCast<const Text*>(&entity)) {
        addBox(out, detail::textBoxCorners(*text));
    } else if (const auto* mtext = objectCast<const MText*>(&entity)) {
        addBox(out, detail::textBoxCorners(*mtext));
    } else {
        // Any other entity gives its plan pieces, converted one for one.
        for (const detail::PlanPiece& p : detail::planPieces(entity, false)) out.push_back(fromPlanPiece(p));
    }
    return out;
}

}  // namespace host::db
