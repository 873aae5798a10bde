// Circles, arcs and ellipses drawn out of the plan plane: what is cut of them is what is seen from above.
#pragma once

#include "host/db/entity.h"

struct TiltedCurves {
    int replaced = 0;  // by their shadows
    int upright = 0;   // named: contours are not created while one is left
};

// Replaces each circle, arc and ellipse of model space whose normal leaves the z axis (beyond the float noise the
// host takes as the axis, which is taken into the plan plane here) by its shadow in plan: the ellipse seen from
// above, drawn as arcs along it on the curve's layer as the ellipse conversion draws it; a note counts them. One
// that stands upright (seen from above it is a line) has nothing to cut: it is named, left as it is, and counted
// in `upright`, which stops contour creation. Before, a circle in the plane of normal (0, 0.6, 0.8), seen from
// above as a 20 x 16 ellipse, was cut as a circle of radius 10.
TiltedCurves ReplaceTiltedCurvesByShadows();

// Names a circle, arc or ellipse that stands upright (for the reading of pieces, which leaves it out).
void NameUprightCurve(const host::db::Entity& entity);
