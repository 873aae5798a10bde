// Collision of a posed part, or of the members of the current group, with the sheet and the parts on it.
#include "nesting/engine/placement_collision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "nesting/engine/placement_access.h"
#include "nesting/geometry/contour_relation.h"
#include "nesting/geometry/outline_sets.h"

namespace {

// Whether a sheet outline is its own box: four axis-parallel lines enclosing the box's area. A part whose box is
// strictly inside that box is inside the outline, so the contour relation can be left out (it would answer
// Inside); drawn sheets with other outlines are related as they are.
bool OutlineIsBox(const Contour& outline, const BoundingBox& box) {
    if (outline.GeometryKind != kGeometryChain || outline.Elements.size() != 4) {
        return false;
    }
    for (const ContourElement& e : outline.Elements) {
        if (e.Type != kElementLine || (e.Start.x != e.End.x && e.Start.y != e.End.y)) {
            return false;
        }
        if ((e.Start.x != box.minX && e.Start.x != box.maxX) || (e.Start.y != box.minY && e.Start.y != box.maxY)) {
            return false;
        }
    }
    return outline.Box == box;
}

// Steps 2 and 3: inside the sheet (box lowered to the usable area's right and top sides when they are checked)
// and clear of the sheet's cut-outs, with every outer contour of the part.
bool InsideSheet(const CNestingEngine& engine, const PartType& sheet, const PartPose& pose) {
    BoundingBox bounds = sheet.OuterBox;
    if (engine.UsableAreaCheck != 0) {
        bounds.maxX = std::min(engine.UsableArea.maxX, sheet.OuterBox.maxX);
        bounds.maxY = std::min(engine.UsableArea.maxY, sheet.OuterBox.maxY);
    }
    if (RelateBoxes(pose.Box, bounds) != ContourRelation::Inside) {
        return false;
    }
    if (!sheet.Outers[0].empty() && !OutlineIsBox(sheet.Outers[0].front(), sheet.OuterBox)) {
        for (const Contour& outline : pose.Outers) {
            if (RelateContours(outline, sheet.Outers[0].front()) != ContourRelation::Inside) {
                return false;
            }
        }
    }
    for (const Contour& cutOut : sheet.Holes[0]) {
        if (RelateBoxes(pose.Box, cutOut.Box) == ContourRelation::Disjoint) {
            continue;
        }
        if (pose.Outers.empty()) {
            return false;
        }
        for (const Contour& outline : pose.Outers) {
            if (RelateBoxes(outline.Box, cutOut.Box) != ContourRelation::Disjoint &&
                RelateContours(outline, cutOut) != ContourRelation::Disjoint) {
                return false;
            }
        }
    }
    return true;
}

// The area by which outer contour k of a part is compared with a hole.
double OuterArea(const PartType& type, std::size_t k) {
    const ContourList& outers = type.Outers[0];
    return k < outers.size() ? outers[k].Area : outers.front().Area;
}

// Whether outer contour k of P (relation r to Q's outer contour `outer`) may lie in a hole of Q: only when placing
// by hand with holes in use, in a hole of another type's part within `outer` that is at least as large as that
// contour and holds it.
bool LiesInHole(const CNestingEngine& engine, const PartInstance& p, std::size_t k, const PartInstance& q,
                const Contour& outer, ContourRelation r) {
    const PartPose& qPose = *q.TrialPose;
    if (engine.HoleMode == 0 || qPose.Holes.empty() || r != ContourRelation::Inside || p.Type == nullptr ||
        q.Type == nullptr || p.Type->TypeIndex == q.Type->TypeIndex || p.Type->Outers[0].empty() ||
        k >= p.TrialPose->Outers.size()) {
        return false;
    }
    const Contour& outline = p.TrialPose->Outers[k];
    const double partArea = OuterArea(*p.Type, k);
    const std::size_t holes = std::min(qPose.Holes.size(), q.Type->Holes[0].size());
    for (std::size_t h = 0; h < holes; ++h) {
        if (q.Type->Holes[0][h].Area >= partArea &&
            RelateContours(outline, qPose.Holes[h]) == ContourRelation::Inside && HoleWithin(qPose.Holes[h], outer)) {
            return true;
        }
    }
    return false;
}

// Whether instance q counts as a placed part in the tests: posed, on the current sheet.
bool OnCurrentSheet(const CNestingEngine& engine, int q) {
    const PartInstance* instance = placement::At(engine.PartInstances, q);
    return instance != nullptr && instance->TrialPose && instance->TrialPose->Valid != 0 &&
           instance->Stock == engine.CurrentStock;
}

// Step 4 for one candidate Q: true when P collides with it; blocker set as the rules say. Every outer contour
// of P is related to every outer contour of Q.
bool MeetsPlacedPart(const CNestingEngine& engine, const PartInstance& p, int qIndex, int& blocker) {
    if (!OnCurrentSheet(engine, qIndex)) {
        return false;
    }
    const PartInstance* q = placement::At(engine.PartInstances, qIndex);
    const PartPose& pPose = *p.TrialPose;
    const PartPose& qPose = *q->TrialPose;
    if (RelateBoxes(pPose.Box, qPose.Box) == ContourRelation::Disjoint) {
        return false;
    }
    if (engine.RectMode != 0 || pPose.Outers.empty() || qPose.Outers.empty()) {
        blocker = qIndex;
        return true;
    }
    const bool manual = engine.ManualPlacement != 0;
    const ContourRelation r =
        RelateOuterSets(pPose.Outers, qPose.Outers, [&](std::size_t k, const Contour& outer, ContourRelation rel) {
            return manual && rel != ContourRelation::Crossing && LiesInHole(engine, p, k, *q, outer, rel);
        });
    if (r == ContourRelation::Disjoint) {
        return false;
    }
    if (r != ContourRelation::Crossing && !manual) {
        return true;  // reported without a blocker
    }
    blocker = qIndex;
    return true;
}

// Unoptimised builds (the tests') check every answer of the index against the whole candidate list.
#if !defined(NDEBUG) && !defined(__OPTIMIZE__)
#define KESTRION_CHECK_PLACED_INDEX 1
#endif

#ifdef KESTRION_CHECK_PLACED_INDEX
// Whether the index gave every candidate that the whole list gives, in the list's order: the instances on the
// current sheet whose boxes meet `box`, each at its first position. Extra instances off the sheet or apart are
// left out of the comparison (the tests drop them).
bool IndexAgreesWithList(const CNestingEngine& engine, const std::vector<std::int32_t>& candidates, int count,
                         const std::vector<std::int32_t>& near, const BoundingBox& box) {
    auto meets = [&](int q) {
        const PartInstance* instance = placement::At(engine.PartInstances, q);
        return instance != nullptr && instance->TrialPose && instance->TrialPose->Valid != 0 &&
               instance->Stock == engine.CurrentStock &&
               RelateBoxes(box, instance->TrialPose->Box) != ContourRelation::Disjoint;
    };
    thread_local std::vector<std::int32_t> expected;
    thread_local std::vector<std::int32_t> given;
    expected.clear();
    given.clear();
    const int n = std::min(count, static_cast<int>(candidates.size()));
    for (int c = 0; c < n; ++c) {
        const int q = candidates[static_cast<std::size_t>(c)];
        if (meets(q) && std::find(expected.begin(), expected.end(), q) == expected.end()) {
            expected.push_back(q);
        }
    }
    for (const std::int32_t q : near) {
        if (meets(q)) {
            given.push_back(q);
        }
    }
    return given == expected;
}
#endif

// Steps 2 to 4 for instance i against the candidates: the placed parts near it, in the candidates' order.
bool PoseIsFree(CNestingEngine& engine, const PartType& sheet, int i, const std::vector<std::int32_t>& candidates,
                int count, int& blocker) {
    const PartInstance& p = engine.PartInstances[static_cast<std::size_t>(i)];
    if (!InsideSheet(engine, sheet, *p.TrialPose)) {
        blocker = kSheetBlocker;
        return false;
    }
    const BoundingBox box = p.TrialPose->Box;
    const std::vector<std::int32_t>& near = engine.PlacedIndex.Near(engine, candidates, count, box);
#ifdef KESTRION_CHECK_PLACED_INDEX
    if (!IndexAgreesWithList(engine, candidates, count, near, box)) {
        std::fprintf(stderr, "placed part index: a pose test missed a placed part\n");
        std::abort();
    }
#endif
    for (const std::int32_t q : near) {
        if (q != i && MeetsPlacedPart(engine, p, q, blocker)) {
            return false;
        }
    }
    return true;
}

// The free travel keeps this share of the coordinates' size from every side it measures: far above the rounding
// of poses made along the way (a few units in the last place of the coordinates, for every step), far below any
// step of a slide.
constexpr double kTravelMargin = 1e-9;
constexpr double kEndless = std::numeric_limits<double>::infinity();

// A box's sides along the axis of a travel (lo, hi) and across it.
struct AxisBox {
    double lo = 0.0, hi = 0.0, acrossLo = 0.0, acrossHi = 0.0;
};

AxisBox AlongAxis(const BoundingBox& box, int axis) {
    return axis == 0 ? AxisBox{box.minX, box.maxX, box.minY, box.maxY} : AxisBox{box.minY, box.maxY, box.minX, box.maxX};
}

// A box of finite sides, min not above max (not the empty box, nor one with a NaN side).
bool IsBox(const BoundingBox& box) {
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY) &&
           box.minX <= box.maxX && box.minY <= box.maxY && box.maxX < kEmptyBoxLimit && box.maxY < kEmptyBoxLimit;
}

// Travel of box m along the axis (towards lower values when sign is negative) before it comes within `margin`
// of box o: 0 when it is that close now, endless when o lies beside its way or behind it.
double TravelToBox(const AxisBox& m, const AxisBox& o, double sign, double margin) {
    if (o.acrossLo > m.acrossHi + margin || m.acrossLo > o.acrossHi + margin) {
        return kEndless;
    }
    if (sign < 0.0) {
        if (o.hi < m.lo - margin) {
            return (m.lo - margin) - o.hi;
        }
        return o.lo > m.hi + margin ? kEndless : 0.0;
    }
    if (o.lo > m.hi + margin) {
        return o.lo - (m.hi + margin);
    }
    return o.hi < m.lo - margin ? kEndless : 0.0;
}

// Travel of box m along the axis before it comes within `margin` of a side of box b, which holds it strictly:
// 0 when it is that close now.
double TravelWithinBox(const AxisBox& m, const AxisBox& b, double sign, double margin) {
    if (!(m.acrossLo > b.acrossLo + margin && m.acrossHi < b.acrossHi - margin && m.lo > b.lo + margin &&
          m.hi < b.hi - margin)) {
        return 0.0;
    }
    return sign < 0.0 ? m.lo - (b.lo + margin) : (b.hi - margin) - m.hi;
}

}  // namespace

bool TestPartCollision(CNestingEngine& engine, const PartInstance& stock, int i, int& blocker) {
    blocker = kNoBlocker;
    const PartInstance* p = placement::At(engine.PartInstances, i);
    if (p == nullptr || !p->TrialPose || stock.Type == nullptr) {
        blocker = kSheetBlocker;
        return false;
    }
    const PartType& sheet = *stock.Type;
    const BoundingBox& box = p->TrialPose->Box;
    if (engine.UsableAreaCheck != 0) {
        if (box.maxX >= std::min(engine.UsableArea.maxX, sheet.OuterBox.maxX) ||
            box.maxY >= std::min(engine.UsableArea.maxY, sheet.OuterBox.maxY) || sheet.OuterBox.minX >= box.minX ||
            sheet.OuterBox.minY >= box.minY) {
            blocker = kSheetBlocker;
            return false;
        }
    }
    return PoseIsFree(engine, sheet, i, engine.PlacedParts, engine.PlacedPartCount, blocker);
}

bool TestGroupCollision(CNestingEngine& engine, const PartInstance& stock, int& blocker, int& member) {
    blocker = kNoBlocker;
    const PartGroup* group = placement::CurrentGroup(engine);
    if (group == nullptr || stock.Type == nullptr) {
        blocker = kSheetBlocker;
        return false;
    }
    const PartType& sheet = *stock.Type;
    if (engine.UsableAreaCheck != 0 &&
        (group->Box.maxX > std::min(engine.UsableArea.maxX, sheet.OuterBox.maxX) ||
         group->Box.maxY > std::min(engine.UsableArea.maxY, sheet.OuterBox.maxY))) {
        blocker = kSheetBlocker;
        return false;
    }
    const int members = std::clamp(group->MemberCount, 0, kGroupMemberCapacity);
    for (int m = 0; m < members; ++m) {
        const int i = group->Members[static_cast<std::size_t>(m)].Instance;
        const PartInstance* p = placement::At(engine.PartInstances, i);
        if (p == nullptr || !p->TrialPose) {
            blocker = kSheetBlocker;
            return false;
        }
        if (!PoseIsFree(engine, sheet, i, engine.PartOrder, engine.OrderCount, blocker)) {
            if (blocker >= 0) {
                member = i;
            }
            return false;
        }
    }
    return true;
}

double BoxFreeTravel(CNestingEngine& engine, const PartInstance& stock, std::span<const int> instances,
                     std::span<const BoundingBox> boxes, const BoundingBox* whole,
                     const std::vector<std::int32_t>& candidates, int count, int axis, double sign, double reach) {
    const PartType* sheet = stock.Type;
    if (sheet == nullptr || instances.empty() || instances.size() != boxes.size() || (axis != 0 && axis != 1) ||
        (sign != 1.0 && sign != -1.0) || !(reach > 0.0)) {
        return 0.0;
    }
    // Only a sheet whose outline is its box (or that has none) is decided by its box.
    if (!sheet->Outers[0].empty() && !OutlineIsBox(sheet->Outers[0].front(), sheet->OuterBox)) {
        return 0.0;
    }
    BoundingBox bounds = sheet->OuterBox;
    if (engine.UsableAreaCheck != 0) {
        bounds.maxX = std::min(engine.UsableArea.maxX, sheet->OuterBox.maxX);
        bounds.maxY = std::min(engine.UsableArea.maxY, sheet->OuterBox.maxY);
    }
    if (!IsBox(bounds) || (whole != nullptr && !IsBox(*whole))) {
        return 0.0;
    }
    double size = 1.0;
    auto measure = [&size](const BoundingBox& box) {
        size = std::max({size, std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.maxX), std::fabs(box.maxY)});
    };
    measure(bounds);
    BoundingBox way = BoundingBox::Empty();
    for (std::size_t k = 0; k < instances.size(); ++k) {
        const PartInstance* p = placement::At(engine.PartInstances, instances[k]);
        if (p == nullptr || !p->TrialPose || !IsBox(boxes[k])) {
            return 0.0;
        }
        measure(boxes[k]);
        way.Include(boxes[k]);
    }
    const double margin = kTravelMargin * size;

    // The sheet's sides and cut-outs.
    const AxisBox sides = AlongAxis(bounds, axis);
    double travel = reach;
    if (whole != nullptr) {
        travel = std::min(travel, TravelWithinBox(AlongAxis(*whole, axis), sides, sign, margin));
    }
    for (const BoundingBox& box : boxes) {
        travel = std::min(travel, TravelWithinBox(AlongAxis(box, axis), sides, sign, margin));
    }
    for (const Contour& cutOut : sheet->Holes[0]) {
        if (!IsBox(cutOut.Box)) {
            return 0.0;
        }
        for (const BoundingBox& box : boxes) {
            travel = std::min(travel, TravelToBox(AlongAxis(box, axis), AlongAxis(cutOut.Box, axis), sign, margin));
        }
    }
    if (!(travel > 0.0)) {
        return 0.0;
    }

    // The placed parts near the way: every one the index gives for a pose on it is among those it gives for the
    // whole way.
    way.minX -= margin;
    way.minY -= margin;
    way.maxX += margin;
    way.maxY += margin;
    double& leading = axis == 0 ? (sign < 0.0 ? way.minX : way.maxX) : (sign < 0.0 ? way.minY : way.maxY);
    leading += sign * travel;
    const std::vector<std::int32_t>& near = engine.PlacedIndex.Near(engine, candidates, count, way);
#ifdef KESTRION_CHECK_PLACED_INDEX
    if (!IndexAgreesWithList(engine, candidates, count, near, way)) {
        std::fprintf(stderr, "placed part index: a travel missed a placed part\n");
        std::abort();
    }
#endif
    for (const std::int32_t q : near) {
        if (!OnCurrentSheet(engine, q)) {
            continue;
        }
        if (std::find(instances.begin(), instances.end(), q) != instances.end()) {
            // A part is not tested against itself; a moving part placed on the sheet is met by the others.
            if (instances.size() > 1) {
                return 0.0;
            }
            continue;
        }
        const BoundingBox& box = engine.PartInstances[static_cast<std::size_t>(q)].TrialPose->Box;
        if (!IsBox(box)) {
            return 0.0;
        }
        const AxisBox obstacle = AlongAxis(box, axis);
        for (const BoundingBox& moving : boxes) {
            travel = std::min(travel, TravelToBox(AlongAxis(moving, axis), obstacle, sign, margin));
        }
        if (!(travel > 0.0)) {
            return 0.0;
        }
    }
    return travel;
}
