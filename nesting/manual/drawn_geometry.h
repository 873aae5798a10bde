// The block references of model space as the drawing shows them: where each lies and the outline its block draws
// there, for the warnings of the manual part commands. Nothing here is the engine's geometry (which is offset by
// the part gap and the edge offset): this is what the cutting-path module will cut.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/db/ids.h"
#include "nesting/frame/nesting_state.h"
#include "nesting/model/contour.h"

// One segment of an outline in world coordinates.
struct DrawnSegment {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// One block reference of model space: its block, pose and outline. `edges` are the closed outlines (lines, arcs,
// circles, closed polylines; material is what an odd number of them encloses, so a part in another's hole lies
// on no material of it); `marks` the open polylines (open cuts, engraving), which enclose nothing but may not
// cross another part either.
struct DrawnReference {
    host::db::ObjectId id;
    std::string block;
    double x = 0.0, y = 0.0, rotation = 0.0;
    std::vector<DrawnSegment> edges;
    std::vector<DrawnSegment> marks;
    BoundingBox box = BoundingBox::Empty();
    // for the outlines outside every reference: how many entities draw them
    int entities = 0;
};

// Every block reference of the working drawing's model space that is not erased, in drawing order. With
// `outlines` false only the block and the pose are read.
std::vector<DrawnReference> ReadDrawnReferences(bool outlines = true);

// The lines, arcs, circles and polylines of model space that lie in no block reference (a part exploded by the
// host, lines drawn by hand), as one outline: `entities` counts them, `id` and (x, y) are the first one's and its
// first point. Entities on a layer of `skippedLayers` are left out.
DrawnReference ReadLooseOutlines(const std::set<std::string>& skippedLayers);

// Whether two drawn parts overlap: their outlines cross or touch, or a point of one lies in the material of the
// other.
bool DrawnPartsOverlap(const DrawnReference& a, const DrawnReference& b);

// Whether a drawn part leaves the stock: its outline crosses or touches the stock's, or a point of it lies off
// the stock's material (beyond its edge or in a cut-out), or a point of a cut-out lies in the part.
bool DrawnPartLeavesStock(const DrawnReference& part, const DrawnReference& stock);

// The print of block `block` of the working drawing; nullopt when the drawing has no such block.
std::optional<BlockPrint> ReadBlockPrint(const std::string& block);
// Whether two prints are of the same outlines, to a millionth of their size.
bool SameBlockPrint(const BlockPrint& a, const BlockPrint& b);
