// The check of a written NC program: the program read back block by block as an RS274 controller reads it, by code
// that shares nothing with the writer (no template, no format of the postprocessor), and its cutting moves compared
// with the path groups it was made from. NCCreate runs it after every program and names what fails.
//
// What counts as a fault:
//   a block          a character that is no part of a word, a comment inside a comment or one not closed, an
//                    address without its number, an address twice in one block (G and M words aside; two motion
//                    or two compensation words count), a number of more than 12 digits before its point, a feed
//                    printed as zero or below, a cutting move while the feed is zero;
//   a path group     not cut at all, not cut whole, cut more than once (its cut length beyond its path's);
//   a cut            a feed move that lies on no path group's cut;
//   compensation     a closed contour cut with a lead-in whose contour moves run without G41/G42, compensation
//                    turned on in an arc block, in a move not longer than the kerf radius, or in a lead-out, and
//                    an arc cut on its inside with compensation whose radius is not larger than the kerf radius,
//                    a move in a concave corner that the tool, a kerf radius off the path, cannot reach without
//                    cutting back into the part (its offset runs backwards, or misses the next move's offset);
//   the part         a hole cut with the tool outside it or an outline with the tool inside (which contour lies
//                    in which is taken from the cut geometry), a contour cut after one around it.
// A controller refuses the program, or cuts a part a kerf too large or twice, for each of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ge/point.h"

// The longest integer part of a number a controller is sure to read: a dozen digits, far beyond any sheet in
// thousandths of a millimetre.
inline constexpr int kMaxProgramIntegerDigits = 12;

enum class NcFaultKind {
    UnreadableCharacter,    // a character that is no part of a word or comment; `text` holds it
    NestedComment,          // "(" inside a comment
    UnclosedComment,        // a "(" without its ")", or a ")" without its "("
    EmptyAddress,           // a letter without its number; `text` holds the letter
    DoubledAddress,         // a letter (or a motion or compensation word) twice in a block; `text` holds it
    LongNumber,             // more than kMaxProgramIntegerDigits digits before the point
    ZeroFeed,               // a feed printed as zero or below, or a cutting move while the feed is zero
    NotCut,                 // a path group without any cut of its contour
    NotCutWhole,            // a path group's contour cut in part; `at` is a point left uncut
    CutTwice,               // a path group's contour cut more than once; `value` is the cut length, `limit` the path's
    CutOffPath,             // a feed move on no path group's cut; `at` is its end
    Uncompensated,          // a closed contour with a lead-in cut without compensation
    CompensationOnArc,      // compensation turned on in an arc block
    ShortEntryMove,         // compensation turned on in a move of length `value`, not above the kerf radius `limit`
    CompensationInLeadOut,  // compensation turned on in a lead-out
    ArcBelowKerf,           // an arc of radius `value` cut on its inside, not above the kerf radius `limit`
    Gouge,                  // a move of length `value` in a concave corner the tool cannot reach
    HoleCutOutside,         // a contour inside a part's outline cut with the tool outside it
    OutlineCutInside,       // a part's outline cut with the tool inside it
    CutAfterEnclosing,      // a contour cut after the contour around it, whose path group is `value`
};

// One fault: the program line (1-based; 0 when none), the path group and contour it belongs to (0 when none).
struct NcProgramFault {
    NcFaultKind kind = NcFaultKind::UnreadableCharacter;
    int line = 0;
    int group = 0;
    host::ge::Point3d at;
    double value = 0.0;
    double limit = 0.0;
    std::string text;
};

// Motions of a move, as the G words name them.
inline constexpr int kNcRapid = 0;
inline constexpr int kNcLinear = 1;
inline constexpr int kNcClockwise = 2;
inline constexpr int kNcCounterClockwise = 3;

// Compensation of a move: G40, G41 (tool left of the path), G42 (right).
inline constexpr int kNcCompOff = 40;
inline constexpr int kNcCompLeft = 41;
inline constexpr int kNcCompRight = 42;

// One move as the controller makes it, in drawing units.
struct NcProgramMove {
    int line = 0;
    int motion = kNcRapid;
    host::ge::Point3d start, end, centre;
    int compensation = kNcCompOff;
    bool compensationTurnsOn = false;  // the move that takes compensation from G40 to G41 or G42
    bool cuts() const { return motion != kNcRapid; }
    bool arc() const { return motion == kNcClockwise || motion == kNcCounterClockwise; }
    double radius() const;
    // The angle turned through, in radians, above 0 (a whole turn when the end is the start).
    double sweep() const;
    double length() const;
    // The point at fraction t (0 start, 1 end) of the move.
    host::ge::Point3d pointAt(double t) const;
    // The points at fractions 1/n, 2/n, ... 1 of the move, each as pointAt gives it, added to `points`; the arc's
    // angles and radius are found once, not once a point.
    void appendPoints(int n, std::vector<host::ge::Point3d>& points) const;
    // Of those n points only the k-th for k = first, first + step, ... up to `last`, each the same as appendPoints
    // makes it.
    void appendPoints(int n, int first, int last, int step, std::vector<host::ge::Point3d>& points) const;
};

struct NcProgramReading {
    std::vector<NcProgramMove> moves;
    std::vector<NcProgramFault> faults;
};

// Reads `program` (lines ended by LF or CR LF; a line of "%" alone is the tape mark) as an RS274 controller does:
// G90/G91 and G90.1/G91.1 (arc centres from the start by default), G40/G41/G42, the motion words and F are
// modal, I J give the centre and R the radius of an arc. The machine starts at the origin, in absolute mode, with
// no feed and compensation off. Coordinates are divided by `programUnitsPerDrawingUnit` (the postprocessor's scale
// and unit conversion), so the moves are in drawing units.
NcProgramReading ReadNcProgram(std::string_view program, double programUnitsPerDrawingUnit = 1.0);

// A cut member of a path group: a line from `start` to `end`, or an arc about `centre` of `radius` from
// `startAngle` counter-clockwise to `endAngle` (radians).
struct NcPathPiece {
    bool arc = false;
    host::ge::Point3d start, end, centre;
    double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
    double length() const;
    host::ge::Point3d pointAt(double t) const;
};

// What a path group asks of the program: its cut members by part, and whether its contour must be cut with
// compensation on (a closed contour with a lead-in that moves, kerf compensated by the controller).
struct NcExpectedGroup {
    int number = 0;
    std::vector<NcPathPiece> leadIn, contour, leadOut;
    bool compensated = false;
    // A closed contour of a part's material (an outline or a hole, not an engraving or a mark): cut before every
    // such contour around it, with the tool off the material when compensated.
    bool bounds = false;
};

// Compares the moves of `reading` with `groups` (in cut order) and adds the faults to reading.faults, which comes
// back sorted by line. `kerf` is the tool diameter in drawing units; `tolerance` how far a printed move may lie
// from its path (a few printed steps).
void CheckNcProgramAgainstPath(NcProgramReading& reading, const std::vector<NcExpectedGroup>& groups, double kerf,
                               double tolerance);
