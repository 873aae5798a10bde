// Profile cutting: holes in quarter arcs with the slow-down point before the end, holes too small to cut, a
// profile distance that would cut part of a hole twice, the split of a polyline's last edges, the lead-out split
// and what profile cutting leaves out (tool switching, marking points, the home group).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"

#include "laser/nc/path_walkers.h"
#include "laser/nc/tests/nc_test_support.h"

using namespace nc_testing;

namespace {

using Blocks = std::vector<std::string>;

const std::filesystem::path kInterpreter = "/usr/bin/rs274";

// An arc as rs274 reads it: its centre and its turn (1 counter-clockwise, -1 clockwise).
struct Arc {
    double cx = 0.0, cy = 0.0;
    int rotation = 0;
};

// The arcs rs274 reads in `blocks` of the test templates, cut from the origin in millimetres: the template's word
// becomes the motion a shop's template would write, G02 or G03 (as `clockwise` says) for a block with a radius
// other than 0, G01 (without the radius) for the others.
std::vector<Arc> ArcsAsRead(const Blocks& blocks, bool clockwise) {
    host::sys::testing::ScratchFolder folder;
    std::string program = "G17 G21 G90 G40\nF300\n";
    for (const std::string& block : blocks) {
        const std::size_t space = block.find(' ');
        if (space == std::string::npos) continue;
        const std::size_t r = block.find(" R");
        const bool arc = r != std::string::npos && block.compare(r, std::string::npos, " R0") != 0;
        const std::size_t end = arc || r == std::string::npos ? std::string::npos : r - space - 1;
        const std::string words = block.substr(space + 1, end);
        program += std::string(arc ? (clockwise ? "G02 " : "G03 ") : "G01 ") + words + "\n";
    }
    program += "M30\n";
    host::sys::testing::writeBytes(folder / "arcs.ngc", program);
    const std::string command = "cd '" + folder.path().string() + "' && HOME=. " + kInterpreter.string() +
                                " -g arcs.ngc canon.txt </dev/null >said.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << host::sys::testing::readBytes(folder / "said.txt") << program;
    std::vector<Arc> arcs;
    std::istringstream canon(host::sys::testing::readBytes(folder / "canon.txt"));
    for (std::string line; std::getline(canon, line);) {
        const std::size_t at = line.find("ARC_FEED(");
        if (at == std::string::npos) continue;
        double endX = 0, endY = 0;
        Arc arc;
        std::sscanf(line.c_str() + at, "ARC_FEED(%lf, %lf, %lf, %lf, %d", &endX, &endY, &arc.cx, &arc.cy,
                    &arc.rotation);
        arcs.push_back(arc);
    }
    return arcs;
}

class ProfileCut : public NcTest {
protected:
    void SetUp() override {
        NcTest::SetUp();
        UseProfile("5", "1");
    }
    // `radius`: a keyword the cut and slow-down templates write after the coordinates (none unless told).
    void UseProfile(const char* dist1, const char* dist2, const char* minHole = "5", const char* unit = "mm",
                    const std::string& radius = "") {
        PostprocessorSettings p = ReadablePostprocessor();
        p.Unit = unit;
        p.UseProfilesCut = 1;
        p.ProfLead = "LEAD<X-COORD-ALL><Y-COORD-ALL><EOB>";
        p.ProfCutStr = "CUT<X-COORD-ALL><Y-COORD-ALL>" + radius + "<EOB>";
        p.ProfCutSm1 = "SM1<X-COORD-ALL><Y-COORD-ALL>" + radius + "<EOB>";
        p.ProfCutSm2 = "SM2<X-COORD-ALL><Y-COORD-ALL><EOB>";
        p.ProfCutSm3 = "SM3<X-COORD-ALL><Y-COORD-ALL><EOB>";
        p.ProfCutDist1 = dist1;
        p.ProfCutDist2 = dist2;
        p.ProfMinHoleDiam = minHole;
        Prepare(p);
    }
    Blocks Walk(unsigned count) {
        NcRun run = Run();
        int first = 0;
        for (unsigned n = 1; n <= count; ++n) EmitProfilePath(run, n, first);
        return Written();
    }
    // A hole of radius r about (10, 10) cut counter-clockwise from (10 + r, 10), entered from (10 + r - 4, 10).
    static TestGroup Hole(double r) {
        TestGroup g;
        g.typeWord = "Slice_Circle";
        g.shape = kShapeCircle;
        g.placement = kPlacementInner;
        g.members = {RapidLine({0, 0}, {6 + r, 10}), CutLine({6 + r, 10}, {10 + r, 10}),
                     ArcMember({10, 10}, r, 0, 180), ArcMember({10, 10}, r, 180, 360),
                     CutLine({10 + r, 10}, {10 + r, 6})};
        return g;
    }
    static TestGroup Square() {
        TestGroup g;
        g.members = {RapidLine({0, 0}, {8, 10}),   CutLine({8, 10}, {10, 10}),  CutLine({10, 10}, {20, 10}),
                     CutLine({20, 10}, {20, 20}), CutLine({20, 20}, {10, 20}), CutLine({10, 20}, {10, 10}),
                     CutLine({10, 10}, {10, 8})};
        return g;
    }
};

TEST_F(ProfileCut, HoleIsCutInQuarterArcsWithTheSlowDownPointBeforeTheEnd) {
    AddGroup(1, Hole(10));
    // ProfCutDist1 5 on radius 10: the point 0.5 rad before the start.
    EXPECT_EQ(Walk(1), (Blocks{
                           "LEAD X16.000 Y10.000",
                           "CUT X20.000 Y10.000",
                           "CUT X10.000 Y20.000",
                           "CUT X0.000 Y10.000",
                           "CUT X10.000 Y0.000",
                           "SM1 X18.776 Y5.206",
                           "CUT X20.000 Y10.000",
                           "SM2 X20.000 Y9.000",
                           "SM3 X20.000 Y6.000",
                       }));
}

// A fillet too short to be written as an arc in inches (its ends 0.226 mm apart, under ten steps of 0.0254 mm) is
// cut as two straight moves through its middle, each with the template, not as one chord 0.047 mm off the curve.
TEST_F(ProfileCut, AShortFilletIsCutAsStraightMovesThroughPointsOfIt) {
    UseProfile("0", "0", "5", "inc");
    TestGroup g;
    g.leadOut = false;
    g.members = {RapidLine({0, 0}, {8, 10}), CutLine({8, 10}, {10, 10}), CutLine({10, 10}, {20, 10}),
                 ArcMember({20, 10.16}, 0.16, -90, 0), CutLine({20.16, 10.16}, {20.16, 20})};
    AddGroup(1, g);
    // The middle of the fillet: (20 + 0.16 sin 45, 10.16 - 0.16 cos 45) = (20.1131, 10.0469) mm.
    EXPECT_EQ(Walk(1), (Blocks{
                           "LEAD X0.315 Y0.394",
                           "CUT X0.394 Y0.394",
                           "CUT X0.787 Y0.394",
                           "CUT X0.792 Y0.396",
                           "CUT X0.794 Y0.400",
                           "CUT X0.794 Y0.787",
                       }));
}

TEST_F(ProfileCut, ProfileDistanceDecidesWhereTheLastQuarterIsCut) {
    const struct {
        const char* dist1;
        Blocks contour;  // the blocks after the lead-in, before the lead-out
    } cases[] = {
        // Past a quarter of the circle: the slow-down point lies before the third quarter point.
        {"20", {"CUT X10.000 Y20.000", "CUT X0.000 Y10.000", "SM1 X5.839 Y0.907", "CUT X10.000 Y0.000",
                "CUT X20.000 Y10.000"}},
        // Half the circumference or more would start the profile behind the half already cut and cut it twice:
        // the hole is cut without the profile.
        {"31.5", {"CUT X10.000 Y20.000", "CUT X0.000 Y10.000", "CUT X10.000 Y0.000", "CUT X20.000 Y10.000"}},
        {"40", {"CUT X10.000 Y20.000", "CUT X0.000 Y10.000", "CUT X10.000 Y0.000", "CUT X20.000 Y10.000"}},
        // No profile distance: four quarters.
        {"0", {"CUT X10.000 Y20.000", "CUT X0.000 Y10.000", "CUT X10.000 Y0.000", "CUT X20.000 Y10.000"}},
    };
    for (const auto& c : cases) {
        SetUp();
        UseProfile(c.dist1, "1");
        AddGroup(1, Hole(10));
        const Blocks blocks = Walk(1);
        ASSERT_EQ(blocks.size(), c.contour.size() + 4) << c.dist1;
        EXPECT_EQ(Blocks(blocks.begin() + 2, blocks.end() - 2), c.contour) << c.dist1;
        TearDown();
    }
}

// A contour ending in an arc of three quarters of a turn, split ProfCutDist1 before its end, cut counter-clockwise
// or, mirrored, clockwise: each piece is written with its own sweep. With the whole arc's sweep the short last piece
// was written with a negative radius (the long way round), and a last piece too short to be told by its printed
// ends was halved through a point half the whole arc away. rs274 reads the pieces, written with their motion words,
// as arcs about the drawn centre turning the drawn way.
TEST_F(ProfileCut, EachPieceOfASplitArcIsWrittenWithItsOwnSweep) {
    const struct {
        const char* dist1;
        Blocks tail;  // the blocks from the arc on, the lead-out's left out, counter-clockwise (mirrored: y negated)
    } cases[] = {
        // 0.5 rad before the end: the slow piece is 4.21 rad (more than half a turn), the last one 0.5 rad.
        {"5", {"SM1 X5.206 Y1.224 R-10", "CUT X10.000 Y0.000 R10"}},
        // 0.005 rad before the end: a last arc of 0.05 mm, the short way round.
        {"0.05", {"SM1 X9.950 Y0.000 R-10", "CUT X10.000 Y0.000 R10"}},
        // 0.0005 rad: a last piece whose ends print 5 steps apart is a straight move, not two halves of a turn.
        {"0.005", {"SM1 X9.995 Y0.000 R-10", "CUT X10.000 Y0.000 R0"}},
    };
    // The contour, counter-clockwise or mirrored in y (then cut clockwise).
    const auto contour = [](bool clockwise) {
        const double s = clockwise ? -1.0 : 1.0;
        TestGroup g;
        g.members = {RapidLine({0, 0}, {10, -4 * s}), CutLine({10, -4 * s}, {10, 0}), CutLine({10, 0}, {20, 0}),
                     CutLine({20, 0}, {20, 10 * s}),
                     clockwise ? ArcMember({10, -10}, 10, 90, 360) : ArcMember({10, 10}, 10, 0, 270),
                     CutLine({10, 0}, {6, 0})};
        return g;
    };
    const auto mirrored = [](const std::string& block) {
        const std::size_t y = block.find(" Y");
        if (y == std::string::npos || block.compare(y + 2, 5, "0.000") == 0) return block;
        return block.substr(0, y + 2) + "-" + block.substr(y + 2);
    };
    for (const auto& c : cases) {
        for (const bool clockwise : {false, true}) {
            SCOPED_TRACE(std::string(c.dist1) + (clockwise ? " clockwise" : " counter-clockwise"));
            SetUp();
            UseProfile(c.dist1, "0", "5", "mm", "<ARC-R2>");
            AddGroup(1, contour(clockwise));
            Blocks tail = c.tail;
            if (clockwise) std::transform(tail.begin(), tail.end(), tail.begin(), mirrored);
            const Blocks blocks = Walk(1);
            ASSERT_GE(blocks.size(), 4u + tail.size());
            EXPECT_EQ(Blocks(blocks.begin() + 4, blocks.begin() + 4 + static_cast<long>(tail.size())), tail)
                << ::testing::PrintToString(blocks);
            TearDown();
            if (!std::filesystem::exists(kInterpreter)) continue;
            const std::vector<Arc> arcs = ArcsAsRead(blocks, clockwise);
            // The pieces written as arcs: the slow piece and, unless it is a straight move, the last one.
            ASSERT_EQ(arcs.size(), std::string(c.dist1) == "0.005" ? 1u : 2u);
            // The centre of a 0.05 mm arc found from its printed ends moves by a few hundredths; the long way
            // round would put it 20 mm away.
            for (const Arc& arc : arcs) {
                EXPECT_NEAR(arc.cx, 10.0, 0.05);
                EXPECT_NEAR(arc.cy, clockwise ? -10.0 : 10.0, 0.05);
                EXPECT_EQ(arc.rotation, clockwise ? -1 : 1);
            }
        }
    }
}

TEST_F(ProfileCut, HoleSmallerThanTheMinimumWritesNothingAtAll) {
    AddGroup(1, Hole(2));  // diameter 4, minimum 5
    EXPECT_TRUE(Walk(1).empty());
    UseProfile("5", "1", "4");  // a diameter equal to the minimum is cut
    EXPECT_FALSE(Walk(1).empty());
}

TEST_F(ProfileCut, PolylineIsSplitTheProfileDistanceBeforeItsEnd) {
    const struct {
        const char* dist1;
        const char* dist2;
        Blocks tail;  // the blocks from the fourth edge on
    } cases[] = {
        {"5", "1", {"SM1 X10.000 Y15.000", "CUT X10.000 Y10.000", "SM2 X10.000 Y9.000", "SM3 X10.000 Y8.000"}},
        // The split falls on the edge before the last one.
        {"12", "1",
         {"SM1 X12.000 Y20.000", "CUT X10.000 Y20.000", "CUT X10.000 Y10.000", "SM2 X10.000 Y9.000",
          "SM3 X10.000 Y8.000"}},
        // A lead-out split longer than the lead-out ends at the lead-out's end.
        {"5", "3", {"SM1 X10.000 Y15.000", "CUT X10.000 Y10.000", "SM2 X10.000 Y8.000", "SM3 X10.000 Y8.000"}},
        // No lead-out split: the lead-out is SM2 to its start and SM3 to its end.
        {"5", "0", {"SM1 X10.000 Y15.000", "CUT X10.000 Y10.000", "SM2 X10.000 Y10.000", "SM3 X10.000 Y8.000"}},
    };
    for (const auto& c : cases) {
        SetUp();
        UseProfile(c.dist1, c.dist2);
        AddGroup(1, Square());
        const Blocks blocks = Walk(1);
        const Blocks head{"LEAD X8.000 Y10.000", "CUT X10.000 Y10.000", "CUT X20.000 Y10.000",
                          "CUT X20.000 Y20.000"};
        ASSERT_GE(blocks.size(), head.size()) << c.dist1 << " " << c.dist2;
        const bool splitOnThirdEdge = std::string(c.dist1) == "12";
        const std::size_t headSize = splitOnThirdEdge ? head.size() : head.size() + 1;
        Blocks expectedHead = head;
        if (!splitOnThirdEdge) expectedHead.push_back("CUT X10.000 Y20.000");
        EXPECT_EQ(Blocks(blocks.begin(), blocks.begin() + static_cast<long>(headSize)), expectedHead);
        EXPECT_EQ(Blocks(blocks.begin() + static_cast<long>(headSize), blocks.end()), c.tail)
            << c.dist1 << " " << c.dist2;
        TearDown();
    }
}

// Before: a program whose first path has no rapid line (cutting not started at home) began with "CUT" from
// wherever the head stood. Now the profile's lead move brings it over the first cut's start; later paths without
// a rapid line go on from where the one before ended.
TEST_F(ProfileCut, AFirstPathWithoutARapidLineIsReachedByTheLeadMove) {
    TestGroup square = Square();
    square.rapid = false;
    square.members.erase(square.members.begin());
    AddGroup(1, square);
    AddGroup(2, square);
    const Blocks blocks = Walk(2);
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "LEAD X8.000 Y10.000");
    EXPECT_EQ(blocks[1], "CUT X10.000 Y10.000");
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "LEAD X8.000 Y10.000"), 1) << blocks.size();
}

TEST_F(ProfileCut, WritesNoToolSwitchingAndSkipsMarkingPointsAndTheHomeGroup) {
    AddGroup(1, Square());
    TestGroup marking;
    marking.typeWord = "MarkingPoint";
    marking.shape = kShapePoint;
    marking.leadIn = marking.leadOut = false;
    marking.members = {RapidLine({10, 8}, {30, 30}), CutLine({30, 30}, {31, 30})};
    AddGroup(2, marking);
    TestGroup home;
    home.typeWord = std::string(kHomeGroupWord);
    home.members = {RapidLine({10, 8}, {0, 0})};
    AddGroup(3, home);
    const Blocks blocks = Walk(3);
    EXPECT_EQ(blocks.size(), 9u);
    for (const std::string& b : blocks) {
        EXPECT_EQ(b.find("CUT O"), std::string::npos) << b;
        EXPECT_EQ(b.find("X30"), std::string::npos) << b;
        EXPECT_EQ(b.find("G00"), std::string::npos) << b;
    }
}

}  // namespace
