// Entities seen from above: a flat entity drawn in a plane whose normal is the world -z axis, rewritten as the same
// world geometry in the plane of +z.
//
// Many CAD programs leave a mirrored arc, circle or polyline with the normal (0,0,-1): its angles, vertices and
// bulges are then in object coordinates, where x runs the other way and a counter-clockwise arc turns clockwise
// seen from above. Code that reads those numbers as plan coordinates (a cutting path, a nesting contour) puts the
// entity on the wrong side of the y axis. Turning the entity face up first lets every reader take its numbers as
// world coordinates, whatever the file gave.
#pragma once

#include <memory>

#include "host/db/entities.h"

namespace host::db {

enum class FaceUp {
    AlreadyUp,  // the normal is +z (or the kind keeps world coordinates: lines' ends, points, splines, references)
    Turned,     // the normal was -z and is now +z; the entity lies where it lay
    Tilted,     // the normal leaves the z axis: the entity is not in plan and is left as it is
    Failed,     // a vertex of an old-style polyline could not be opened: nothing changed
};

// Turns an arc, circle, ellipse, lightweight or 2D polyline or line whose normal is -z face up, keeping every world
// point: an arc's angles a become pi - a and its start and end swap (it stays
// counter-clockwise), a polyline's vertices (x, y) become (-x, y) with negated bulges and elevation, an ellipse's
// parameters t become -t, and a thickness changes sign so that the extrusion stays where it was. A normal within
// the host's plan tolerance of the z axis counts as the axis. A normal near the axis (float noise as CAD programs
// write it, up to about 1.4e-5 off: the shadow in plan of a circle drawn in its plane stands within 1e-10 of its
// radius from that circle) is taken through the arbitrary-axis rule as it stands: the entity is rewritten in the
// plane of +z (or turned face up) through the world x and y of its ends, vertices and centre, and answers Turned.
// The entity must be open for write; a 2D polyline's
// vertices are opened for write through its database. Other kinds (points, splines and 3D polylines keep world
// points; a block reference's transform applies its normal; a text would need its glyphs mirrored) are left as
// they are and answer AlreadyUp.
FaceUp turnFaceUp(Entity& entity);

// What is seen from above of a circle, arc or ellipse whose normal leaves the z axis: its shadow in plan, the
// ellipse (normal +z) through the world x and y of every point of it, at the height of its centre, running the way
// it runs seen from above. nullptr for other kinds and for one standing upright (seen from above it is a line: the
// axes of its shadow stand less than 1e-9 to one). A circle drawn in the plane of normal (0, 0.6, 0.8) with radius
// 10 is an ellipse of axes 20 and 16.
std::unique_ptr<Ellipse> planShadow(const Entity& entity);

}  // namespace host::db
