// The coordinates of a posed part or group, listed to the bit, so that a caller can tell whether a pose is
// exactly what it was (a memo of a deterministic search may answer again only from the very same poses).
#pragma once

#include <cstddef>
#include <vector>

#include "nesting/model/nesting_engine.h"

// Appends to `out` everything of part instance i's poses that the collision tests and the placement read: its
// sheet and placed flags, its trial pose (position, angle, contour set, box, and every posed contour with its
// box and every field of every element) and its committed pose's position, angle, box and flag.
void AppendPartSignature(const CNestingEngine& engine, int i, std::vector<double>& out);

// Appends group g's position, angle, box and members, and each member's signature (AppendPartSignature).
void AppendGroupSignature(const CNestingEngine& engine, int g, std::vector<double>& out);

// Whether two signatures are the same to the bit.
bool SameSignature(const std::vector<double>& a, const std::vector<double>& b);
// Whether the values of a from `from` on begin with those of b, to the bit.
bool SameValuesAt(const std::vector<double>& a, std::size_t from, const std::vector<double>& b);
