// A nested sheet cut in another session than the one that nested it, under the other Unit setting: a shop nests in
// millimetres, saves the sheet and cuts it later on a machine whose settings are in inches (or the other way
// round). Before, the cutting-path module took every nested sheet for one drawn in its own Unit: a sheet of
// millimetres cut under "inc" came out 25.4 times too large ("successfully created", G21, X up to 5509 on a sheet
// of 250). The sheet is cut in the unit it was nested in, and the command line says so as for a drawing of its own
// units. The program is read back by LinuxCNC's interpreter, as the machine reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/path_visits.h"

namespace nested_sheet_unit_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;
const fs::path kInterpreter = "/usr/bin/rs274";

std::string Registry(const std::string& unit) {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
           "\"LangMenu\"=\"EN\"\r\n\"Unit\"=\"" + unit + "\"\r\n";
}

// Three part drawings of millimetres (a plate with holes twice, a flange, an L) on one sheet of 250 x 150.
void WriteJob(const ScratchFolder& folder) {
    const fs::path drawings = kSource / "nesting" / "drawings" / "tests" / "fixtures";
    for (const char* name : {"flange", "lshape", "rect_holes"})
        fs::copy_file(drawings / (std::string(name) + ".dxf"), folder / (std::string(name) + ".dxf"));
    writeBytes(folder / "job.nst",
               "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n\r\n"
               "1\r\n0\r\nStosk_250x150\r\nStosk_250x150\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n"
               "3\r\n"
               "2\r\nrect_holes.dwg\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
               "2\r\nflange.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
               "2\r\nlshape.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
               "\r\n\r\n0\r\n");
}

// The largest X the interpreter's canonical feed moves reach.
double LargestFeedX(const std::string& canonical) {
    double largest = -1e300;
    std::istringstream in(canonical);
    for (std::string line; std::getline(in, line);) {
        for (const char* call : {"STRAIGHT_FEED(", "ARC_FEED("}) {
            const std::size_t at = line.find(call);
            if (at != std::string::npos) largest = std::max(largest, std::strtod(line.c_str() + at + std::string(call).size(), nullptr));
        }
    }
    return largest;
}

TEST(NestedSheetUnit, ASheetIsCutInTheUnitItWasNestedInWhateverTheUnitSetting) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    struct Case {
        const char* nestedIn;
        const char* cutUnder;
        double programPerDrawing;  // the program's millimetres (G21) per drawing unit
        bool told;                 // the command line says the job takes the sheet's unit
    };
    const Case cases[] = {
        {"mm", "mm", 1.0, false},
        {"mm", "inc", 1.0, true},
        {"inc", "mm", 25.4, true},
        {"inc", "inc", 25.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("nested in ") + c.nestedIn + ", cut under " + c.cutUnder);
        ScratchFolder folder;
        WriteJob(folder);
        writeBytes(folder / "nest.reg", Registry(c.nestedIn));
        writeBytes(folder / "cut.reg", Registry(c.cutUnder));
        writeBytes(folder / "nest.scr", "OpenFileNesting\ndlg press Load\nfile " + (folder / "job.nst").string() +
                                            "\ndlg press OK\nStartNestingAdv\ndlg ok\n");
        const RunResult nested = cadhost({"--load", "nesting,laser", "--install", (kSource / "data").string(),
                                          "--registry", (folder / "nest.reg").string(), "--script",
                                          (folder / "nest.scr").string(), "--save", (folder / "nested.dxf").string()},
                                         folder);
        ASSERT_EQ(nested.status, 0) << nested.err << nested.out;
        writeBytes(folder / "cut.scr", "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                           (folder / "sheet.nc").string() + "\ndlg set 249 Sheet 1\ndlg press OK\n");
        const RunResult cut = cadhost({(folder / "nested.dxf").string(), "--load", "nesting,laser", "--install",
                                       (kSource / "data").string(), "--registry", (folder / "cut.reg").string(),
                                       "--script", (folder / "cut.scr").string(), "--save",
                                       (folder / "cut.dxf").string()},
                                      folder);
        ASSERT_EQ(cut.status, 0) << cut.err << cut.out;
        ASSERT_TRUE(e2e::has(cut.out, "is successfully created")) << cut.out;
        const std::string unit = std::string(c.nestedIn) == "inc" ? "inches" : "millimetres";
        EXPECT_EQ(e2e::has(cut.out, "The drawing is drawn in " + unit + ": the job is in " + unit), c.told)
            << cut.out;

        const std::string canonical = (folder / "canonical.txt").string();
        const RunResult run = e2e::runInterpreter(
            kInterpreter.string(), "-g " + e2e::quoted((folder / "sheet.nc").string()) + " " + e2e::quoted(canonical),
            folder);
        ASSERT_EQ(run.status, 0) << run.out << run.err << readBytes(folder / "sheet.nc");
        host::dxf::ReadResult read = host::dxf::readDxfFile(folder / "cut.dxf");
        ASSERT_TRUE(read) << read.error;
        int circles = 0;
        double drawnLargestX = -1e300;
        for (const e2e::Visit& v : e2e::pathVisits(*read.database, circles, true))
            if (v.cutting) drawnLargestX = std::max(drawnLargestX, v.at.x);
        ASSERT_GT(drawnLargestX, 0.0);
        // the kerf moves the cut by half a tool off the drawn path at most
        EXPECT_NEAR(LargestFeedX(readBytes(canonical)), drawnLargestX * c.programPerDrawing,
                    0.01 * drawnLargestX * c.programPerDrawing)
            << readBytes(folder / "sheet.nc");
    }
}

// Before: a job nested in millimetres, the Unit switched to inches on NCConfig's Material page (which has the
// nesting module read its settings again), and StartNestingAdv again: the new sheet was marked inches but held the
// stock and parts of millimetres, and its program cut every length 25.4 times too large; from inches to
// millimetres the parts came out 25.4 times too small. A loaded job keeps the unit it was loaded in until it is
// loaded again, says so, and its sheets are drawn and cut in that unit.
TEST(NestedSheetUnit, ASwitchOfTheUnitBetweenTwoRunsKeepsTheJobsUnit) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    struct Case {
        const char* loadedIn;
        const char* switchedTo;
        double programPerDrawing;
        const char* told;
    };
    const Case cases[] = {
        {"mm", "inc", 1.0, "The unit is now inches, but the job "},
        {"inc", "mm", 25.4, "The unit is now millimetres, but the job "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("loaded in ") + c.loadedIn + ", switched to " + c.switchedTo);
        ScratchFolder folder;
        WriteJob(folder);
        writeBytes(folder / "run.reg", Registry(c.loadedIn));
        writeBytes(folder / "run.scr", "OpenFileNesting\ndlg press Load\nfile " + (folder / "job.nst").string() +
                                           "\ndlg press OK\nStartNestingAdv\ndlg ok\nNCConfig\ndlg set 238 " +
                                           c.switchedTo + "\ndlg press OK\nStartNestingAdv\ndlg ok\n"
                                           "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                           (folder / "sheet.nc").string() + "\ndlg set 249 Sheet 1\ndlg press OK\n");
        const RunResult run = cadhost({"--load", "nesting,laser", "--install", (kSource / "data").string(),
                                       "--registry", (folder / "run.reg").string(), "--script",
                                       (folder / "run.scr").string(), "--save", (folder / "cut.dxf").string()},
                                      folder);
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        EXPECT_TRUE(e2e::has(run.out, c.told)) << run.out;
        ASSERT_TRUE(e2e::has(run.out, "is successfully created")) << run.out;
        const std::string canonical = (folder / "canonical.txt").string();
        const RunResult read = e2e::runInterpreter(
            kInterpreter.string(), "-g " + e2e::quoted((folder / "sheet.nc").string()) + " " + e2e::quoted(canonical),
            folder);
        ASSERT_EQ(read.status, 0) << read.out << read.err << readBytes(folder / "sheet.nc");
        host::dxf::ReadResult drawing = host::dxf::readDxfFile(folder / "cut.dxf");
        ASSERT_TRUE(drawing) << drawing.error;
        int circles = 0;
        double drawnLargestX = -1e300;
        for (const e2e::Visit& v : e2e::pathVisits(*drawing.database, circles, true))
            if (v.cutting) drawnLargestX = std::max(drawnLargestX, v.at.x);
        ASSERT_GT(drawnLargestX, 0.0);
        // the sheet of 250 x 150 of the job's unit holds its parts: every cut lies on it
        EXPECT_LT(drawnLargestX, 250.0);
        EXPECT_NEAR(LargestFeedX(readBytes(canonical)), drawnLargestX * c.programPerDrawing,
                    0.01 * drawnLargestX * c.programPerDrawing)
            << readBytes(folder / "sheet.nc");
    }
}

}  // namespace nested_sheet_unit_test
