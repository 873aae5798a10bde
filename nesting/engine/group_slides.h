// Slides of the placement: a group moved along a step until it touches something, and a placed part pushed
// along a step before the group follows it.
#pragma once

#include <cstddef>
#include <vector>

#include "nesting/engine/placement_collision.h"
#include "nesting/model/nesting_engine.h"

// Results of SlideGroup (and of SlidePart, which answers its group slide's result or kPartStuck).
inline constexpr int kSlideEndedFree = 0;
inline constexpr int kSlideEndedAtContact = 1;
inline constexpr int kSlideNoMove = -1;
inline constexpr int kPartStuck = -2;

// Collision tests one slide may make: a bound that only a degenerate step (minStep 0 with a blocked path) meets.
inline constexpr int kMaxSlideTests = 20000;

// Moves group g along (dx, dy) from its position, each free step followed by the same step and each collision
// by a quartered step from the last free position, until the step is not above minStep (or, with a positive
// limit, the travelled distance reaches the limit). The group ends at its last free position. kSlideNoMove when
// that is its start, kSlideEndedAtContact when the slide ended at a collision, kSlideEndedFree otherwise.
// blocker and member are those of the last collision test that failed (kNoBlocker when none failed).
// A slide along an axis tests only the steps that its box-free travel (BoxFreeTravel) does not show free; every
// step still moves the group from the last one, so that its contours carry the same rounding.
int SlideGroup(CNestingEngine& engine, int g, double dx, double dy, double minStep, double limit, int& blocker,
               int& member);

struct PushSeries;

// Pushes placed part i along (dx, dy) while it stays free, quartering the step at a collision while both
// components are above minStep, then slides group g along (gdx, gdy) without a limit and answers that slide's
// result. kPartStuck when the part collides at its first step (it is back at its start, blocker that test's
// blocker); when the group slide answers kSlideNoMove the part is put back at its start too. The part ends posed
// afresh and committed where it stands, as if posed and committed at every step; a push along an axis tests only
// the steps that its box-free travel does not show free. `series`, when given, is that of a series of pushes of
// the part before the group (see PushSeries).
int SlidePart(CNestingEngine& engine, int i, double dx, double dy, int g, double gdx, double gdy, double minStep,
              int& blocker, int& member, PushSeries* series = nullptr);

// A series of pushes of one part before one group while every other part stays where it is (the retries of a
// compaction, each from a little farther back, that end where the last one ended). A push of the series takes
// what the last one found instead of finding it again, when it pushes the same way with the group standing
// exactly (to the bit) as it stood then: the part's collision tests at the same poses, and the group's slide from
// the same end of the push when that slide left the group where it found it. Its fields belong to SlidePart.
struct PushSeries {
    struct Test {
        double x = 0.0;
        double y = 0.0;
        bool free = false;
        int blocker = kNoBlocker;
    };
    // The push the records belong to.
    int part = -1;
    int group = -1;
    double angle = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double gdx = 0.0;
    double gdy = 0.0;
    double minStep = 0.0;
    // The group's signature (AppendGroupSignature) when the tests were made, and the tests.
    std::vector<double> testedWith;
    std::vector<Test> tests;
    // The last slide of the group: where the push ended, its answer, and the group's signature before it; kept
    // only when the slide left them as they were.
    bool slid = false;
    double endX = 0.0;
    double endY = 0.0;
    int result = kSlideNoMove;
    int blocker = kNoBlocker;
    int member = kNoBlocker;
    std::vector<double> slidFrom;
    // How many tests and slides were taken from the last push instead of made again.
    int recalledTests = 0;
    int recalledSlides = 0;
    // The group's signature now, and after a slide.
    std::vector<double> now;
    std::vector<double> after;
};
