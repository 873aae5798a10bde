// The check's concave corners against the controller itself: small programs made by code, each a hole (a circle
// cut in arcs, the last one short) with a lead-in, compensation to either side, cut both ways and mirrored, left by
// a line or an arc that turns at every angle, at kerfs from a hair to most of the hole; LinuxCNC's rs274 reads each
// with a tool of the kerf. Where rs274 says the tool cannot reach a corner without gouging, the check must tell a
// gouge; where rs274 takes the program, the check must tell none. Before, an arc move cut short by the concave corner
// after it (a lead-out turning back into a small hole, as NCCreate wrote at a kerf of 1.5) was let through.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "laser/nc/program_check.h"

namespace {

namespace fs = std::filesystem;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kInterpreter = "/usr/bin/rs274";
constexpr double kPi = std::numbers::pi;

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// rs274's words on the program: "" when it reads it through.
std::string Interpret(const ScratchFolder& folder, const std::string& program, double kerf) {
    writeBytes(folder / "corner.ngc", program);
    char tool[64];
    std::snprintf(tool, sizeof tool, "T1 P1 D%.8f\n", kerf / 25.4);
    writeBytes(folder / "tool.tbl", tool);
    // Each run has the folder as its home: rs274 maps its tool table into a file there.
    const std::string command = "HOME=" + Quoted(folder.path().string()) + " " + Quoted(kInterpreter.string()) +
                                " -g -t " + Quoted((folder / "tool.tbl").string()) + " " +
                                Quoted((folder / "corner.ngc").string()) + " " +
                                Quoted((folder / "canon.txt").string()) + " </dev/null >" +
                                Quoted((folder / "said.txt").string()) + " 2>&1";
    const int raw = std::system(command.c_str());
    const std::string said = readBytes(folder / "said.txt");
    const bool ok = WIFEXITED(raw) && WEXITSTATUS(raw) == 0 && said.find("rror") == std::string::npos &&
                    said.find("near line") == std::string::npos;
    return ok ? std::string() : said.empty() ? std::string("exit ") + std::to_string(raw) : said;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

struct Corner {
    bool ccw;        // the hole cut counter-clockwise
    bool left;       // G41
    bool mirrored;   // x negated (arcs turn the other way, compensation keeps its letter)
    double last;     // the sweep of the last arc of the hole, radians
    double turn;     // how the move after the hole turns from the hole's tangent, radians (left positive)
    bool exitArc;    // the move after the hole is an arc
    double kerf;
};

// The program of a case: a hole of radius 2 about the origin, entered from its centre.
std::string ProgramOf(const Corner& c) {
    const double r = 2.0;
    const double sx = c.mirrored ? -1.0 : 1.0;
    const bool ccw = c.ccw != c.mirrored;  // as cut, after the mirror
    const auto at = [&](double a) { return std::pair{sx * r * std::cos(a), r * std::sin(a)}; };
    std::string p = "G17 G21 G90 G40\nG00 X0 Y0\nM03\n";
    const double a0 = -1.2;
    const auto [x0, y0] = at(a0);
    p += std::string("G01 ") + (c.left ? "G41" : "G42") + " D01 X" + Number(x0) + " Y" + Number(y0) + " F300\n";
    // The hole in three arcs: two long ones and the short last one.
    const double dir = c.ccw ? 1.0 : -1.0;
    const double whole = 2 * kPi;
    double a = a0;
    for (double sweep : {(whole - c.last) / 2, (whole - c.last) / 2, c.last}) {
        const auto [xs, ys] = at(a);
        a += dir * sweep;
        const auto [xe, ye] = at(a);
        p += std::string(ccw ? "G03" : "G02") + " X" + Number(xe) + " Y" + Number(ye) + " I" + Number(-xs) + " J" +
             Number(-ys) + "\n";
    }
    // The tangent at the end as cut, turned by `turn` (mirrored with the drawing).
    const auto [xe, ye] = at(a);
    const double tx = -dir * std::sin(a), ty = dir * std::cos(a);  // unmirrored tangent
    const double h = c.turn;
    double ux = tx * std::cos(h) - ty * std::sin(h), uy = tx * std::sin(h) + ty * std::cos(h);
    ux *= sx;  // the mirror
    if (!c.exitArc) {
        p += "G01 X" + Number(xe + 1.2 * ux) + " Y" + Number(ye + 1.2 * uy) + "\n";
    } else {
        // An arc of radius 0.9 leaving along the turned tangent, bending the way it turned, through 60 degrees.
        const bool bendLeft = (c.turn >= 0) != c.mirrored;
        const double nx = bendLeft ? -uy : uy, ny = bendLeft ? ux : -ux;
        const double cx = xe + 0.9 * nx, cy = ye + 0.9 * ny;
        const double s = std::atan2(ye - cy, xe - cx) + (bendLeft ? 1.0 : -1.0) * kPi / 3;
        p += std::string(bendLeft ? "G03" : "G02") + " X" + Number(cx + 0.9 * std::cos(s)) + " Y" +
             Number(cy + 0.9 * std::sin(s)) + " I" + Number(cx - xe) + " J" + Number(cy - ye) + "\n";
    }
    p += "G00 G40 X0 Y4\nM05\nM30\n";
    return p;
}

bool CheckTellsAGouge(const std::string& program, double kerf) {
    NcProgramReading reading = ReadNcProgram(program);
    CheckNcProgramAgainstPath(reading, {}, kerf, 0.005);
    for (const NcProgramFault& f : reading.faults) {
        if (f.kind == NcFaultKind::Gouge) return true;
    }
    return false;
}

TEST(NcProgramCheck, ConcaveCornersAfterArcsAgreeWithTheController) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    ScratchFolder folder;
    std::mt19937 random(4520);
    std::uniform_real_distribution<double> lastSweep(0.05, 1.2), turn(-2.8, 2.8);
    const double kerfs[] = {0.1, 0.8, 1.5, 2.4};
    int gouges = 0, taken = 0, cases = 0;
    for (int n = 0; n < 96; ++n) {
        const Corner c{(n & 1) != 0, (n & 2) != 0, (n & 4) != 0, lastSweep(random), turn(random), (n & 32) != 0,
                       kerfs[(n >> 3) % 4]};
        const std::string program = ProgramOf(c);
        const std::string said = Interpret(folder, program, c.kerf);
        const bool refused = said.find("without gouging") != std::string::npos;
        // Other refusals (an arc the tool does not fit) are told by other faults of the check.
        if (!said.empty() && !refused) continue;
        ++cases;
        (refused ? gouges : taken) += 1;
        EXPECT_EQ(CheckTellsAGouge(program, c.kerf), refused)
            << "kerf " << c.kerf << ", rs274: " << (said.empty() ? "read it" : said) << "\n"
            << program;
    }
    // The cases hold both verdicts, or the test proves nothing.
    EXPECT_GT(gouges, 8);
    EXPECT_GT(taken, 8);
    EXPECT_GT(cases, 40);
}

// An outline 40 x 20 cut with the tool outside, whose top side steps up or down by `step` half way along (a jog
// of a drawing, a side drawn in two pieces that miss each other): a step shorter than the tool's radius between a
// concave and a convex corner cannot be reached. Cut either way round and mirrored, at two kerfs; rs274 is the
// judge. Before, a concave corner followed by a short step and a convex corner was let through.
std::string StepProgram(bool ccw, bool mirrored, double step) {
    const double sx = mirrored ? -1.0 : 1.0;
    std::vector<std::pair<double, double>> points = {{40, 10}, {40, 20}, {20, 20}, {20, 20 + step},
                                                     {0, 20 + step}, {0, 0}, {40, 0}, {40, 10}};
    if (!ccw) std::reverse(points.begin(), points.end());
    // The tool outside: on the right of a counter-clockwise outline, then mirrored with it.
    const bool left = !ccw != mirrored;
    std::string p = "G17 G21 G90 G40\nG00 X" + Number(sx * 50) + " Y10\nM03\n";
    p += std::string("G01 ") + (left ? "G41" : "G42") + " D01 X" + Number(sx * points[0].first) + " Y" +
         Number(points[0].second) + " F300\n";
    for (std::size_t k = 1; k < points.size(); ++k)
        p += "G01 X" + Number(sx * points[k].first) + " Y" + Number(points[k].second) + "\n";
    p += "M05\nG00 G40 X" + Number(sx * 50) + " Y10\nM30\n";
    return p;
}

TEST(NcProgramCheck, AStepBetweenAConcaveAndAConvexCornerAgreesWithTheController) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    ScratchFolder folder;
    int gouges = 0, taken = 0;
    for (const double kerf : {0.2, 0.5})
        for (const double step : {-0.3, -0.15, -0.04, 0.02, 0.04, 0.08, 0.15, 0.3})
            for (const bool ccw : {true, false})
                for (const bool mirrored : {false, true}) {
                    const std::string program = StepProgram(ccw, mirrored, step);
                    const std::string said = Interpret(folder, program, kerf);
                    const bool refused = said.find("without gouging") != std::string::npos;
                    ASSERT_TRUE(said.empty() || refused) << said << program;
                    (refused ? gouges : taken) += 1;
                    EXPECT_EQ(CheckTellsAGouge(program, kerf), refused)
                        << "kerf " << kerf << ", rs274: " << (said.empty() ? "read it" : said) << "\n"
                        << program;
                }
    EXPECT_GT(gouges, 4);
    EXPECT_GT(taken, 4);
}

// A small outline with cut corners (a part about as wide as the kerf, its rounded corners straightened by contour
// creation) entered at the end of a corner cut by a lead-in `angle` off the corner's outer bisector, and left by a
// lead-out as far off it the other way, compensation on through the lead-out; cut either way round (mirrored), in
// millimetres or inches. rs274 with the kerf as the tool is the judge of whether the tool reaches the first edge
// from the lead-in and the lead-out from the last edge.
std::string ChamferedProgram(double width, double angle, bool mirrored, bool inch) {
    const double h = 0.87 * width, c = 0.15 * h, lead = 5.0;
    const double sx = mirrored ? -1.0 : 1.0, unit = inch ? 1.0 / 25.4 : 1.0;
    const std::vector<std::pair<double, double>> points = {{c, 0},         {width - c, 0}, {width, c}, {width, h - c},
                                                           {width - c, h}, {c, h},         {0, h - c}, {0, c},
                                                           {c, 0}};
    const double normal = -112.5 * kPi / 180;
    const auto xy = [&](double x, double y) { return " X" + Number(sx * x * unit) + " Y" + Number(y * unit); };
    std::string p = std::string("G17 ") + (inch ? "G20" : "G21") + " G90 G40\nG00" +
                    xy(c + lead * std::cos(normal - angle), lead * std::sin(normal - angle)) + "\nM03\n";
    // The tool outside: on the right of the counter-clockwise outline, on the left of its mirror image.
    p += std::string("G01 ") + (mirrored ? "G41" : "G42") + " D01" + xy(points[0].first, points[0].second) + " F300\n";
    for (std::size_t k = 1; k < points.size(); ++k) p += "G01" + xy(points[k].first, points[k].second) + "\n";
    p += "G01" + xy(c + lead * std::cos(normal + angle), lead * std::sin(normal + angle)) + "\n";
    p += "M05\nG00 G40 X0 Y0\nM30\n";
    return p;
}

TEST(NcProgramCheck, LeadsAtTheCutCornersOfASmallOutlineAgreeWithTheController) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    ScratchFolder folder;
    const double kerf = 1.5;
    int gouges = 0, taken = 0;
    for (const double width : {0.6, 0.8, 1.0, 2.0})
        for (const double degrees : {0.0, 30.0, 67.5})
            for (const bool mirrored : {false, true})
                for (const bool inch : {false, true}) {
                    const std::string program = ChamferedProgram(width * kerf, degrees * kPi / 180, mirrored, inch);
                    const std::string said = Interpret(folder, program, kerf);
                    const bool refused = said.find("without gouging") != std::string::npos;
                    ASSERT_TRUE(said.empty() || refused) << said << program;
                    (refused ? gouges : taken) += 1;
                    NcProgramReading reading = ReadNcProgram(program, inch ? 1.0 / 25.4 : 1.0);
                    CheckNcProgramAgainstPath(reading, {}, kerf, 0.005);
                    const bool told = std::any_of(reading.faults.begin(), reading.faults.end(),
                                                  [](const NcProgramFault& f) { return f.kind == NcFaultKind::Gouge; });
                    EXPECT_EQ(told, refused) << "width " << width << " kerfs, lead " << degrees << " degrees off"
                                             << ", rs274: " << (said.empty() ? "read it" : said) << "\n"
                                             << program;
                }
    EXPECT_GT(gouges, 4);
    EXPECT_GT(taken, 4);
}

}  // namespace
