// A nested sheet cut in another session than the one that nested it, under the other Unit setting: a shop nests in
// millimetres, saves the sheet and cuts it later on a machine whose settings are in inches (or the other way
// round). Before, the cutting-path module took every nested sheet for one drawn in its own Unit: a sheet of
// millimetres cut under "inc" came out 25.4 times too large ("successfully created", G21, X up to 5509 on a sheet
// of 250). The sheet is cut in the unit it was nested in, and the command line says so as for a drawing of its own
// units. The program is read back by LinuxCNC's interpreter, as the machine reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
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

// The boxes of the closed contours an NC program cuts, in millimetres, as LinuxCNC's interpreter moves the tool:
// within a run of feed moves, the moves from a point back to that point are one contour (leads, jumpers and the
// run's way to the next contour are no part of it). The program is the contour itself (the controller offsets
// it by half the kerf): the interpreter is to be run with a tool of no diameter.
struct CutBox {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(double x, double y) {
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    void add(const CutBox& b) { add(b.minX, b.minY), add(b.maxX, b.maxY); }
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    bool inside(const CutBox& other) const {
        return minX > other.minX && minY > other.minY && maxX < other.maxX && maxY < other.maxY;
    }
};

std::vector<CutBox> CutContourBoxes(const std::string& canonical) {
    std::vector<CutBox> boxes;
    double scale = 1.0, x = 0.0, y = 0.0;
    // the run's points since its last closed contour, and the box of each move to the next
    std::vector<std::pair<double, double>> points;
    std::vector<CutBox> moves;
    std::istringstream in(canonical);
    const auto numbers = [](const std::string& line, std::size_t from) {
        std::vector<double> v;
        const char* p = line.c_str() + from;
        for (char* end = nullptr;; p = end + 1) {
            const double value = std::strtod(p, &end);
            if (end == p) break;
            v.push_back(value);
            if (*end != ',') break;
        }
        return v;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos) scale = 25.4;
        if (line.find("USE_LENGTH_UNITS(CANON_UNITS_MM)") != std::string::npos) scale = 1.0;
        if (const std::size_t at = line.find("STRAIGHT_TRAVERSE("); at != std::string::npos) {
            const std::vector<double> v = numbers(line, at + 18);
            if (v.size() >= 2) x = v[0] * scale, y = v[1] * scale;
            points.clear(), moves.clear();
            continue;
        }
        const std::size_t feed = line.find("STRAIGHT_FEED(");
        const std::size_t arc = line.find("ARC_FEED(");
        if (feed == std::string::npos && arc == std::string::npos) continue;
        if (points.empty()) points.push_back({x, y});
        CutBox move;
        move.add(x, y);
        if (feed != std::string::npos) {
            const std::vector<double> v = numbers(line, feed + 14);
            if (v.size() >= 2) x = v[0] * scale, y = v[1] * scale;
            move.add(x, y);
        } else {
            const std::vector<double> v = numbers(line, arc + 9);
            if (v.size() < 5) continue;
            const double ex = v[0] * scale, ey = v[1] * scale, cx = v[2] * scale, cy = v[3] * scale;
            const int turns = static_cast<int>(v[4]);
            const double r = std::hypot(x - cx, y - cy);
            const double a0 = std::atan2(y - cy, x - cx);
            double sweep = std::atan2(ey - cy, ex - cx) - a0;
            const double turn = 2 * std::numbers::pi;
            if (turns > 0) {
                while (sweep <= 1e-9) sweep += turn;
                sweep += (turns - 1) * turn;
            } else {
                while (sweep >= -1e-9) sweep -= turn;
                sweep += (turns + 1) * turn;
            }
            for (int k = 0; k <= 360; ++k)
                move.add(cx + r * std::cos(a0 + sweep * k / 360), cy + r * std::sin(a0 + sweep * k / 360));
            x = ex, y = ey;
        }
        moves.push_back(move);
        points.push_back({x, y});
        // back at a point of the run: the moves since then close a contour
        for (std::size_t i = points.size() - 1; i-- > 0;) {
            if (std::hypot(points[i].first - x, points[i].second - y) > 1e-3) continue;
            CutBox contour;
            for (std::size_t m = i; m < moves.size(); ++m) contour.add(moves[m]);
            boxes.push_back(contour);
            points.assign(1, {x, y});
            moves.clear();
            break;
        }
    }
    return boxes;
}

// The contours no other contains: the parts' outlines.
std::vector<CutBox> Outlines(const std::vector<CutBox>& boxes) {
    std::vector<CutBox> out;
    for (const CutBox& b : boxes) {
        bool inner = false;
        for (const CutBox& other : boxes) inner = inner || (&other != &b && b.inside(other));
        if (!inner) out.push_back(b);
    }
    return out;
}

// The sizes of the job's parts in millimetres, as their drawings are drawn (ezdxf measures them): the plate with
// holes twice, the flange, the L; the job turns none.
struct TrueSize {
    double width, height;
};
const std::vector<TrueSize> kJobParts{{100, 60}, {100, 60}, {100, 100}, {120, 100}};

// The faults of a program against the true job: every part's outline cut once at its true size and every cut
// on the stock of `stockWidth` x `stockHeight` millimetres.
std::vector<std::string> ProgramFaults(const std::string& canonical, double stockWidth, double stockHeight) {
    std::vector<std::string> faults;
    const std::vector<CutBox> boxes = CutContourBoxes(canonical);
    for (const CutBox& b : boxes) {
        if (b.minX < 0.0 || b.minY < 0.0 || b.maxX > stockWidth || b.maxY > stockHeight)
            faults.push_back("a contour cut at (" + std::to_string(b.minX) + ", " + std::to_string(b.minY) + ")-(" +
                             std::to_string(b.maxX) + ", " + std::to_string(b.maxY) + ") leaves the stock of " +
                             std::to_string(stockWidth) + " x " + std::to_string(stockHeight) + " mm");
    }
    std::vector<TrueSize> left = kJobParts;
    const double tolerance = 0.01;  // the program's three decimals
    for (const CutBox& b : Outlines(boxes)) {
        const auto match = std::find_if(left.begin(), left.end(), [&](const TrueSize& t) {
            return std::abs(b.width() - t.width) <= tolerance && std::abs(b.height() - t.height) <= tolerance;
        });
        if (match == left.end()) {
            faults.push_back("an outline of " + std::to_string(b.width()) + " x " + std::to_string(b.height()) +
                             " mm is no part of the job at its true size");
        } else {
            left.erase(match);
        }
    }
    for (const TrueSize& t : left)
        faults.push_back("no outline of " + std::to_string(t.width) + " x " + std::to_string(t.height) +
                         " mm is cut");
    return faults;
}

// The job of WriteJob on a sheet of 300 x 200, as the job dialog writes it now: naming the unit of its lengths
// on line 7.
void WriteJobOfMillimetres(const ScratchFolder& folder) {
    WriteJob(folder);
    std::string job = readBytes(folder / "job.nst");
    const std::string thickness = "\r\n3\r\n\r\n\r\n10\r\n";
    job.replace(job.find(thickness), thickness.size(), "\r\n3\r\nmm\r\n\r\n10\r\n");
    // a sheet that holds all four parts
    for (std::size_t at = job.find("Stosk_250x150"); at != std::string::npos; at = job.find("Stosk_250x150"))
        job.replace(at, 13, "Stosk_300x200");
    writeBytes(folder / "job.nst", job);
}

// The job of WriteJob, with its lengths in inches: a stock of 14 x 9 inches (355.6 x 228.6 mm), an edge offset
// of 0.4 and a part gap of 0.16 inches. Its parts are drawings of millimetres, which a job of inches scales.
std::string InchJob(const std::string& unitLine = "") {
    return "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n0.12\r\n" + unitLine + "\r\n\r\n0.4\r\n0.16\r\n0.16\r\n\r\n\r\n"
           "1\r\n0\r\nStosk_14x9\r\nStosk_14x9\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n"
           "3\r\n"
           "2\r\nrect_holes.dwg\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
           "2\r\nflange.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
           "2\r\nlshape.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
           "\r\n\r\n0\r\n";
}

// Before: a job's lengths carried no unit. A job file saved in millimetres and loaded under Unit "inc" had its
// stock of 250 x 150 taken as inches and its edge offset of 10 as 10 inches: the parts were cut 254 mm from the
// sheet's edge, off a sheet of 250 mm ("Metal recovery=0.03%", "successfully created"). A job of inches loaded
// under "mm" had a stock of 14 x 9 mm and said only "There are no placed details". The same came through a reopen
// with the registry's Unit switched between the two sessions, and through LoadNestOptions. A job file now names
// the unit of its lengths, the job is nested, drawn and cut in it whatever the setting, and the dialog says so.
// Each door is walked to the program, which LinuxCNC's interpreter reads: every part cut once at its true size,
// and every cut on the stock's true size.
TEST(NestedSheetUnit, EveryDoorOfTheUnitKeepsEveryPartAtItsTrueSize) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    struct Door {
        const char* name;
        bool inchJob;            // the job's lengths are inches (InchJob), else millimetres (WriteJob)
        const char* savedUnder;  // the Unit of the session that wrote the job file through the dialog
        const char* cutUnder;    // the Unit of the session that nests and cuts
        bool reopen;             // the second session opens the first's nested sheet and nests again
        const char* second;      // what the second session does before it cuts
        const char* told;        // what it says of the unit
    };
    const std::string load = "OpenFileNesting\ndlg press Load\nfile JOB\ndlg press OK\n";
    const Door doors[] = {
        {"a job file of millimetres loaded under inches", false, "mm", "inc", false,
         "OpenFileNesting\ndlg press Load\nfile JOB\ndlg press OK\nStartNestingAdv\ndlg ok\n",
         "is in millimetres and the Unit setting is inches"},
        {"a job file of inches loaded under millimetres", true, "inc", "mm", false,
         "OpenFileNesting\ndlg press Load\nfile JOB\ndlg press OK\nStartNestingAdv\ndlg ok\n",
         "is in inches and the Unit setting is millimetres"},
        {"the registry switched to inches, the nested sheet reopened and nested again", false, "mm", "inc", true,
         "StartNestingAdv\ndlg ok\ndlg ok\n", "is in millimetres and the Unit setting is inches"},
        {"the registry switched to millimetres, the nested sheet reopened and nested again", true, "inc", "mm", true,
         "StartNestingAdv\ndlg ok\ndlg ok\n", "is in inches and the Unit setting is millimetres"},
        {"the unit switched and LoadNestOptions between two runs", false, "mm", "mm", false,
         "OpenFileNesting\ndlg press Load\nfile JOB\ndlg press OK\nStartNestingAdv\ndlg ok\nNCConfig\n"
         "dlg set 238 inc\ndlg press OK\nLoadNestOptions\nStartNestingAdv\ndlg ok\n",
         "The unit is now inches, but the job "},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        ScratchFolder folder;
        WriteJobOfMillimetres(folder);
        if (door.inchJob) writeBytes(folder / "job.nst", InchJob("inc"));
        const std::string jobPath = (folder / "job.nst").string();
        const auto withJob = [&](std::string text) {
            for (std::size_t at = text.find("JOB"); at != std::string::npos; at = text.find("JOB", at))
                text.replace(at, 3, jobPath);
            return text;
        };
        const fs::path registry = folder / "run.reg";
        writeBytes(registry, Registry(door.savedUnder));
        const auto session = [&](const std::vector<std::string>& drawing, const std::string& script,
                                 const fs::path& saved) {
            writeBytes(folder / "run.scr", script);
            std::vector<std::string> args = drawing;
            for (const std::string& a : {std::string("--load"), std::string("nesting,laser"), std::string("--install"),
                                         (kSource / "data").string(), std::string("--registry"), registry.string(),
                                         std::string("--script"), (folder / "run.scr").string(), std::string("--save"),
                                         saved.string()})
                args.push_back(a);
            return cadhost(args, folder);
        };
        // the first session takes the job file through the dialog, whose OK writes it again (and, for a reopen,
        // nests it)
        const RunResult first = session({}, withJob(load) + (door.reopen ? "StartNestingAdv\ndlg ok\n" : ""),
                                        folder / "first.dxf");
        ASSERT_EQ(first.status, 0) << first.err << first.out;
        // the registry's Unit is switched between the sessions; the rest of it (the last job file) stays
        std::string text = readBytes(registry);
        text = std::regex_replace(text, std::regex("\"Unit\"=\"[a-z]*\""),
                                  std::string("\"Unit\"=\"") + door.cutUnder + "\"");
        writeBytes(registry, text);
        const std::vector<std::string> drawing =
            door.reopen ? std::vector<std::string>{(folder / "first.dxf").string()} : std::vector<std::string>{};
        const RunResult cut = session(drawing,
                                      withJob(door.second) + "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                          (folder / "sheet.nc").string() + "\ndlg set 249 Sheet 1\ndlg press OK\n",
                                      folder / "cut.dxf");
        ASSERT_EQ(cut.status, 0) << cut.err << cut.out;
        EXPECT_TRUE(e2e::has(cut.out, door.told)) << cut.out;
        EXPECT_FALSE(e2e::has(cut.out, "There are no placed details")) << cut.out;
        ASSERT_TRUE(e2e::has(cut.out, "is successfully created")) << cut.out;
        // read with a tool of no diameter, the interpreter moves along the programmed contours themselves
        writeBytes(folder / "zero.tbl", "T1 P1 D0.000000 Z0 ;no kerf\n");
        const std::string canonical = (folder / "canonical.txt").string();
        const RunResult read = e2e::runInterpreter(
            kInterpreter.string(), "-t " + e2e::quoted((folder / "zero.tbl").string()) + " -g " +
                                       e2e::quoted((folder / "sheet.nc").string()) + " " + e2e::quoted(canonical),
            folder);
        ASSERT_EQ(read.status, 0) << read.out << read.err << readBytes(folder / "sheet.nc");
        const double stockWidth = door.inchJob ? 14 * 25.4 : 300.0;
        const double stockHeight = door.inchJob ? 9 * 25.4 : 200.0;
        EXPECT_EQ(ProgramFaults(readBytes(canonical), stockWidth, stockHeight), std::vector<std::string>{})
            << readBytes(folder / "sheet.nc");
    }
}

// Before: a job of inches read under millimetres from a file that does not name its unit (written before the
// unit was kept) said only "There are no placed details". Every part larger than every stock is named with both
// sizes in the job's unit, and so is the file that did not say which unit its lengths are in.
TEST(NestedSheetUnit, AJobWhosePartsFitNoStockSaysWhichAndWhy) {
    ScratchFolder folder;
    WriteJob(folder);
    writeBytes(folder / "job.nst", InchJob());
    writeBytes(folder / "run.reg", Registry("mm"));
    writeBytes(folder / "run.scr", "OpenFileNesting\ndlg press Load\nfile " + (folder / "job.nst").string() +
                                       "\ndlg press OK\nStartNestingAdv\nmsgbox OK\ndlg ok\n");
    const RunResult run = cadhost({"--load", "nesting", "--install", (kSource / "data").string(), "--registry",
                                   (folder / "run.reg").string(), "--script", (folder / "run.scr").string()},
                                  folder);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(e2e::has(run.out, "The part 'flange' (100.00 x 100.00 millimetres) is larger than every stock (the "
                                  "largest is 14.00 x 9.00 millimetres)"))
        << run.out;
    EXPECT_TRUE(e2e::has(run.out, "The job file " + (folder / "job.nst").string() +
                                      " does not name the unit of its lengths: they were taken in millimetres"))
        << run.out;
}

}  // namespace nested_sheet_unit_test
