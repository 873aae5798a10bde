// PEDIT run as contour creation and the spline conversion run it: multiple join, spline to polyline, options.
#include <gtest/gtest.h>

#include <cmath>

#include "host/ed/tests/typed_lines.h"
#include "host/ge/angle.h"
#include "host_command_support.h"

namespace host::ed::testing {
namespace {

using db::ObjectId;
using db::RTERROR;
using db::RTNORM;

using PeditCommand = HostCommandTest;

// The square's left side, bottom and top are given as lines and its right side as an arc. Each is
// picked between pieces of the other outline, so the join has to order the pieces itself rather
// than follow the pick order.
TEST_F(PeditCommand, MultipleConvertAndJoinMakesClosedOutlines) {
    // Two outlines drawn as loose lines and arcs, their pieces given in a mixed order.
    const std::vector<ObjectId> left = {line({0, 0}, {10, 0}), line({10, 10}, {0, 10}), line({0, 10}, {0, 0})};
    // The arc about (10,5) with radius 5 runs counter-clockwise from angle -π/2 at (10,0) to π/2
    // at (10,10), closing the square's right side with a half circle that reaches x = 15.
    const ObjectId arc = add(std::make_unique<db::Arc>(ge::Point3d{10, 5}, 5.0, -ge::kHalfPi, ge::kHalfPi));
    const ObjectId open = line({20, 0}, {30, 0});
    // The answers are: multiple mode, the picks, "" to end selection, "_Y" to convert lines and
    // arcs, "_J" to join with a fuzz distance of 0.0, and "" to leave the command.
    db::ResBufList args{str("_.pedit"), str("_M"), name(left[0]), name(open), name(left[1]), name(arc),
                        name(left[2]), str(""), str("_Y"), str("_J"), str("0.0"), str("")};
    EXPECT_EQ(run(args), RTNORM);
    ASSERT_EQ(kinds(), "LWPOLYLINE LWPOLYLINE");
    const auto* outline = get<db::LwPolyline>(entities()[0]);
    EXPECT_TRUE(outline->isClosed());
    // The four vertices are (0,0), (10,0), (10,10) with the arc's bulge on the segment before it,
    // and (0,10); closing supplies the left side.
    EXPECT_EQ(outline->numVerts(), 4u);
    EXPECT_EQ(outline->startPoint(), ge::Point3d(0, 0, 0));  // the first line given leads the chain
    // The area is the 10 by 10 square plus the half disc π·5²/2.
    EXPECT_NEAR(outline->area(), 100 + ge::kPi * 25 / 2, 1e-9);
    // The lone line has no partner to join, but multiple mode still converts it into an open
    // polyline of its own.
    EXPECT_FALSE(get<db::LwPolyline>(entities()[1])->isClosed());
    for (ObjectId id : left) EXPECT_TRUE(id.isErased());
    EXPECT_NE(said().find("segments added to"), std::string::npos) << said();
}

TEST_F(PeditCommand, UndoBringsBackTheJoinedPolylines) {
    const ObjectId a = pline({{0, 0, 0}, {1, 0, 0}});
    const ObjectId b = pline({{1, 0, 0}, {1, 1, 0}});
    // "_ALL" picks both polylines and "" ends the selection. "_J" joins, "" takes the default fuzz
    // and "" leaves PEDIT. UNDO 1 then takes back the whole PEDIT as one step.
    script({"PEDIT", "_M", "_ALL", "", "_J", "", "", "UNDO", "1"});
    std::string reason;
    ASSERT_TRUE(runCommandLoop(&reason)) << reason;
    // The two polylines meet at (1,0), so b's one segment is added to a before the undo.
    EXPECT_NE(said().find("1 segment added to 1 polyline"), std::string::npos) << said();
    EXPECT_FALSE(b.isErased());
    EXPECT_EQ(get<db::LwPolyline>(a)->numVerts(), 2u);
    EXPECT_EQ(get<db::LwPolyline>(b)->numVerts(), 2u);
}

TEST_F(PeditCommand, PeditAcceptSkipsTheQuestion) {
    // With PEDITACCEPT at 1 the conversion question is never asked, so "_J" follows the selection
    // directly with no "_Y".
    setShort("PEDITACCEPT", 1);
    const ObjectId a = line({0, 0}, {1, 0});
    const ObjectId b = line({1, 0}, {1, 1});
    EXPECT_EQ(run({str("_.pedit"), str("_M"), name(a), name(b), str(""), str("_J"), str("0"), str("")}), RTNORM);
    EXPECT_EQ(kinds(), "LWPOLYLINE");
}

TEST_F(PeditCommand, DecliningTheConversionChangesNothing) {
    const ObjectId a = line({0, 0}, {1, 0});
    // Answering "_N" to the conversion still ends the command normally, leaving the line as it
    // was.
    EXPECT_EQ(run({str("_.pedit"), name(a), str("_N")}), RTNORM);
    EXPECT_EQ(kinds(), "LINE");
    EXPECT_FALSE(a.isErased());
}

// A quarter circle as a rational quadratic spline.
db::ResBufList splineArgs(ObjectId spline, const char* precision) {
    return {{db::RTSTR, "_.PEDIT"}, {db::RTENAME, db::idToName(spline)}, {db::RTSTR, "_Y"},
            {db::RTSTR, precision}, {db::RTSTR, ""}};
}

// The spline goes straight into model space through the database rather than through a command.
// The test fixture argument is not used.
ObjectId quarterSpline(HostCommandTest& t, db::Database& db) {
    (void)t;
    auto s = std::make_unique<db::Spline>();
    const double w = std::sqrt(0.5);
    s->setNurbsData(2, 8, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}, {1, w, 1});
    db::ObjectPtr<db::BlockTableRecord> ms(db.modelSpaceId(), db::OpenMode::Write);
    ObjectId id;
    ms->appendEntity(std::move(s), &id);
    return id;
}

TEST_F(PeditCommand, SplinesFollowPlineConvertMode) {
    for (const int mode : {0, 1}) {
        setShort("PLINECONVERTMODE", mode);
        // A fresh spline is made on each pass because the conversion erases the previous one.
        const ObjectId s = quarterSpline(*this, db());
        EXPECT_EQ(run(splineArgs(s, "4")), RTNORM);
        EXPECT_TRUE(s.isErased());
        const auto* pl = get<db::LwPolyline>(entities().back());
        ASSERT_NE(pl, nullptr);
        // At precision 4, mode 1 gives 5 arc segments (6 vertices) and mode 0 gives 10 straight
        // segments (11 vertices).
        EXPECT_EQ(pl->numVerts(), mode == 1 ? 6u : 11u) << mode;
        bool arcs = false;
        for (const auto& v : pl->vertices()) arcs = arcs || v.bulge != 0.0;
        EXPECT_EQ(arcs, mode == 1);
    }
}

TEST_F(PeditCommand, PrecisionOutOfRangeFailsFromArguments) {
    const ObjectId s = quarterSpline(*this, db());
    // A precision given as an argument outside 0 to 99 fails the command at once, and the spline
    // is kept.
    EXPECT_EQ(run(splineArgs(s, "100")), RTERROR);
    EXPECT_FALSE(s.isErased());
    EXPECT_NE(said().find("Requires an integer between 0 and 99."), std::string::npos) << said();
}

TEST_F(PeditCommand, TypedPrecisionOutOfRangeIsAskedAgain) {
    const ObjectId s = quarterSpline(*this, db());
    // The answers come from a person at the terminal through pause tokens; a precision out of range is told and
    // asked again (a script stops there instead).
    host::ed::testing::typeLines({"Y", "120", "3", ""});
    // Each "\\" waits for a typed line: "Y" converts, "120" is refused and asked again, "3" is
    // taken and "" ends.
    EXPECT_EQ(run({str("_.PEDIT"), name(s), str("\\"), str("\\"), str("\\")}), RTNORM);
    EXPECT_TRUE(s.isErased());
    EXPECT_NE(said().find("Requires an integer between 0 and 99."), std::string::npos) << said();
    // Precision 3 and PLINECONVERTMODE 0: eight straight segments.
    EXPECT_EQ(get<db::LwPolyline>(entities().back())->numVerts(), 9u);
}

TEST_F(PeditCommand, OptionsOnOnePolyline) {
    const ObjectId pl = pline({{0, 0, 1}, {2, 0, 0}, {2, 2, 0}});
    // The options are applied in order: close, straighten every bulge, set a constant width of
    // 0.5, reverse, and turn linetype generation on.
    EXPECT_EQ(run({str("PEDIT"), name(pl), str("_C"), str("_D"), str("_W"), str("0.5"), str("_R"), str("_L"),
                   str("_ON"), str("")}),
              RTNORM);
    const auto* p = get<db::LwPolyline>(pl);
    EXPECT_TRUE(p->isClosed());
    for (const auto& v : p->vertices()) EXPECT_EQ(v.bulge, 0.0);
    EXPECT_EQ(p->constantWidth(), 0.5);
    EXPECT_TRUE(p->plinegen());
    // Reversing makes the last vertex, (2,2), lead the polyline.
    EXPECT_EQ(p->vertices()[0].point, ge::Point2d(2, 2));  // reversed
    // The open is applied before the refused fit, and it stays applied even though the run returns
    // RTERROR.
    EXPECT_EQ(run({str("PEDIT"), name(pl), str("_O"), str("_F"), str("")}), RTERROR);  // no curve fitting here
    EXPECT_FALSE(p->isClosed());
}

}  // namespace
}  // namespace host::ed::testing
