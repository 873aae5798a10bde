// Closed contours drawn twice: copies of one contour that lie over each other closer than any machine resolves,
// whatever they were drawn with (a circle, a polyline of arcs or of lines, a converted spline), found once the
// pieces have their nodes, and removed before the pieces are checked and joined.
#pragma once

#include "laser/contours/contour_records.h"

// What the pass removed: copies over a circle or of arcs alone, and copies of any other shape.
struct ContourDuplicateCount {
    int round = 0;
    int other = 0;
    int apart = 0;  // copies farther apart than the tolerance but within the near tolerance
};

// The distance within which two copies of a contour are one contour: a hundredth of a millimetre in the job's
// unit, or the joining distance AutoConnectDist when that is larger.
double ContourCopyTolerance();

// The distance within which two closed contours that meet and lie along each other all round are still one
// contour drawn twice (a hole drawn as a circle and again as a polygon through points of it): half the kerf
// (DiameterTool) in the job's unit, at least half of the finest kerf (0.1 mm), and at least the copy tolerance.
// Nothing can be cut between two such lines: they touch, and the tool cutting either one takes the strip between.
double ContourNearCopyTolerance();

// With AutoDelCopy on, finds the circles and the closed chains of pieces of the table (the contours they will be
// joined into) that lie over each other within `tolerance`: every point of each lies within it of the other, both have the same role (stock line type or not), and their kinds are equal or both cut kinds (a
// contour on "0", "NoLeadIn", "CutT2Line", a numbered layer ...; engraving, marking and the other kinds cut along
// the line pair only with their own kind). Of each such pair the copy that says most stays: a kind other than the
// plain cut (a "NoLeadIn" copy keeps the hole without lead-in), then a circle before a polyline with arcs before
// one of lines alone, then the earlier in the table. The other copy's pieces are erased and dropped; a copy one
// of whose pieces cannot be erased (a locked layer) is reported and stays whole. Then a chain with two free ends
// that lies along a closed contour so (a part of it drawn again, an arc over a circle) is erased as its copy.
// Closed contours that meet (somewhere within `tolerance` of each other) and lie within `nearTolerance` of each
// other all round (every point of each, both ways) are copies too, chosen between in the same way and counted
// apart; loops that never meet stay two, and open chains are taken only within `tolerance`.
ContourDuplicateCount RemoveContoursDrawnTwice(ContourEntityStage& stage, double tolerance, double nearTolerance = 0.0);
