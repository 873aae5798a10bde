// The closed part contours of a program as it cuts them, taken from its moves alone: which contour lies inside
// which, and whether each is cut on the side of its material and before every contour around it.
#pragma once

#include <cstddef>
#include <vector>

#include "laser/nc/program_check.h"

// Adds to `faults` every contour of a part (a group with `bounds` set) that the program cuts with compensation to
// the side of its material (a hole with the tool outside, an outline with the tool inside), and every one cut after
// a contour that encloses it. `contourMoves[g]` holds the indices in `reading.moves` of the moves that cut group
// g's contour, in program order; `tolerance` is how far a printed move may lie from its path.
void CheckCutLoops(const NcProgramReading& reading, const std::vector<NcExpectedGroup>& groups,
                   const std::vector<std::vector<std::size_t>>& contourMoves, double tolerance,
                   std::vector<NcProgramFault>& faults);
