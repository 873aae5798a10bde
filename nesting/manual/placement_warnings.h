// What the manual part commands say of the parts they placed. They place exactly where the user puts a part,
// without a collision test, so after each command the parts it moved, turned or inserted are related to the
// other parts and to the stock as the drawing shows them, and every overlap and every part off the stock is told
// on the command line by the parts' names and places.
#pragma once

#include <string>
#include <vector>

#include "nesting/frame/nesting_state.h"

// The block references of model space by block and pose, taken before a command runs.
struct DrawnPose {
    std::string block;
    double x = 0.0, y = 0.0, rotation = 0.0;
    auto operator<=>(const DrawnPose&) const = default;
};
std::vector<DrawnPose> TakeDrawnPoses();

// Tells every part reference of the drawing that has one of the poses of `changed` (each pose standing for one
// reference) and overlaps another part or clamp, or leaves the stock of the shown sheet. With `once`, a reference
// already told in this pose is not told again. Answers how many faults were told.
int TellFaultsOfPoses(CNestingState& state, const std::vector<DrawnPose>& changed, bool once);

// Tells every part reference that is new or lies elsewhere than in `before` (a redrawn sheet whose parts kept
// their poses tells nothing) and overlaps another part or clamp, or leaves the stock of the shown sheet.
// Answers how many faults were told.
int TellPlacementFaults(CNestingState& state, const std::vector<DrawnPose>& before);
