// Collision tests of the placement: whether a part, or every member of the current group, is free on the sheet
// in its trial pose.
//
// A pose collides with the sheet when its box or outer contour is not strictly inside the sheet's box and outer
// contour, when it meets a cut-out of the sheet, or (with UsableAreaCheck) when it reaches the right or top side
// of the usable area; it collides with a placed part when any outer contour of the one is not Disjoint from any
// outer contour of the other (a part's material is all its outer contours with what lies inside them; touching
// counts, since the contours are already offset by half the part gap), or when the boxes meet under RectMode. Every
// contour relation is preceded by the box relation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nesting/model/nesting_engine.h"

// Blockers reported by the tests.
inline constexpr int kNoBlocker = -2;
inline constexpr int kSheetBlocker = -1;

// Whether part instance i in its trial pose is free on the sheet; the candidates are the instances of
// PlacedParts. blocker: kNoBlocker, kSheetBlocker (sheet box, outline, cut-out or usable-area side) or the
// PartInstance met. A part may lie in a hole of a placed part of another type only in a manual placement with
// HoleMode set, and only in a hole at least as large as the part.
bool TestPartCollision(CNestingEngine& engine, const PartInstance& stock, int i, int& blocker);

// The same for every member of the current group; the candidates are all instances of PartOrder. On a collision
// with a placed part, member is the group member that meets it (left as it was otherwise).
bool TestGroupCollision(CNestingEngine& engine, const PartInstance& stock, int& blocker, int& member);

// How far parts moving together may travel along an axis (axis 0: x, 1: y; sign +1 or -1) from the boxes given,
// up to `reach`, with every pose on the way free as the tests above would find it from boxes alone: each box
// strictly inside the sheet's box (lowered to the usable area's right and top sides when they are checked), and
// apart from the boxes of the sheet's cut-outs and of every placed part among the candidates that is not itself
// moving. `instances` are the moving part instances and `boxes` the box of each at the start of the travel (its
// trial pose's box, or that box moved along the axis); `whole`, when given, is kept inside the sheet too (a
// group's box). A margin of a thousandth of a millionth of the coordinates' size is kept from every side, so that
// poses made on the way, with their rounding, are covered. 0 when the start itself is not free by boxes, when a
// moving part placed on the sheet lies near another, or when the sheet's outline is not its box.
double BoxFreeTravel(CNestingEngine& engine, const PartInstance& stock, std::span<const int> instances,
                     std::span<const BoundingBox> boxes, const BoundingBox* whole,
                     const std::vector<std::int32_t>& candidates, int count, int axis, double sign, double reach);
