// Compaction of a group against the placed part that stops it: the group is pressed left (or down) in a
// staircase of short slides, once with the blocking part as it stands and once with that part turned by half a
// turn and pushed away, and the better of the two ends is kept.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "nesting/model/nesting_engine.h"

// Results of the compaction.
inline constexpr int kCompactionImproved = 0;
inline constexpr int kCompactionUnchanged = -1;

class CompactionSeries;

// Presses group g to the left. kCompactionImproved when the group (and the blocking part that was pushed or
// turned) now stands better; kCompactionUnchanged when nothing changed: the group and the blocking part are
// back where they were, as when the group's left neighbour is the sheet, a cut-out or a side of the usable area.
// `series`, when given, is that of a series of compactions of the group (see CompactionSeries).
int CompactGroupLeft(CNestingEngine& engine, int g, CompactionSeries* series = nullptr);

// The same downwards (x and y exchanged, with its own staircase and pushes).
int CompactGroupDown(CNestingEngine& engine, int g, CompactionSeries* series = nullptr);

// Compactions of one group in a row while no part moves but the group and the parts that block it (the cycles at
// the end of a placement run, which repeat while a compaction answers kCompactionImproved). A compaction is a
// deterministic search of the poses of those parts: one that starts from exactly (to the bit) the poses an
// earlier one of the same direction started from, when that one left them as it found them, answers as it did
// without searching again.
class CompactionSeries {
public:
    // Whether the compaction of group g in `direction` (0 left, 1 down) can be answered so; its answer in result.
    bool Recall(const CNestingEngine& engine, int g, int direction, int& result);
    // The compaction of group g in `direction` starts.
    void Begin(const CNestingEngine& engine, int g);
    // It is about to move part i, which blocks the group: its poses before are kept.
    void Touch(const CNestingEngine& engine, int i);
    // It ended with `result`; kept for Recall when it left every pose as it found it.
    void End(const CNestingEngine& engine, int g, int direction, int result);
    // How many compactions were answered by Recall.
    int Recalled() const { return recalled_; }

private:
    struct Touched {
        int part = -1;
        std::vector<double> before;  // the part's signature before the series first moved it
    };
    struct Kept {
        bool valid = false;
        int group = -1;
        int result = 0;
        std::size_t touched = 0;      // parts moved by the series when the compaction ended
        std::vector<double> poses;  // the group's and those parts' signatures then
    };
    // The signatures of group g and of every part the series moved, as they stand, into now_.
    void Poses(const CNestingEngine& engine, int g);
    // Whether now_ holds `poses` (made when the series had moved `touched` parts) followed by the signatures of
    // the parts moved since, as they stood before the series moved them.
    bool PosesAre(const std::vector<double>& poses, std::size_t touched) const;

    std::vector<Touched> touched_;
    std::array<Kept, 2> kept_;
    std::size_t touchedAtBegin_ = 0;
    std::vector<double> begin_;
    std::vector<double> now_;
    int recalled_ = 0;
};
