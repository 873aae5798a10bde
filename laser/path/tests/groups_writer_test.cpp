// Path groups: names, the description read back, the writer's pens, rapids, lead-ins and degenerate lines, and a
// left-over group of the same name.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/ed/sysvars.h"
#include "host/sys/number_text.h"
#include "host/sys/text_case.h"
#include "laser/path/contour_writer_support.h"
#include "laser/path/path_group_commands.h"
#include "laser/path/path_lookup.h"
#include "laser/path/tests/groups_fixture.h"

namespace path_testing {
namespace {

// A name maps back to its number only when the exact upper-case prefix is followed by plain
// decimal digits with no leading zero, so "DOROZ_25" reads as 25 while "DOROZ_01", "DOROZ_",
// "DOROZ_3a", "doroz_3" and "DOROZ_-3" read as 0; 0 thus also means "not a group name".
TEST(PathGroupNames, NumbersAndNamesGoBothWays) {
    EXPECT_EQ(FormatPathGroupName(1), "DOROZ_1");
    EXPECT_EQ(FormatPathGroupName(4096), "DOROZ_4096");
    struct Case {
        const char* name;
        unsigned n;
    };
    const Case cases[] = {{"DOROZ_1", 1},  {"DOROZ_25", 25}, {"DOROZ_01", 0}, {"DOROZ_", 0},
                          {"DOROZ_3a", 0}, {"doroz_3", 0},   {"XDOROZ_3", 0}, {"DOROZ_-3", 0}};
    for (const Case& c : cases) EXPECT_EQ(PathGroupNumber(c.name), c.n) << c.name;
}

// The offset side number agrees with the Offset word in every case (NO 0, NL 1, NR 2). Handles are
// hex, and "N" reads as 0. The contour points come from the four trailing numbers only when the
// three handles are "N": with handles B C D the text's 7 8 9 1 are not used.
TEST(PathDescriptionText, TokensReadBackWithoutLinesInTheDrawing) {
    // No drawing: named lines cannot be opened, so their points stay zero and only the tokens count.
    struct Case {
        const char* text;
        const char* typeWord;
        int kind, shape, offsetSide, placement, closure;
        std::uint64_t contour, rapid, leadIn, leadOut;
        Point3d contourStart, contourEnd;
    };
    // Token order: type word, "T" with the kind, the Offset word, "HP=", the contour handle, then
    // shape, offset side, placement and closure, then the rapid, lead-in and lead-out handles,
    // then the contour's start x, y and end x, y.
    const Case cases[] = {
        {"Slice_Polyline T0 Offset=NR HP= 2A 1 2 1 0 N N N 210.0000 10.0000 210.0000 10.0000", "Slice_Polyline",
         0, 1, 2, 1, 0, 0x2A, 0, 0, 0, {210, 10}, {210, 10}},
        {"Slice_Circle T25 Offset=NL HP= ff 0 1 2 0 N N N 1.5000 2.5000 1.5000 2.5000", "Slice_Circle", 25, 0, 1,
         2, 0, 0xFF, 0, 0, 0, {1.5, 2.5}, {1.5, 2.5}},
        {"Slice_Polyline T13 Offset=NO HP= 10 1 0 2 1 N N N 0.0000 0.0000 5.0000 0.0000", "Slice_Polyline", 13, 1,
         0, 2, 1, 0x10, 0, 0, 0, {0, 0}, {5, 0}},
        {"MarkingPoint T6 Offset=NO HP= 7 2 0 0 2 N N N 3.0000 4.0000 3.0200 4.0000", "MarkingPoint", 6, 2, 0, 0, 2,
         7, 0, 0, 0, {3, 4}, {3.02, 4}},
        // A text cut short after the line tokens: the coordinates are zero.
        {"Slice_Polyline T3 Offset=NO HP= 9 1 0 1 2 N N N", "Slice_Polyline", 3, 1, 0, 1, 2, 9, 0, 0, 0, {}, {}},
        // Handles of lines the drawing does not hold: named, their points unknown.
        {"Slice_Polyline T0 Offset=NR HP= 2A 1 2 1 0 B C D 7.0000 8.0000 9.0000 1.0000", "Slice_Polyline", 0, 1, 2,
         1, 0, 0x2A, 0xB, 0xC, 0xD, {}, {}},
    };
    // Each field is checked on its own with the text streamed in, so a failure names both the
    // field and the case.
    for (const Case& c : cases) {
        PathRecord r;
        ParsePathDescription(c.text, r);
        // The whole text is kept unchanged besides the fields read from it.
        EXPECT_EQ(r.description, c.text);
        EXPECT_EQ(r.typeWord, c.typeWord) << c.text;
        EXPECT_EQ(r.kind, c.kind) << c.text;
        EXPECT_EQ(r.shape, c.shape) << c.text;
        EXPECT_EQ(r.offsetSide, c.offsetSide) << c.text;
        EXPECT_EQ(r.placement, c.placement) << c.text;
        EXPECT_EQ(r.closure, c.closure) << c.text;
        EXPECT_EQ(r.contourHandle, c.contour) << c.text;
        EXPECT_EQ(r.rapidHandle, c.rapid) << c.text;
        EXPECT_EQ(r.leadInHandle, c.leadIn) << c.text;
        EXPECT_EQ(r.leadOutHandle, c.leadOut) << c.text;
        EXPECT_EQ(r.contourStart, c.contourStart) << c.text;
        EXPECT_EQ(r.contourEnd, c.contourEnd) << c.text;
    }
}

// The parse resets the record before reading rather than merging into it: the lead-in handle 99
// and rapid start (5, 5) set beforehand must come back as zero.
TEST(PathDescriptionText, HomeGroupAndEmptyTextReadAsTheyShould) {
    PathRecord home;
    home.leadInHandle = 99;
    home.rapidStart = Point3d(5, 5);
    // In a home group the one hex token after the type word is the rapid handle.
    ParsePathDescription("Rapid_Home 1F", home);
    EXPECT_EQ(home.typeWord, "Rapid_Home");
    EXPECT_EQ(home.shape, kShapeHomeGroup);
    EXPECT_EQ(home.rapidHandle, 0x1Fu);
    EXPECT_EQ(home.leadInHandle, 0u);
    EXPECT_EQ(home.leadOutHandle, 0u);
    EXPECT_EQ(home.rapidStart, Point3d());
    EXPECT_EQ(home.leadOutEnd, Point3d());

    PathRecord empty;
    empty.kind = 9;
    empty.contourHandle = 4;
    // Empty text still clears every field, here kind 9 and contour handle 4.
    ParsePathDescription("", empty);
    EXPECT_TRUE(empty.description.empty());
    EXPECT_EQ(empty.kind, 0);
    EXPECT_EQ(empty.contourHandle, 0u);
    EXPECT_EQ(empty.contourStart, Point3d());
}

// The role of each member comes from the description: the rapid token and "R=" name rapids, "S=" sensor-off
// cuts; every other member is a cut, a home group's last line included unless it is named.
TEST(PathDescriptionText, RoleTokensTellRapidsAndSensorOffCutsFromCuts) {
    // Each text appears once per member handle probed, so a single table row tests one member's
    // role. 0x3E is named nowhere in its text and falls back to Cut.
    const struct {
        const char* text;
        std::uint64_t member;
        PathMemberRole role;
    } cases[] = {
        {"Slice_Polyline T0 Offset=NO HP= 2A 1 0 1 0 3B 3C 3F 0.0000 0.0000 5.0000 0.0000 R=3D", 0x3B,
         PathMemberRole::Rapid},
        {"Slice_Polyline T0 Offset=NO HP= 2A 1 0 1 0 3B 3C 3F 0.0000 0.0000 5.0000 0.0000 R=3D", 0x3D,
         PathMemberRole::Rapid},
        {"Slice_Polyline T0 Offset=NO HP= 2A 1 0 1 0 3B 3C 3F 0.0000 0.0000 5.0000 0.0000 R=3D", 0x3E,
         PathMemberRole::Cut},
        {"Slice_Polyline T0 Offset=NO HP= 2A 1 0 1 0 3B 3C 3F 0.0000 0.0000 5.0000 0.0000 R=3D", 0x3C,
         PathMemberRole::Cut},
        {"Slice_Polyline T0 Offset=NO HP= 2A 1 0 1 0 N 3C 3F 0.0000 0.0000 5.0000 0.0000", 0x3C, PathMemberRole::Cut},
        {"Rapid_Home 4C R=4A S=4B", 0x4A, PathMemberRole::Rapid},
        {"Rapid_Home 4C R=4A S=4B", 0x4B, PathMemberRole::SensorOff},
        {"Rapid_Home 4C R=4A S=4B", 0x4C, PathMemberRole::Cut},  // the last trim stroke, not going home
        {"Rapid_Home 4C R=4C", 0x4C, PathMemberRole::Rapid},
        {"Rapid_Home 4C R= S=zz", 0x4C, PathMemberRole::Cut},    // marks without a handle name nothing
    };
    // A fresh record per case, so no role token of an earlier text carries over.
    for (const auto& c : cases) {
        PathRecord r;
        ParsePathDescription(c.text, r);
        // std::hex prints the member as it is written in the text.
        EXPECT_EQ(RoleOfPathMember(r, c.member), c.role) << c.text << " member " << std::hex << c.member;
    }
    // The role tokens do not disturb the tokens before them.
    PathRecord r;
    // The "R=" handle trails the coordinates and does not go into rapidHandle: the rapid token "N"
    // still reads as 0, and kind and start point read as without it.
    ParsePathDescription("Slice_Circle T25 Offset=NL HP= 2A 0 1 2 0 N N N 1.0000 2.0000 1.0000 2.0000 R=3D", r);
    EXPECT_EQ(r.kind, 25);
    EXPECT_EQ(r.rapidHandle, 0u);
    EXPECT_EQ(r.contourStart, Point3d(1, 2));
}

// Only the rapid token, the tenth, is swapped: "3B" becomes "N" and the lead-in "3C" and every
// coordinate stay.
TEST(PathDescriptionText, ReplacingTheRapidTokenKeepsTheOthers) {
    EXPECT_EQ(ReplaceRapidToken("Slice_Polyline T0 Offset=NR HP= 2A 1 2 1 0 3B 3C N 1.0000 2.0000 3.0000 4.0000", "N"),
              "Slice_Polyline T0 Offset=NR HP= 2A 1 2 1 0 N 3C N 1.0000 2.0000 3.0000 4.0000");
    // A home group's text is returned unchanged, although its second token is its rapid handle.
    EXPECT_EQ(ReplaceRapidToken("Rapid_Home 3B", "N"), "Rapid_Home 3B");
}

using PathGroupWriter = PathTest;

// The expected text is built with the same "%.4f" format, so the tail must match printf to the
// character, rounding and sign of zero included, with the role tokens kept after the points.
TEST(PathDescriptionText, TheTailPrintsItsPointsAsPrintfDoes) {
    // Ties of the fourth decimal, signed zeros, large values and one too long for a short buffer.
    const double values[] = {0.0,          -0.0,    -0.00004,           0.00005,   0.00015, 1.23445,
                             0.03125,      -0.4375, -1234.56785,        2.5e-5,    -7e-5,   123456789.123456,
                             1e20,         -1e300,  1.0 / 3.0,          99999.99995};
    // PathWriter() is shared writer state and this is a plain test, so the state is saved here and
    // restored after the loop for other tests.
    PathWriterState& w = PathWriter();
    const PathWriterState saved = w;
    for (const double v : values) {
        // The text and role tokens are reset on each pass, because AppendPathTail appends to them.
        w.PathDescriptionText = "X";
        w.MemberRoleTokens = " R=4A";
        const Point3d start{v, -v, 0.0}, end{v / 3.0, v * 7.0, 0.0};
        AppendPathTail(start, end);
        EXPECT_EQ(w.PathDescriptionText, host::sys::formatC("X %.4f %.4f %.4f %.4f R=4A", start.x, start.y, end.x,
                                                             end.y))
            << v;
    }
    w = saved;
}

// Group 7 does not exist: the read returns 0 and clears the record, so shape 5 reads back as 0.
TEST_F(PathGroupWriter, MissingGroupReadsAsAnEmptyRecord) {
    PathRecord r;
    r.shape = 5;
    EXPECT_EQ(ReadPathRecord(7, r), 0);
    EXPECT_TRUE(r.description.empty());
    EXPECT_EQ(r.shape, 0);
    EXPECT_EQ(r.rapidHandle, 0u);
}

// Without the home start there is no rapid, and the travel begins where cutting does: the lead-in
// start (8, 10) for a lead-in of 2 on the square at (10, 10), or the contour start itself without
// one. At home the rapid starts at the home point (-5, -5).
TEST_F(PathGroupWriter, FirstGroupHasARapidOnlyWhenCuttingStartsAtHome) {
    struct Case {
        const char* what;
        int startAtHome;
        double leadIn;
        bool rapidDrawn;
        Point3d expectedRapidStart;
    };
    const Case cases[] = {
        {"not at home, with a lead-in", 0, 2.0, false, {8, 10}},
        {"not at home, without a lead-in", 0, 0.0, false, {10, 10}},
        {"at home, with a lead-in", 1, 2.0, true, {-5, -5}},
        {"at home, without a lead-in", 1, 0.0, true, {-5, -5}},
    };
    for (const Case& c : cases) {
        // SetUp and TearDown are called by hand so each case starts from a fresh job and drawing.
        SetUp();
        Job().startAtHome = c.startAtHome;
        Job().homePoint = Point3d(-5, -5);
        const int contour = SquareContour(10, 10, 10);
        // WritePath returns the number of the group it wrote, or 0 when it wrote none.
        const unsigned n = WritePath(SquarePath(contour, 10, 10, 10, c.leadIn));
        ASSERT_EQ(n, 1u) << c.what;
        PathRecord r;
        ReadPathRecord(1, r);
        EXPECT_EQ(r.rapidHandle != 0, c.rapidDrawn) << c.what;
        EXPECT_EQ(r.leadInHandle != 0, c.leadIn > 0) << c.what;
        EXPECT_EQ(r.rapidStart, c.expectedRapidStart) << c.what;
        EXPECT_EQ(r.contourStart, Point3d(10, 10)) << c.what;
        // The lead-out runs 2 down from the start, to (10, 8), mirroring the lead-in.
        EXPECT_EQ(r.leadOutEnd, c.leadIn > 0 ? Point3d(10, 8) : Point3d(10, 10)) << c.what;
        // Writing a contour's path marks it processed.
        EXPECT_EQ(Job().contours[0].processed, 1) << c.what;
        // Members in travel order: rapid, lead-in, four sides, lead-out.
        const std::size_t expected = (c.rapidDrawn ? 1u : 0u) + (c.leadIn > 0 ? 2u : 0u) + 4u;
        EXPECT_EQ(Members(1).size(), expected) << c.what;
        TearDown();
    }
}

// Group 2 travels from group 1's lead-out end to its own lead-in start, and its lead-out end
// becomes the job's current point for the next group.
TEST_F(PathGroupWriter, LaterGroupsTravelFromTheCurrentPointAndReadBackTheirLines) {
    SquaresWithPaths(2);
    PathRecord second;
    ReadPathRecord(2, second);
    EXPECT_EQ(second.typeWord, "Slice_Polyline");
    EXPECT_EQ(second.contourHandle, Job().contours[1].handle);
    EXPECT_NE(second.rapidHandle, 0u);
    EXPECT_EQ(second.rapidStart, Point3d(0, -2));  // the end of group 1's lead-out
    EXPECT_EQ(second.leadInStart, Point3d(18, 0));
    EXPECT_EQ(second.contourStart, Point3d(20, 0));
    EXPECT_EQ(second.contourEnd, Point3d(20, 0));
    EXPECT_EQ(second.leadOutEnd, Point3d(20, -2));
    EXPECT_EQ(Job().currentPoint, Point3d(20, -2));
    EXPECT_EQ(Job().pathGroupCount, 2);
    const std::vector<ObjectId> members = Members(2);
    ASSERT_EQ(members.size(), 7u);
    EXPECT_EQ(members.front().handle().value, second.rapidHandle);
    EXPECT_EQ(members.back().handle().value, second.leadOutHandle);
    // Rapid with the rapid pen, cuts continuous, all on the path layer.
    EXPECT_EQ(Linetype(members[0]), Settings().TypeLineMove);
    // The move colour is stored as text, hence the conversion.
    EXPECT_EQ(ColorIndex(members[0]), std::stoi(Settings().ColorMove));
    for (std::size_t i = 1; i < members.size(); ++i) EXPECT_EQ(Linetype(members[i]), "Continuous") << i;
    for (ObjectId id : members) {
        ObjectPtr<host::db::Entity> e(id, OpenMode::Read);
        EXPECT_EQ(e->layer(), "NC_Laser");
    }
    // The 16 tokens are the 9 before the handles, the 3 handles, then the 4 coordinates, so token
    // 12 is the contour start x.
    const std::vector<std::string> tokens = Tokens(Description(2));
    ASSERT_EQ(tokens.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.begin() + 9),
              (std::vector<std::string>{"Slice_Polyline", "T0", "Offset=NO", "HP=",
                                        FormatPathHandle(Job().contours[1].handle), "1", "0", "1", "0"}));
    EXPECT_EQ(tokens[9], FormatPathHandle(second.rapidHandle));
    EXPECT_EQ(tokens[12], "20.0000");
}

// The two points differ only in z and still count as meeting: no line is made, and the current
// point stays at (3, 3).
TEST_F(PathGroupWriter, ALineWhosePointsMeetIsNotDrawnAndNamesNothing) {
    Job().currentPoint = Point3d(3, 3);
    BeginPathGroup();
    EXPECT_TRUE(AddPathLine(Point3d(1, 1, 0), Point3d(1, 1, 5)).isNull());
    EXPECT_EQ(Job().currentPoint, Point3d(3, 3));
    // Ending a group that holds no member writes no group and leaves the count at 0.
    EndPathGroup();
    EXPECT_EQ(Job().pathGroupCount, 0);
    EXPECT_FALSE(GroupExists(1));

    // A second group whose rapid would go nowhere writes "N" for it, not another line's handle.
    ASSERT_EQ(WritePath(SquarePath(SquareContour(0, 0, 10), 0, 0, 10)), 1u);
    const TestPath p = SquarePath(SquareContour(30, 0, 10), 30, 0, 10);
    // Putting the current point at the lead-in start makes the rapid zero long.
    Job().currentPoint = p.leadInStart;
    ASSERT_EQ(WritePath(p), 2u);
    PathRecord r;
    ReadPathRecord(2, r);
    EXPECT_EQ(r.rapidHandle, 0u);
    EXPECT_NE(r.leadInHandle, 0u);
    // With no rapid drawn, the rapid start is where travel begins, the lead-in start.
    EXPECT_EQ(r.rapidStart, r.leadInStart);
    const std::vector<std::string> tokens = Tokens(Description(2));
    ASSERT_EQ(tokens.size(), 16u);
    EXPECT_EQ(tokens[9], "N");
    EXPECT_EQ(tokens[10], FormatPathHandle(r.leadInHandle));
}

// A cut whose two points meet draws nothing, so the writer returns 0 and leaves the group count
// and the pen state set just before it unchanged.
TEST_F(PathGroupWriter, AWriterThatDrawsNothingLeavesNoGroupAndTheCountAndPenAsTheyWere) {
    const int contour = SquareContour(0, 0, 10);
    TestPath p;
    p.contour = contour;
    p.cut = {{0, 0}, {0, 0}};
    Job().startAtHome = 0;
    SetPen(kPenNoPath);
    EXPECT_EQ(WritePath(p), 0u);
    EXPECT_EQ(Job().pathGroupCount, 0);
    EXPECT_EQ(Job().penState, kPenNoPath);
    EXPECT_FALSE(GroupExists(1));
}

TEST_F(PathGroupWriter, ALeftOverGroupOfTheSameNameIsRemovedBeforeThePathIsWritten) {
    ObjectId stale;
    {
        auto line = std::make_unique<host::db::Line>(Point3d(100, 100), Point3d(200, 100));
        stale = Add(std::move(line), "NC_Laser");
    }
    // The stale group takes the name that the next written path will get, group 1.
    ASSERT_EQ(CreateGroup("DOROZ_1", stale, "Slice_Polyline T0 left over"), kGroupDone);
    const int contour = SquareContour(0, 0, 10);
    ASSERT_EQ(WritePath(SquarePath(contour, 0, 0, 10)), 1u);
    // The left-over line is erased with its group, not kept in the new one.
    EXPECT_TRUE(stale.isErased());
    const std::vector<ObjectId> members = Members(1);
    EXPECT_EQ(members.size(), 6u);  // lead-in, four sides, lead-out: the whole path, nothing of the old group
    PathRecord r;
    ReadPathRecord(1, r);
    EXPECT_EQ(r.contourHandle, Job().contours[0].handle);
    EXPECT_EQ(r.leadInHandle, members.front().handle().value);
}

// A pen sets the host's current colour and linetype and records itself in the job. The no-path pen
// draws like the rapid pen.
TEST_F(PathGroupWriter, PensSetTheHostPenAndTheJobsState) {
    CLaserSettings& s = Settings();
    s.ColorMove = "3";
    s.ColorFeed = "1";
    s.ColorSensorOff = "200";
    struct Case {
        int pen;
        const char* color;
        std::string linetype;
    };
    const Case cases[] = {{kPenRapid, "3", s.TypeLineMove},
                          {kPenCut, "1", "Continuous"},
                          {kPenNoPath, "3", s.TypeLineMove},
                          {kPenSensorOff, "200", s.TypeLineSensorOff}};
    for (const Case& c : cases) {
        SetPen(c.pen);
        EXPECT_EQ(Job().penState, c.pen);
        EXPECT_EQ(host::ed::getText("CECOLOR"), c.color) << c.pen;
        // Linetypes are compared upper-cased, so only the name has to match, not its letter case.
        EXPECT_EQ(host::sys::upperCase(host::ed::getText("CELTYPE")), host::sys::upperCase(c.linetype)) << c.pen;
    }
    // Any other state is only stored.
    SetPen(kPenCut);
    SetPen(7);
    EXPECT_EQ(Job().penState, 7);
    EXPECT_EQ(host::ed::getText("CECOLOR"), "1");
}

// The side picks the G40, G41 or G42 feed colour, copies it into ColorFeed, and returns the Offset
// word, with its leading space, that the description uses: 0 gives NO, 1 NL, 2 NR.
TEST_F(PathGroupWriter, TheOffsetSideChoosesTheCutColour) {
    CLaserSettings& s = Settings();
    s.ColorFeed_G40 = "1";
    s.ColorFeed_G41 = "5";
    s.ColorFeed_G42 = "6";
    const struct {
        int side;
        const char* word;
        const char* colour;
    } cases[] = {{0, " Offset=NO", "1"}, {1, " Offset=NL", "5"}, {2, " Offset=NR", "6"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetCutColourForSide(c.side), c.word);
        EXPECT_EQ(s.ColorFeed, c.colour);
    }
}

TEST_F(PathGroupWriter, ArcsJoinTheGroupAndMoveTheCurrentPoint) {
    // The type word is set first, since the group's description is taken from the writer's text.
    PathWriter().PathDescriptionText = "Slice_Circle T0";
    BeginPathGroup();
    // Arguments are centre, start and end: the counter-clockwise arc runs about (0, 0) from (10,
    // 0) to (0, 10).
    const ObjectId ccw = AddPathArcCCW(Point3d(0, 0), Point3d(10, 0), Point3d(0, 10));
    const ObjectId cw = AddPathArcCW(Point3d(0, 0), Point3d(0, 10), Point3d(10, 0));
    EndPathGroup();
    ASSERT_FALSE(ccw.isNull());
    ASSERT_FALSE(cw.isNull());
    EXPECT_EQ(Members(1), (std::vector<ObjectId>{ccw, cw}));
    // Each arc moves the current point to its end, so the clockwise arc leaves it at (10, 0).
    EXPECT_EQ(Job().currentPoint, Point3d(10, 0));
    ObjectPtr<host::db::Arc> a(cw, OpenMode::Read);
    // Clockwise from (0,10) to (10,0) is the host arc counter-clockwise from (10,0) to (0,10).
    EXPECT_NEAR(a->startAngle(), 0.0, 1e-12);
    EXPECT_NEAR(a->endAngle(), std::numbers::pi / 2, 1e-12);
}

}  // namespace
}  // namespace path_testing
