// Degenerate entities: drawn objects that have no extent in plan, which some exporters leave in part drawings
// (a closed polyline of one vertex at the start of each loop, a line from a point to itself, a spline whose
// control points all coincide). They take no part in contours.
#pragma once

#include "host/db/entity.h"

// Whether the entity's geometry has no extent in plan view: a line whose ends coincide in x and y, a lightweight
// or old-style polyline (of any number of vertices) whose vertices all coincide in x and y, a spline whose control
// points (or fit points, when it has none) all coincide in x and y, a circle, arc or ellipse too small to cut (its
// radius or major half-axis within the shortest segment a conversion keeps, 0 included). Points and every other
// kind answer false.
bool IsDegenerateInPlan(const host::db::Entity& entity);

// Erases the degenerate entities of model space (those on the job's own layers left alone) and answers how many
// were erased. An entity that cannot be erased (a locked layer) stays and is not counted.
int RemoveDegenerateEntities();

// Erases `entity` (open for write) when it is degenerate in plan; answers whether it did. For the explode stages,
// where segment correction can leave a polyline of one point that explode would refuse.
bool EraseIfDegenerate(host::db::Entity& entity);

// How many objects the two functions above erased since the count was last taken; taking it starts it again at
// 0. Contour creation takes it at its start and prints it once at its end.
int TakeDegenerateCount();

// The note that `count` degenerate objects take no part in the contours, in the module's language; nothing for 0.
void PrintDegenerateEntitiesNote(int count);
