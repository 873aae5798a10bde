// The check NCCreate runs on every program it writes: a table of small programs, each with one fault a controller
// refuses or a machine cuts wrongly, against the path of one hole (a circle r5 about 50,50 with a lead-in from the
// centre and a lead-out back toward it) and a line of engraving. The sound program passes; each other program is
// told with its fault's kind, the line it is on and, for faults of the path, the path group.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "laser/nc/program_check.h"

namespace {

using host::ge::Point3d;

NcPathPiece Line(double x1, double y1, double x2, double y2) {
    NcPathPiece p;
    p.start = Point3d(x1, y1, 0);
    p.end = Point3d(x2, y2, 0);
    return p;
}

NcPathPiece Arc(double cx, double cy, double r, double a0, double a1) {
    NcPathPiece p;
    p.arc = true;
    p.centre = Point3d(cx, cy, 0);
    p.radius = r;
    p.startAngle = a0;
    p.endAngle = a1;
    p.start = Point3d(cx + r * std::cos(a0), cy + r * std::sin(a0), 0);
    p.end = Point3d(cx + r * std::cos(a1), cy + r * std::sin(a1), 0);
    return p;
}

// Group 1: the hole, cut counter-clockwise from 55,50 with compensation on the left (tool inside the hole's
// material side as the path says); group 2: an engraved line from 70,50 to 80,50.
std::vector<NcExpectedGroup> HoleAndEngraving() {
    constexpr double pi = std::numbers::pi;
    NcExpectedGroup hole;
    hole.number = 1;
    hole.leadIn = {Line(52, 50, 55, 50)};
    hole.contour = {Arc(50, 50, 5, 0, pi), Arc(50, 50, 5, pi, 0)};
    hole.leadOut = {Line(55, 50, 53, 50)};
    hole.compensated = true;
    NcExpectedGroup engraving;
    engraving.number = 2;
    engraving.contour = {Line(70, 50, 80, 50)};
    return {hole, engraving};
}

// The sound program: the hole cut counter-clockwise with the tool on its right (G42), which is outside the arc, so
// no kerf fits too tightly on it.
const char* const kSound =
    "%\r\n"
    "(HOLE STEEL T=1.000)\r\n"
    "N10G17 G21 G90 G40\r\n"
    "N20G00 X52.000 Y50.000\r\n"
    "N30M03\r\n"
    "N40G01 G42 D01 X55.000 F300\r\n"
    "N50G03 X55.000 Y50.000 I-5.000\r\n"
    "N60G01 X53.000\r\n"
    "N70M05\r\n"
    "N80G00 G40 X70.000\r\n"
    "N90M03 (ENGRAVE)\r\n"
    "N100G01 X80.000 F800\r\n"
    "N110M05\r\n"
    "N120M30\r\n"
    "%\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<NcProgramFault> Check(const std::string& program, double kerf = 0.2) {
    NcProgramReading reading = ReadNcProgram(program);
    CheckNcProgramAgainstPath(reading, HoleAndEngraving(), kerf, 0.005);
    return reading.faults;
}

std::string Describe(const std::vector<NcProgramFault>& faults) {
    std::string text;
    for (const NcProgramFault& f : faults) {
        text += "kind " + std::to_string(static_cast<int>(f.kind)) + " line " + std::to_string(f.line) + " group " +
                std::to_string(f.group) + " '" + f.text + "'\n";
    }
    return text;
}

// Some of an arc move's points, made alone, are bit for bit those it makes in a row.
TEST(NcProgramCheck, AnArcsPointsMadeAloneAreThoseMadeInARow) {
    for (int motion : {kNcClockwise, kNcCounterClockwise}) {
        NcProgramMove m;
        m.motion = motion;
        m.start = Point3d(13.25, -4.125, 0);
        m.end = Point3d(2.5, 7.75, 0);
        m.centre = Point3d(3.1, -2.7, 0);
        constexpr int n = 37;
        std::vector<Point3d> row, alone;
        m.appendPoints(n, row);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(n));
        for (const auto [first, last, step] : {std::array{1, n, 1}, std::array{3, n, 5}, std::array{n, n, 1},
                                                std::array{2, 30, 7}, std::array{5, 4, 1}}) {
            alone.clear();
            m.appendPoints(n, first, last, step, alone);
            std::vector<Point3d> expected;
            for (int k = first; k <= last; k += step) expected.push_back(row[static_cast<std::size_t>(k - 1)]);
            ASSERT_EQ(alone.size(), expected.size()) << first << " " << last << " " << step;
            for (std::size_t i = 0; i < alone.size(); ++i) {
                EXPECT_EQ(alone[i].x, expected[i].x);
                EXPECT_EQ(alone[i].y, expected[i].y);
            }
        }
    }
}

TEST(NcProgramCheck, TheSoundProgramPasses) {
    const std::vector<NcProgramFault> faults = Check(kSound);
    EXPECT_TRUE(faults.empty()) << Describe(faults);
    // Read back with a scale (an inch post of a millimetre job): the same moves.
    NcProgramReading reading = ReadNcProgram(kSound, 1.0);
    EXPECT_EQ(reading.moves.size(), 6u);
    EXPECT_NEAR(reading.moves[2].length(), 2 * std::numbers::pi * 5, 1e-9) << "the whole circle";
}

// One fault per row: the text replaced in the sound program, and the kind, line and path group the check must tell
// (a block's fault goes with the contour its move cuts, or the next one after a rapid; 0 for a block that moves
// nothing, or a cut of no group).
TEST(NcProgramCheck, EachFaultIsToldWithItsKindLineAndGroup) {
    const struct {
        const char* what;
        std::string from;
        std::string to;
        double kerf;
        NcFaultKind kind;
        int line;
        int group;
    } cases[] = {
        {"a program name with parentheses nests a comment", "(HOLE STEEL", "(HOLE (REV 2) STEEL", 0.2,
         NcFaultKind::NestedComment, 2, 0},
        {"a comment not closed", "(HOLE STEEL T=1.000)", "(HOLE STEEL T=1.000", 0.2, NcFaultKind::UnclosedComment, 2,
         0},
        {"a doubled key line of the postprocessor glued into a block", "N20G00 X52.000",
         "N20G00 G40####XCode52.000", 0.2, NcFaultKind::UnreadableCharacter, 4, 1},
        {"an address without its number", "N100G01 X80.000", "N100G01 X X80.000", 0.2, NcFaultKind::EmptyAddress,
         12, 2},
        {"an address twice", "N100G01 X80.000", "N100G01 X80.000 X80.000", 0.2, NcFaultKind::DoubledAddress, 12, 2},
        {"two motion words", "N100G01 X80.000", "N100G01 G00 X80.000", 0.2, NcFaultKind::DoubledAddress, 12, 0},
        {"a coordinate of 301 digits", "N100G01 X80.000", "N100G01 X1" + std::string(300, '0') + ".000", 0.2,
         NcFaultKind::LongNumber, 12, 0},
        {"a feed printed as zero", "F300", "F0", 0.2, NcFaultKind::ZeroFeed, 6, 1},
        {"a feed of 40 digits", "F800", "F" + std::string(40, '9'), 0.2, NcFaultKind::LongNumber, 12, 2},
        {"the hole cut twice", "N60G01 X53.000", "N55G03 X55.000 Y50.000 I-5.000\r\nN60G01 X53.000", 0.2,
         NcFaultKind::CutTwice, 8, 1},
        {"the hole cut in part", "N50G03 X55.000 Y50.000 I-5.000", "N50G03 X45.000 Y50.000 I-5.000\r\nN55G01 X55.000",
         0.2, NcFaultKind::NotCutWhole, 7, 1},
        {"the hole not cut", "N50G03 X55.000 Y50.000 I-5.000", "N50G00 X55.000", 0.2, NcFaultKind::NotCut, 6, 1},
        {"a cut off the path", "N80G00 G40 X70.000", "N80G01 G40 X70.000", 0.2, NcFaultKind::CutOffPath, 10, 0},
        {"the hole cut on its line", "N40G01 G42 D01 X55.000", "N40G01 X55.000", 0.2, NcFaultKind::Uncompensated, 7,
         1},
        {"compensation entered along a move no longer than the kerf radius", "N40G01 G42 D01 X55.000 F300",
         "N40G01 X54.950 F300\r\nN45G42 D01 X55.000", 0.2, NcFaultKind::ShortEntryMove, 7, 1},
        {"a kerf of 1.5: the lead-in of 3 mm is longer than its radius, the hole larger", "", "", 1.5,
         NcFaultKind::UnreadableCharacter, -1, 0},
        {"compensation turned on in an arc", "N40G01 G42 D01 X55.000 F300\r\nN50G03",
         "N40G01 X55.000 F300\r\nN50G03 G42", 0.2, NcFaultKind::CompensationOnArc, 7, 1},
        {"compensation turned on in the lead-out", "N40G01 G42 D01 X55.000 F300\r\nN50G03 X55.000 Y50.000 I-5.000\r\nN60G01",
         "N40G01 X55.000 F300\r\nN50G03 X55.000 Y50.000 I-5.000\r\nN60G01 G41", 0.2,
         NcFaultKind::CompensationInLeadOut, 8, 1},
        {"the hole cut inside with a kerf radius above its radius", "G42 D01", "G41 D01", 10.2,
         NcFaultKind::ArcBelowKerf, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = c.from.empty() ? kSound : Replace(kSound, c.from, c.to);
        const std::vector<NcProgramFault> faults = Check(program, c.kerf);
        if (c.line < 0) {
            EXPECT_TRUE(faults.empty()) << Describe(faults);
            continue;
        }
        bool found = false;
        for (const NcProgramFault& f : faults) {
            if (f.kind == c.kind && f.line == c.line && f.group == c.group) found = true;
        }
        EXPECT_TRUE(found) << program << "\n" << Describe(faults);
    }
}

// A number is read as a controller reads it, however it is spelt: a sign, blanks between the letter and the number
// and inside it, no digits before the point. A number with blanks inside is read as the same digits without them.
TEST(NcProgramCheck, ANumberIsReadWhateverItsSpelling) {
    const struct {
        const char* block;
        double x, y;
    } cases[] = {
        {"G01 X52.5 Y-3", 52.5, -3.0},
        {"G01 X+52.5 Y -3", 52.5, -3.0},
        {"G01 X 5 2 . 5 Y- 3", 52.5, -3.0},
        {"G01 X\t52 .5\tY-.75", 52.5, -0.75},
        {"g01 x52.5 y-3.", 52.5, -3.0},
        {"G01 X52.5    Y-3   ", 52.5, -3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        const NcProgramReading reading = ReadNcProgram(std::string("F100\n") + c.block + "\n");
        ASSERT_EQ(reading.moves.size(), 1u) << Describe(reading.faults);
        EXPECT_TRUE(reading.faults.empty()) << Describe(reading.faults);
        EXPECT_EQ(reading.moves[0].end.x, c.x);
        EXPECT_EQ(reading.moves[0].end.y, c.y);
    }
    // A long number is told with its digits as read, the blanks left out.
    const NcProgramReading reading = ReadNcProgram("F100 G01 X1 2" + std::string(12, '0') + "\n");
    ASSERT_EQ(reading.faults.size(), 1u);
    EXPECT_EQ(reading.faults[0].kind, NcFaultKind::LongNumber);
    EXPECT_EQ(reading.faults[0].text, "X12" + std::string(12, '0'));
}

// Incremental coordinates, absolute arc centres, R arcs and a program unit other than the drawing's are read as a
// controller reads them: the hole as the same circle.
TEST(NcProgramCheck, ReadsIncrementalRadiusAndScaledPrograms) {
    const std::string incremental =
        "G91 G00 X52 Y50\nG01 G42 D01 X3 F300\nG90.1 G03 X0 Y0 I50 J50\nG91 G01 X-2\nG00 G40 X17\n"
        "G01 X10 F800\n";
    NcProgramReading reading = ReadNcProgram(incremental);
    CheckNcProgramAgainstPath(reading, HoleAndEngraving(), 0.2, 0.005);
    EXPECT_TRUE(reading.faults.empty()) << Describe(reading.faults);

    // Half circles by R (both of half a turn), in inches of a millimetre drawing.
    const double in = 25.4;
    auto f = [&](double mm) { return std::to_string(mm / in); };
    const std::string inches = "G20 G90 G00 X" + f(52) + " Y" + f(50) + "\nG01 G42 D01 X" + f(55) + " F12\nG03 X" +
                               f(45) + " R" + f(5) + "\nX" + f(55) + " R" + f(5) + "\nG01 X" + f(53) + "\nG00 G40 X" +
                               f(70) + "\nG01 X" + f(80) + "\n";
    reading = ReadNcProgram(inches, 1.0 / in);
    CheckNcProgramAgainstPath(reading, HoleAndEngraving(), 0.2, 0.005);
    EXPECT_TRUE(reading.faults.empty()) << inches << Describe(reading.faults);
}

}  // namespace

namespace {

// A slot 0.05 wide cut with the tool on its left: the move across the slot's end lies between two concave corners,
// and a tool of radius above half its length cannot reach it without running back through the part. Real drawings
// (lettering outlines, tiny steps of exported splines) gave the controller's "Straight feed in concave corner
// cannot be reached by the tool without gouging" while NCCreate called the program created.
TEST(NcProgramCheck, AStraightMoveInAConcaveCornerTooShortForTheToolIsTold) {
    NcExpectedGroup slot;
    slot.number = 1;
    slot.leadIn = {Line(0, -2, 0, 0)};
    slot.contour = {Line(0, 0, 10, 0), Line(10, 0, 10, 0.05), Line(10, 0.05, 0, 0.05)};
    slot.compensated = true;
    const std::string program = "G90 G00 X0 Y-2\nG01 G41 D01 X0 Y0 F300\nX10\nY0.05\nX0\nG00 G40 X0 Y-2\n";
    for (const auto& [kerf, gouges] : {std::pair{0.2, true}, std::pair{0.12, true}, std::pair{0.04, false}}) {
        SCOPED_TRACE(kerf);
        NcProgramReading reading = ReadNcProgram(program);
        CheckNcProgramAgainstPath(reading, {slot}, kerf, 0.005);
        bool told = false;
        for (const NcProgramFault& f : reading.faults) {
            if (f.kind == NcFaultKind::Gouge && f.line == 5 && f.group == 1) told = true;
        }
        EXPECT_EQ(told, gouges) << Describe(reading.faults);
        if (!gouges) {
            EXPECT_TRUE(reading.faults.empty()) << Describe(reading.faults);
        }
    }
}

// A lead-in from a hole's centre out to its edge, cut with the tool inside the hole: the tool stands half a kerf
// beside the lead-in and half a kerf inside the edge; when those two lines do not meet the controller cannot go
// on into the arc ("Arc move in concave corner cannot be reached by the tool without gouging"). A kerf of 1.5 on a
// hole of radius 1.375 did so in a real drawing.
TEST(NcProgramCheck, AnArcEnteredInAConcaveCornerTheToolCannotReachIsTold) {
    const std::string program = Replace(kSound, "G42 D01", "G41 D01");
    for (const auto& [kerf, gouges] : {std::pair{5.6, true}, std::pair{4.8, false}}) {
        SCOPED_TRACE(kerf);
        bool told = false;
        for (const NcProgramFault& f : Check(program, kerf)) {
            if (f.kind == NcFaultKind::Gouge && f.line == 7 && f.group == 1) told = true;
        }
        EXPECT_EQ(told, gouges) << Describe(Check(program, kerf));
    }
}

// A contour of 600 short pieces, cut along them one way or the other: the check finds each move's piece and each
// piece's move wherever it stands in the lists, and a piece passed by a rapid is told at the first point missed.
TEST(NcProgramCheck, AContourOfManyPiecesIsFollowedEitherWayRoundAndAGapIsTold) {
    constexpr int kSides = 600;
    std::vector<Point3d> corners;
    for (int i = 0; i < kSides; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSides;
        // As the program prints them, so that the moves lie on the pieces.
        corners.emplace_back(std::round(50000.0 + 30000.0 * std::cos(a)) / 1000.0,
                             std::round(50000.0 + 30000.0 * std::sin(a)) / 1000.0, 0.0);
    }
    NcExpectedGroup ring;
    ring.number = 1;
    for (int i = 0; i < kSides; ++i) {
        const Point3d& a = corners[static_cast<std::size_t>(i)];
        const Point3d& b = corners[static_cast<std::size_t>((i + 1) % kSides)];
        ring.contour.push_back(Line(a.x, a.y, b.x, b.y));
    }
    const auto coordinates = [](const Point3d& p) {
        char text[64];
        std::snprintf(text, sizeof text, "X%.3f Y%.3f", p.x, p.y);
        return std::string(text);
    };
    // The program that cuts the ring from corner 0, forward or backward, passing piece `gap` (if any) by a rapid.
    const auto program = [&](bool forward, int gap) {
        std::string text = "%\r\nN10G17 G21 G90 G40\r\nN20G00 " + coordinates(corners[0]) + "\r\nN30M03\r\n";
        int n = 40;
        for (int k = 1; k <= kSides; ++k) {
            const int to = forward ? k % kSides : (kSides - k) % kSides;
            const int piece = forward ? k - 1 : to;
            const bool rapid = piece == gap;
            text += "N" + std::to_string(n) + (rapid ? "M05\r\nN" + std::to_string(n + 1) + "G00 " : "G01 ") +
                    coordinates(corners[static_cast<std::size_t>(to)]) + " F300\r\n";
            if (rapid) text += "N" + std::to_string(n + 2) + "M03\r\n";
            n += 10;
        }
        return text + "N" + std::to_string(n) + "M05\r\nN" + std::to_string(n + 10) + "M30\r\n%\r\n";
    };
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        NcProgramReading whole = ReadNcProgram(program(forward, -1));
        CheckNcProgramAgainstPath(whole, {ring}, 0.2, 0.005);
        EXPECT_TRUE(whole.faults.empty()) << Describe(whole.faults);

        NcProgramReading gapped = ReadNcProgram(program(forward, 300));
        CheckNcProgramAgainstPath(gapped, {ring}, 0.2, 0.005);
        int told = 0;
        for (const NcProgramFault& f : gapped.faults) {
            if (f.kind != NcFaultKind::NotCutWhole) continue;
            ++told;
            const Point3d missed = ring.contour[300].pointAt(0.1);
            EXPECT_EQ(f.group, 1);
            EXPECT_NEAR(f.at.x, missed.x, 1e-9);
            EXPECT_NEAR(f.at.y, missed.y, 1e-9);
        }
        EXPECT_EQ(told, 1) << Describe(gapped.faults);
    }
}

// A plate 100 x 60 with a hole r5 about 50,30, each cut from its lead-in on, in the order and with the compensation
// and direction of a row; which contour lies in which is taken from the moves, so a path whose contours were
// classified wrongly is told as well.
struct PlateCut {
    bool holeFirst = true;
    const char* holeArc = "G03";   // the hole's direction
    const char* holeComp = "G41";
    const char* plateComp = "G42";  // the plate runs counter-clockwise
};

std::string PlateProgram(const PlateCut& c) {
    const std::string hole = std::string("G00 X52 Y30\nM03\nG01 ") + c.holeComp + " D01 X55 Y30 F300\n" + c.holeArc +
                             " X55 Y30 I-5 J0\nM05\nG00 G40\n";
    const std::string plate = std::string("G00 X-3 Y-3\nM03\nG01 ") + c.plateComp +
                              " D01 X0 Y0 F300\nX100\nY60\nX0\nY0\nM05\nG00 G40\n";
    return "G21 G90 G40\n" + (c.holeFirst ? hole + plate : plate + hole) + "M30\n";
}

std::vector<NcExpectedGroup> PlateGroups(bool holeFirst) {
    constexpr double pi = std::numbers::pi;
    NcExpectedGroup hole;
    hole.leadIn = {Line(52, 30, 55, 30)};
    hole.contour = {Arc(50, 30, 5, 0, pi), Arc(50, 30, 5, pi, 0)};
    NcExpectedGroup plate;
    plate.leadIn = {Line(-3, -3, 0, 0)};
    plate.contour = {Line(0, 0, 100, 0), Line(100, 0, 100, 60), Line(100, 60, 0, 60), Line(0, 60, 0, 0)};
    for (NcExpectedGroup* g : {&hole, &plate}) g->compensated = g->bounds = true;
    hole.number = holeFirst ? 1 : 2;
    plate.number = holeFirst ? 2 : 1;
    return holeFirst ? std::vector<NcExpectedGroup>{hole, plate} : std::vector<NcExpectedGroup>{plate, hole};
}

TEST(NcProgramCheck, HolesAreCutFirstWithTheToolInsideAndOutlinesWithItOutside) {
    const struct {
        const char* what;
        PlateCut cut;
        std::vector<std::pair<NcFaultKind, int>> told;   // kind and path group
    } cases[] = {
        {"the sound cut", {}, {}},
        {"the hole cut clockwise, the tool on its right: inside", {true, "G02", "G42", "G42"}, {}},
        {"the hole with the tool outside", {true, "G03", "G42", "G42"}, {{NcFaultKind::HoleCutOutside, 1}}},
        {"the hole clockwise with the tool outside", {true, "G02", "G41", "G42"}, {{NcFaultKind::HoleCutOutside, 1}}},
        {"the plate with the tool inside", {true, "G03", "G41", "G41"}, {{NcFaultKind::OutlineCutInside, 2}}},
        {"the hole after the plate", {false, "G03", "G41", "G42"}, {{NcFaultKind::CutAfterEnclosing, 2}}},
    };
    const NcFaultKind checked[] = {NcFaultKind::HoleCutOutside, NcFaultKind::OutlineCutInside,
                                   NcFaultKind::CutAfterEnclosing};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NcProgramReading reading = ReadNcProgram(PlateProgram(c.cut));
        CheckNcProgramAgainstPath(reading, PlateGroups(c.cut.holeFirst), 0.2, 0.005);
        std::vector<std::pair<NcFaultKind, int>> told;
        for (const NcProgramFault& f : reading.faults) {
            if (std::find(std::begin(checked), std::end(checked), f.kind) != std::end(checked)) {
                told.emplace_back(f.kind, f.group);
            }
        }
        EXPECT_EQ(told, c.told) << Describe(reading.faults);
    }
    // The group a contour was cut after is named.
    NcProgramReading reading = ReadNcProgram(PlateProgram({false, "G03", "G41", "G42"}));
    CheckNcProgramAgainstPath(reading, PlateGroups(false), 0.2, 0.005);
    for (const NcProgramFault& f : reading.faults) {
        if (f.kind == NcFaultKind::CutAfterEnclosing) {
            EXPECT_EQ(f.value, 1.0);
        }
    }
}

// A comb: a plate 100 x 60 whose top has two notches 20 wide and 30 deep, its outline cut in steps of a millimetre,
// so that the test of which contour lies in which meets an outline of hundreds of points. Holes in its body and in
// a tooth lie inside it; a small square and a small disc in the notches lie within its box but outside it, and are
// parts of their own.
struct CombCut {
    bool toothHoleFirst = true;
    const char* toothHoleComp = "G41";  // every contour runs counter-clockwise: G41 inside, G42 outside
    const char* squareComp = "G42";
    const char* discComp = "G42";
};

std::vector<Point3d> CombCorners() {
    return {{0, 0, 0},   {100, 0, 0}, {100, 60, 0}, {80, 60, 0}, {80, 30, 0}, {60, 30, 0},
            {60, 60, 0}, {40, 60, 0}, {40, 30, 0},  {20, 30, 0}, {20, 60, 0}, {0, 60, 0}};
}

struct CombContour {
    std::string program;
    NcExpectedGroup group;
};

CombContour CombCircle(double cx, double cy, double r, const char* comp) {
    const auto number = [](double v) { return std::to_string(v); };
    CombContour c;
    c.program = "G00 X" + number(cx + r - 2) + " Y" + number(cy) + "\nM03\nG01 " + comp + " D01 X" + number(cx + r) +
                " F300\nG03 X" + number(cx + r) + " Y" + number(cy) + " I" + number(-r) + " J0\nM05\nG00 G40\n";
    c.group.leadIn = {Line(cx + r - 2, cy, cx + r, cy)};
    c.group.contour = {Arc(cx, cy, r, 0, std::numbers::pi), Arc(cx, cy, r, std::numbers::pi, 0)};
    return c;
}

CombContour CombPlate() {
    CombContour c;
    c.program = "G00 X-3 Y-3\nM03\nG01 G42 D01 X0 Y0 F300\n";
    c.group.leadIn = {Line(-3, -3, 0, 0)};
    const std::vector<Point3d> corners = CombCorners();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Point3d& a = corners[k];
        const Point3d& b = corners[(k + 1) % corners.size()];
        c.group.contour.push_back(Line(a.x, a.y, b.x, b.y));
        const int steps = static_cast<int>(std::lround(a.distanceTo(b)));
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            c.program += "X" + std::to_string(a.x + (b.x - a.x) * t) + " Y" + std::to_string(a.y + (b.y - a.y) * t) +
                         "\n";
        }
    }
    c.program += "M05\nG00 G40\n";
    return c;
}

CombContour CombSquare(const char* comp) {
    CombContour c;
    c.program = std::string("G00 X64 Y39\nM03\nG01 ") + comp +
                " D01 X67 Y42 F300\nX73\nY48\nX67\nY42\nM05\nG00 G40\n";
    c.group.leadIn = {Line(64, 39, 67, 42)};
    c.group.contour = {Line(67, 42, 73, 42), Line(73, 42, 73, 48), Line(73, 48, 67, 48), Line(67, 48, 67, 42)};
    return c;
}

// The program that cuts `contours` one after another, numbered from 1 in that order, read back and checked
// against them as the path's bounding, compensated groups.
NcProgramReading CheckContoursInOrder(std::vector<CombContour> contours) {
    std::string program = "G21 G90 G40\n";
    std::vector<NcExpectedGroup> groups;
    for (CombContour& contour : contours) {
        program += contour.program;
        contour.group.number = static_cast<int>(groups.size()) + 1;
        contour.group.compensated = contour.group.bounds = true;
        groups.push_back(contour.group);
    }
    NcProgramReading reading = ReadNcProgram(program + "M30\n");
    CheckNcProgramAgainstPath(reading, groups, 0.2, 0.005);
    return reading;
}

TEST(NcProgramCheck, ContoursInAndBesideAnOutlineOfManyPointsAreToldApart) {
    // Small holes across the body at heights between the steps of the outline's sides, cut after the first hole.
    constexpr int kRow = 12;
    const struct {
        const char* what;
        CombCut cut;
        std::vector<std::pair<NcFaultKind, int>> told;  // kind and path group
    } cases[] = {
        {"the sound cut", {}, {}},
        {"the hole in the tooth after the plate", {false, "G41", "G42", "G42"},
         {{NcFaultKind::CutAfterEnclosing, kRow + 3}}},
        {"the hole in the tooth with the tool outside", {true, "G42", "G42", "G42"},
         {{NcFaultKind::HoleCutOutside, kRow + 2}}},
        {"the square in a notch with the tool inside", {true, "G41", "G41", "G42"},
         {{NcFaultKind::OutlineCutInside, kRow + 4}}},
        {"the disc in a notch with the tool inside", {true, "G41", "G42", "G41"},
         {{NcFaultKind::OutlineCutInside, kRow + 5}}},
    };
    const NcFaultKind checked[] = {NcFaultKind::HoleCutOutside, NcFaultKind::OutlineCutInside,
                                   NcFaultKind::CutAfterEnclosing};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In cut order: the holes in the body, the hole in the tooth (or the plate first), the square, the disc.
        std::vector<CombContour> contours = {CombCircle(10, 15, 5, "G41")};
        for (int i = 0; i < kRow; ++i) contours.push_back(CombCircle(25 + 5.5 * i, 3.3 + 1.93 * i, 1.2, "G41"));
        for (CombContour contour : {CombCircle(90, 48, 4, c.cut.toothHoleComp), CombPlate(),
                                    CombSquare(c.cut.squareComp), CombCircle(30, 45, 3, c.cut.discComp)}) {
            contours.push_back(std::move(contour));
        }
        if (!c.cut.toothHoleFirst) std::swap(contours[kRow + 1], contours[kRow + 2]);
        NcProgramReading reading = CheckContoursInOrder(contours);
        std::vector<std::pair<NcFaultKind, int>> told;
        for (const NcProgramFault& f : reading.faults) {
            if (std::find(std::begin(checked), std::end(checked), f.kind) != std::end(checked)) {
                told.emplace_back(f.kind, f.group);
            }
        }
        EXPECT_EQ(told, c.told) << Describe(reading.faults);
        if (c.told.empty()) {
            EXPECT_TRUE(reading.faults.empty()) << Describe(reading.faults);
        }
    }
}

// A disc cut as one turn of an arc with a small hole just inside its rim at each quadrant point, at the origin and
// at coordinates in the thousands: which contour lies in which is told from arcs alone, where the hole reaches
// as far out as the disc's own arc does.
TEST(NcProgramCheck, HolesAtTheRimOfARoundPlateAreHolesOfIt) {
    constexpr double kRadius = 40.0, kHole = 3.0, kGap = 0.5;
    for (const Point3d origin : {Point3d(0, 0, 0), Point3d(5000, 3000, 0)}) {
        for (const bool holesFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << "at " << origin.x << "," << origin.y
                                            << (holesFirst ? "" : ", disc first"));
            std::vector<CombContour> contours;
            const double reach = kRadius - kHole - kGap;
            for (const auto& [dx, dy] : {std::pair{reach, 0.0}, {0.0, reach}, {-reach, 0.0}, {0.0, -reach}}) {
                contours.push_back(CombCircle(origin.x + dx, origin.y + dy, kHole, "G41"));
            }
            contours.insert(holesFirst ? contours.end() : contours.begin(),
                            CombCircle(origin.x, origin.y, kRadius, "G42"));
            NcProgramReading reading = CheckContoursInOrder(contours);
            if (holesFirst) {
                EXPECT_TRUE(reading.faults.empty()) << Describe(reading.faults);
                continue;
            }
            std::vector<int> after;
            for (const NcProgramFault& f : reading.faults) {
                EXPECT_EQ(f.kind, NcFaultKind::CutAfterEnclosing) << Describe(reading.faults);
                after.push_back(f.group);
            }
            EXPECT_EQ(after, (std::vector<int>{2, 3, 4, 5})) << Describe(reading.faults);
        }
    }
}

}  // namespace
