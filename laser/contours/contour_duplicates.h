// Closed contours drawn twice: copies of one contour that lie over each other closer than any machine resolves,
// whatever they were drawn with (a circle, a polyline of arcs or of lines, a converted spline), found once the
// pieces have their nodes, and removed before the pieces are checked and joined.
#pragma once

#include "laser/contours/contour_records.h"

// What the pass removed: copies over a circle or of arcs alone, and copies of any other shape.
struct ContourDuplicateCount {
    int round = 0;
    int other = 0;
};

// The distance within which two copies of a contour are one contour: a hundredth of a millimetre in the job's
// unit, or the joining distance AutoConnectDist when that is larger.
double ContourCopyTolerance();

// With AutoDelCopy on, finds the circles and the closed chains of pieces of the table (the contours they will be
// joined into) that lie over each other within `tolerance`: every point of each lies within it of the other, both have the same role (stock line type or not), and their kinds are equal or both cut kinds (a
// contour on "0", "NoLeadIn", "CutT2Line", a numbered layer ...; engraving, marking and the other kinds cut along
// the line pair only with their own kind). Of each such pair the copy that says most stays: a kind other than the
// plain cut (a "NoLeadIn" copy keeps the hole without lead-in), then a circle before a polyline with arcs before
// one of lines alone, then the earlier in the table. The other copy's pieces are erased and dropped; a copy one
// of whose pieces cannot be erased (a locked layer) is reported and stays whole. Then a chain with two free ends
// that lies along a closed contour so (a part of it drawn again, an arc over a circle) is erased as its copy.
ContourDuplicateCount RemoveContoursDrawnTwice(ContourEntityStage& stage, double tolerance);
