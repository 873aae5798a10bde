// A path that already cuts a part's outline, and a hole of that part that gets its path later (by NCSliceAuto or
// NCSliceFence): the hole's new group goes before the outline's, so the program cuts the hole while the
// part still holds. Before, the new group came after the outline: the part fell out with its hole uncut. The plate
// is 200 x 100 with holes of radius 10 at (60,60) and (160,60); 170,60 and 70,60 lie on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace holes_before_outline_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::ScratchFolder;

const fs::path kSource = KESTRION_SOURCE_DIR;
const fs::path kPlate = kSource / "laser" / "contours" / "tests" / "fixtures" / "plate_two_holes.dxf";

TEST(HolesBeforeOutline, AHoleGivenItsPathLaterIsCutBeforeTheOutlineAroundIt) {
    struct Case {
        const char* what;
        const char* commands;  // after NCCreateContour and NCSliceAuto
    };
    const Case cases[] = {
        {"one of two holes deleted, then NCSliceAuto", "NCDelPick\n170,60\n\nNCSliceAuto\n"},
        {"both holes deleted, then NCSliceAuto", "NCDelPick\n170,60\n70,60\n\nNCSliceAuto\n"},
        {"NCSlice of a hole undone, then NCSliceAuto", "NCDelPick\n170,60\n\nNCSlice\n170,60\n\nUNDO\n1\nNCSliceAuto\n"},
        {"NCSliceAuto undone, then NCSliceAuto", "NCDelPick\n170,60\n\nNCSliceAuto\nUNDO\n1\nNCSliceAuto\n"},
        {"NCSliceFence across both holes", "NCDelPick\n170,60\n70,60\n\nNCSliceFence\n55,40\n55,80\n165,80\n165,40\n\n"
                                           "NCRapidHome\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const fs::path program = folder / "plate.nc";
        const std::string script = "NCCreateContour\nNCSliceAuto\n" + std::string(c.commands) + "NCCreate\nfile " +
                                   program.string() + "\ndlg set 249 P\ndlg press OK\n";
        const RunResult r = e2e::runLaserWithData(kPlate, folder, e2e::writeLanguageRegistry(folder), script,
                                                  {"--save", (folder / "saved.dxf").string()});
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(has(r.out, "is successfully created")) << r.out;
        EXPECT_FALSE(has(r.out, "cut after the contour around it")) << r.out;
        EXPECT_FALSE(has(r.out, "Error")) << r.out;
        EXPECT_FALSE(has(r.out, "contours left without a cutting path")) << r.out;
    }
}

// UNDO of an NCSliceAuto that put a hole before its outline takes the whole change back: the path the NCDelPick left.
TEST(HolesBeforeOutline, UndoOfTheAutomaticPathTakesTheMoveBackToo) {
    ScratchFolder folder;
    const fs::path program = folder / "plate.nc";
    const std::string script = "NCCreateContour\nNCSliceAuto\nNCDelPick\n170,60\n\nNCSliceAuto\nUNDO\n1\nNCCreate\nfile " +
                               program.string() + "\ndlg set 249 P\ndlg press OK\n";
    const RunResult r = e2e::runLaserWithData(kPlate, folder, e2e::writeLanguageRegistry(folder), script,
                                              {"--save", (folder / "saved.dxf").string()});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "is successfully created")) << r.out;
    EXPECT_TRUE(has(r.out, "contours left without a cutting path are not in it: 1")) << r.out;
    EXPECT_FALSE(has(r.out, "cut after the contour around it")) << r.out;
    EXPECT_FALSE(has(r.out, "Error")) << r.out;
}

}  // namespace holes_before_outline_test
