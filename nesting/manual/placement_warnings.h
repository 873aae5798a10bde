// What the manual part commands say of the parts they placed. They place exactly where the user puts a part,
// without a collision test, so after each command the parts it moved, turned or inserted are related to the
// other parts and to the stock as the drawing shows them, and every overlap and every part off the stock is told
// on the command line by the parts' names and places; before every command on the sheet, all its faults are told
// again.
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
// reference) and overlaps another part, a clamp, a reference of no block of the job or outlines of no part, or
// leaves the stock of the shown sheet. Answers how many faults were told.
int TellFaultsOfPoses(CNestingState& state, const std::vector<DrawnPose>& changed);

// Tells every part reference that is new or lies elsewhere than in `before` (a redrawn sheet whose parts kept
// their poses tells nothing) and overlaps another part or clamp, or leaves the stock of the shown sheet.
// Answers how many faults were told.
int TellPlacementFaults(CNestingState& state, const std::vector<DrawnPose>& before);

// Tells every fault of the shown sheet as the drawing holds it, whoever made it (a manual command, the host's
// MOVE, EXPLODE, RENAME, UNDO or REDO, a sheet opened again): every part over another part, a clamp or anything
// cut that is no part, every part off the stock, every reference of a block that is no part, stock or clamp of
// the job, and the outlines that belong to no part. Run before every command on the sheet, so that a fault is
// named again until it is gone. Answers how many faults were told.
int TellSheetFaults(CNestingState& state);
