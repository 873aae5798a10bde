// Keeping holes before their outlines when an automatic order adds paths to a path that already has groups.
#pragma once

struct CuttingJob;

// The groups after the first `kept` (the ones an automatic order has just written) whose contour lies inside a
// contour that has one of the kept groups are moved to just before the first such group, in the order they were
// written; the other new groups stay at the end. A part whose outline was cut before is thus no longer cut before a
// hole added later: it would fall out before the hole is cut. Nothing moves when no new group lies inside a kept
// one. After a move the path is linked again (RelinkPath).
void CutNewInnerGroupsBeforeTheirOutlines(const CuttingJob& job, unsigned kept);
