// NCCreate vouches for the program it wrote: each situation a user met, run through cadhost, the program read by
// LinuxCNC's rs274 with a tool of the kerf's diameter. Where rs274 refuses the program, NCCreate must have named
// the fault (not "successfully created"); where the writer was mended, rs274 takes the program and NCCreate calls it
// created. Before, NCCreate said "successfully created" over programs rs274 refused: holes of radius 0.5 to 1 at a
// kerf of 1.5, a program name with parentheses, a feed of 0.4 printed F0, a lead-in span of 0, a hole at x = 1e300;
// and over holes left open by a thousandth, cut on their line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/number_text.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"
#include "tests/e2e/session.h"

namespace nc_program_check_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::has;
using e2e::RunResult;
using host::ge::Point2d;
using host::ge::Point3d;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;
const fs::path kInterpreter = "/usr/bin/rs274";
// The real drawings stand beside the repository, where the corpus tests find them.
const fs::path kRealDrawings = kSource.parent_path() / "shared/corpus/real-dxf";

// What NCCreate says of a program whose check found faults.
constexpr const char* kFaultsFound = "is written, but the check of the program found faults";

// rs274's refusals and the words NCCreate names the same fault with.
struct Refusal {
    const char* rs274;
    const char* named;
};
const Refusal kRefusals[] = {
    {"entry move is not greater than the tool radius", "kerf compensation turned on along a move"},
    {"Tool radius not less than arc radius with comp", "cut on its inside with kerf compensation"},
    {"cannot be reached by the tool without gouging", "in a concave corner"},
    {"zero feed rate", "feed of zero"},
    {"Nested comment", "a comment inside a comment"},
    {"Unclosed comment", "without its pair"},
    {"Bad character", "is part of no word"},
    {"Bad number format", "without its number"},
};

struct Interpreted {
    int status = 0;
    std::string said;  // what rs274 printed
};

// Runs `program` through rs274 with tool 1 (D01) of diameter `kerf` millimetres (its tool table is in inches).
Interpreted interpret(const ScratchFolder& folder, const fs::path& program, double kerf) {
    const RunResult r = e2e::interpretProgram(kInterpreter.string(), program,
                                              "T1 P1 D" + host::sys::formatShortest(kerf / 25.4) + "\n", folder);
    return {r.status, r.out + r.err};
}

// "" when NCCreate's words `out` agree with rs274's verdict `run`: a refused program has its fault named (the
// refusal's own words where rs274 gave a known one), a taken one is not reported faulty for anything rs274 reads.
std::string disagreement(const std::string& out, const Interpreted& run) {
    if (run.status == 0) return {};
    if (!has(out, kFaultsFound)) return "rs274 refused the program but NCCreate called it created: " + run.said;
    for (const Refusal& r : kRefusals) {
        if (has(run.said, r.rs274) && !has(out, r.named)) {
            return std::string("rs274 said \"") + r.rs274 + "\" and NCCreate did not name it: " + out;
        }
    }
    return {};
}

// A plate 100 x 60 with the holes given (centre and radius), written as a DXF drawing; and open contours.
struct Hole {
    Point3d centre;
    double radius;
};
void writePlate(const fs::path& path, const std::vector<Hole>& holes, bool nearlyClosed = false) {
    e2e::Drawing plate;
    plate.outline({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    for (const Hole& h : holes) plate.circle(h.centre, h.radius);
    if (nearlyClosed) {
        // An arc of 359.99 degrees (its ends 0.0009 apart) and a square hole whose polyline stops 0.001 short.
        constexpr double pi = 3.14159265358979323846;
        plate.add(std::make_unique<host::db::Arc>(Point3d(25, 30), 5.0, 0.0, 359.99 * pi / 180.0));
        auto square = std::make_unique<host::db::LwPolyline>();
        const Point2d points[] = {{60, 20}, {80, 20}, {80, 40}, {60, 40}, {60, 20.001}};
        unsigned n = 0;
        for (const Point2d& p : points) square->addVertexAt(n++, p, 0.0);
        plate.add(std::move(square));
    }
    plate.write(path);
}

TEST(NcProgramCheck, EachCaseIsNamedOrMendedAndRs274Agrees) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    const std::vector<Hole> plainHoles = {{{25, 30}, 8}, {{70, 30}, 10}};
    const std::vector<Hole> smallHoles = {{{20, 30}, 0.5}, {{35, 30}, 0.75}, {{50, 30}, 1.0}, {{75, 30}, 10}};
    struct Case {
        const char* what;
        std::vector<Hole> holes;
        bool nearlyClosed;
        double kerf;
        std::string values;   // registry values besides the language
        std::string answers;  // the program dialog's answers
        bool faulty;          // NCCreate names faults
        std::vector<std::string> said;     // NCCreate's words to find
        std::vector<std::string> written;  // in the program
    };
    const Case cases[] = {
        {"a kerf of 1.5 and holes of radius 0.5 to 1", smallHoles, false, 1.5, "\"DiameterTool\"=\"1.5\"\r\n",
         "dlg set 249 P\ndlg press OK\n", true, {"(path group "}, {}},
        {"a program name with parentheses", plainHoles, false, 0.2, "",
         "dlg set 249 \"PLATE (REV 2)\"\ndlg press OK\n", false, {"is successfully created"},
         {"(PLATE [REV 2] STEEL"}},
        {"a cutting feed of 0.4", plainHoles, false, 0.2, "", "dlg set 249 P\ndlg set \"Cutting feed\" 0.4\ndlg press OK\n",
         false, {"is successfully created"}, {"F0.4"}},
        {"a cutting feed of 40 digits", plainHoles, false, 0.2, "",
         "dlg set 249 P\ndlg set \"Cutting feed\" " + std::string(40, '9') +
             "\ndlg press OK\nmsgbox OK\ndlg set \"Cutting feed\" 500\ndlg press OK\n",
         false, {"is not a number from 0 to 1000000", "is successfully created"}, {"F500"}},
        {"a lead-in span of 0", plainHoles, false, 0.2, "\"LeadInSpan\"=\"0\"\r\n", "dlg set 249 P\ndlg press OK\n",
         false, {"The setting \"LeadInSpan\" holds \"0\"", "is successfully created"}, {"G41", "G42"}},
        {"a lead-in span of 99999", plainHoles, false, 0.2, "\"LeadInSpan\"=\"99999\"\r\n",
         "dlg set 249 P\ndlg press OK\n", false, {"The setting \"LeadInSpan\" holds \"99999\"", "is successfully created"},
         {}},
        {"a lead-out span of 0", plainHoles, false, 0.2, "\"LeadOutSpan\"=\"0\"\r\n", "dlg set 249 P\ndlg press OK\n",
         false, {"is successfully created"}, {"G41", "G42"}},
        {"holes left open by a thousandth", {}, true, 0.2, "", "dlg set 249 P\ndlg press OK\n", true,
         {"open contour", "a gap of 0.0009; a joining distance of 0.001", "a gap of 0.0010; a joining distance of 0.01"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writePlate(folder / "plate.dxf", c.holes, c.nearlyClosed);
        const RunResult r =
            e2e::runLaserWithData(folder / "plate.dxf", folder, e2e::writeLanguageRegistry(folder, "EN", c.values),
                                  "NCCreateContour\noptional msgbox OK\nNCSliceAuto\nNCCreate\nfile " +
                                      (folder / "plate.nc").string() + "\n" + c.answers);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        const std::string program = readBytes(folder / "plate.nc");
        EXPECT_EQ(has(r.out, kFaultsFound), c.faulty) << r.out;
        EXPECT_EQ(has(r.out, "is successfully created"), !c.faulty) << r.out;
        for (const std::string& words : c.said) EXPECT_TRUE(has(r.out, words)) << words << "\n" << r.out;
        for (const std::string& words : c.written) EXPECT_TRUE(has(program, words)) << words << "\n" << program;
        const Interpreted run = interpret(folder, folder / "plate.nc", c.kerf);
        EXPECT_EQ(disagreement(r.out, run), "") << program;
        // A mended case is a program the controller takes.
        if (!c.faulty) {
            EXPECT_EQ(run.status, 0) << run.said << program;
        }
    }
}

// A hole at x = 1e300 was written with 301 digits: the drawing reader now refuses such a coordinate with its line,
// so nothing of it reaches a program (the check's own refusal of long numbers is in the reader's unit tests).
TEST(NcProgramCheck, AHoleFarBeyondAnySheetIsRefusedWhenTheDrawingIsRead) {
    ScratchFolder folder;
    writePlate(folder / "plate.dxf", {{{1e300, 30}, 5}, {{70, 30}, 10}}, false);
    writeBytes(folder / "run.scr", "NCCreateContour\n");
    const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", "laser", "--install",
                                 (kSource / "data").string(), "--script", (folder / "run.scr").string()},
                                folder);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.err + r.out, "lies beyond 1e9 drawing units")) << r.err << r.out;
}

// A postprocessor whose key line is doubled is refused when it is read, with its line, and nothing is written.
// Before, "####XCode" became the value of XCode and every block read "G40####XCode31.039".
TEST(NcProgramCheck, APostprocessorWithADoubledKeyLineIsRefusedWithItsLine) {
    ScratchFolder folder;
    writePlate(folder / "plate.dxf", {{{25, 30}, 8}});
    std::string post = readBytes(kSource / "data/post/FANUC.MXT");
    const std::size_t key = post.find("####XCode\r\n");
    ASSERT_NE(key, std::string::npos);
    post.insert(key, "####XCode\r\n");
    writeBytes(folder / "BROKEN.MXT", post);
    const fs::path registry = e2e::writeLanguageRegistry(
        folder, "EN",
        "\"Postprocessor\"=\"BROKEN.MXT\"\r\n\"DirPostprocessor\"=\"" + (folder.path() / "").string() + "\"\r\n");
    const RunResult r = e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                              "NCCreateContour\nmsgbox OK\nNCSliceAuto\nNCCreate\nmsgbox OK\nfile " +
                                                  (folder / "plate.nc").string() +
                                                  "\ndlg set 249 P\ndlg press OK\nmsgbox OK\ndlg press Cancel\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "is damaged at line 75: the value of XCode is missing: the line \"####XCode\" stands in its "
                           "place"))
        << r.out;
    EXPECT_FALSE(fs::exists(folder / "plate.nc")) << r.out;
}

// Real drawings, each prepared as a shop would (a drawing's polylines exploded where it has any: an EXPLODE with
// nothing to explode stops a script; splines and ellipses made polylines, everything a cut), at kerfs 0, 0.2 and 1.5
// through every shipped postprocessor: every program rs274 refuses has its fault named by NCCreate. The handful
// chosen are small drawings whose programs rs274 refuses at some kerf (short pieces in concave corners, lead-ins
// into holes the tool cannot follow at a kerf of 1.5) and takes at others.
TEST(NcProgramCheck, RealDrawingsRefusedByRs274HaveTheirFaultNamed) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    if (!fs::exists(kRealDrawings)) GTEST_SKIP() << "the real drawings are not at " << kRealDrawings;
    struct RealDrawing {
        const char* name;
        bool hasPolylines;
    };
    const RealDrawing drawings[] = {
        {"r10_schlitten", true}, {"freecad_edgecuts", false}, {"makerjs_outline", false}, {"openscad", false}};
    const char* const posts[] = {"FANUC.MXT", "LINUXCNC_PLASMA.MXT", "LINUXCNC_WATERJET.MXT"};
    int refused = 0;
    for (const auto& [drawing, hasPolylines] : drawings) {
        for (double kerf : {0.0, 0.2, 1.5}) {
            for (const char* post : posts) {
                SCOPED_TRACE(std::string(drawing) + " at kerf " + host::sys::formatShortest(kerf) + " through " + post);
                ScratchFolder folder;
                const fs::path registry = e2e::writeLanguageRegistry(folder, "EN",
                                                                     "\"Postprocessor\"=\"" + std::string(post) +
                                                                         "\"\r\n\"DiameterTool\"=\"" +
                                                                         host::sys::formatShortest(kerf) + "\"\r\n");
                const RunResult r =
                    e2e::runLaserWithData(kRealDrawings / (std::string(drawing) + ".dxf"), folder, registry,
                                          std::string(hasPolylines ? "EXPLODE\nall\n\n" : "") +
                                              "Convert_Spline_to_Polyline\nall\n\n1\n\n"
                                          "Convert_Ellipse_to_Polyline\nall\n\nsetBaseLine\nall\n\nNCCreateContour\n"
                                          "optional msgbox OK\nNCSliceAuto\noptional msgbox OK\nNCCreate\nfile " +
                                              (folder / "part.nc").string() + "\ndlg set 249 P\ndlg press OK\n");
                ASSERT_EQ(r.status, 0) << r.err << r.out;
                ASSERT_TRUE(fs::exists(folder / "part.nc")) << r.out;
                const Interpreted run = interpret(folder, folder / "part.nc", kerf);
                refused += run.status != 0 ? 1 : 0;
                EXPECT_EQ(disagreement(r.out, run), "") << r.out;
            }
        }
    }
    // The handful holds programs rs274 refuses, or the test would prove nothing.
    EXPECT_GT(refused, 5);
}

}  // namespace nc_program_check_test
