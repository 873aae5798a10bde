// The first geometry stage of contour creation: every block reference and polyline of a selection exploded one
// level deep into loose pieces, clamps recorded instead of exploded.
#pragma once

#include "host/db/ids.h"

struct CuttingJob;

// For each entity of `set`, in order: a reference of the block "Clamp" (exact name) is recorded as a clamp and
// stays; a 3D polyline is replaced by a lightweight one first; a lightweight polyline is corrected (the settings'
// AutoDelSement values, nothing printed); then the entity is exploded with the host's EXPLODE (a block reference
// leaving out what the host keeps only as its groups, a hatch or an image, which is no cut: see
// TakeLeftOutOfBlocks). Block references and polylines that come out of an exploded block stay as they are. An entity that cannot be opened for write
// (a locked layer) or whose explode fails is reported on the command line and left as it is.
// Answers the number of entities exploded.
int ExplodeBlocksAndPolylines(CuttingJob& job, const host::db::EntityName& set);

// Explodes the block references that came out of exploded blocks (clamps recorded instead) until none is left, at
// most kMaxBlockNesting rounds, so that geometry nested in blocks reaches the later stages. The entities of
// `handled` (the set ExplodeBlocksAndPolylines worked on, still held) are not tried again, and no reference is
// tried twice. Answers the number of entities exploded.
inline constexpr int kMaxBlockNesting = 16;
int ExplodeNestedBlocks(CuttingJob& job, const host::db::EntityName& handled);

// Explodes a polyline one level as the host's EXPLODE does (the same pieces, in the same order, with the same
// handles) without running the command for it: a command a polyline (a selection made through the user's prompt,
// the command's frame and undo step) was most of the explode's time on a sheet of thousands of parts. When the
// host cannot explode it, EXPLODE runs after all, so that the user reads its own message. Answers RTNORM when the
// polyline was exploded, else the command's result.
int ExplodePolyline(host::db::ObjectId id);

// How many hatches, images and other entities the host cannot move the two explodes above left out of blocks
// since the count was last taken; taking it starts it again at 0.
int TakeLeftOutOfBlocks();
