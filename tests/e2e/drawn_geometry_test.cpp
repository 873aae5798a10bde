// What is drawn is what is cut: drawings with the habits of other CAD programs (arcs, polylines and ellipses left
// mirrored with the normal -z, ellipses tilted out of the plan plane, blocks nested, mirrored and scaled in plan alone, a layout with a title block and a
// viewport, exporters' one-point polylines and lines of no length) prepared as a shop does (ellipses converted,
// NCCreateContour, NCSliceAuto, NCCreate) and the program read by LinuxCNC's interpreter with the kerf as the tool
// diameter. The program is compared with model space as ezdxf reads it (tests/e2e/drawn_geometry.py: blocks
// exploded and extrusions applied by ezdxf, not by us): every closed loop is cut once, all round, holes with the
// tool inside and before the outline, and nothing is cut where model space has no geometry.
//
// Before: two mirrored arcs of a hole at (50,30) were cut at (-50,30) outside the plate; a mirrored slot polyline
// was cut across the sheet; a circle of a layout was cut as a hole, a viewport or a layout's lines refused the
// part; a one-point polyline was made a contour and the hole it sat on had no path; a block inserted at scale
// (1.5, 1.5, 1) "could not be exploded" and its slot was not cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"

// Named, so that the helpers stay apart from those of the other tests built into one unit with them.
namespace drawn_geometry_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;
const fs::path kInterpreter = "/usr/bin/rs274";
const fs::path kPython = "/usr/bin/python3";
const fs::path kHelper = kSource / "tests/e2e/drawn_geometry.py";

// The kerf of the interpreter's tool 1 (D01 of the program), in inches as its tool table wants: 0.2 mm.
constexpr double kKerf = 0.2;
constexpr const char* kToolTable = "T1 P1 D0.007874 ;kerf 0.2 mm\n";
// A compensated cut runs half a kerf off the drawn loop; where the tool runs inside a corner it stands half a kerf
// over the sine of half the corner's angle off the corner. A kerf and a quarter covers corners down to 47 degrees
// (a converted ellipse meets a line at 60 degrees here: 0.21 off).
constexpr double kOnTheLoop = 1.25 * kKerf;
// How far a cut may stand from every drawn loop: a lead-in or lead-out of the settings (6 mm by default) with its
// kerf. A hole cut at the wrong place stands tens of millimetres off.
constexpr double kLeadReach = 8.0;
// Cut points are taken this far apart along every move, and the loops sampled this far apart.
constexpr double kSampleStep = 0.05;

struct Pt {
    double x = 0, y = 0;
};
using Loop = std::vector<Pt>;

double Distance(const Pt& a, const Pt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(const Pt& p, const Pt& a, const Pt& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double DistanceToLoop(const Pt& p, const Loop& loop) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) best = std::min(best, DistanceToSegment(p, loop[i], loop[i + 1]));
    return best;
}

// Even-odd ray test; the loops of these drawings never pass through the points asked about.
bool Inside(const Pt& p, const Loop& loop) {
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        if ((loop[i].y > p.y) != (loop[j].y > p.y) &&
            p.x < (loop[j].x - loop[i].x) * (p.y - loop[i].y) / (loop[j].y - loop[i].y) + loop[i].x)
            in = !in;
    }
    return in;
}

// Points along the loop no farther apart than the step.
std::vector<Pt> Resampled(const Loop& loop) {
    std::vector<Pt> out;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        const int n = std::max(1, static_cast<int>(std::ceil(Distance(loop[i], loop[i + 1]) / kSampleStep)));
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            out.push_back({loop[i].x + t * (loop[i + 1].x - loop[i].x), loop[i].y + t * (loop[i + 1].y - loop[i].y)});
        }
    }
    return out;
}

// The closed loops of the drawing's model space as ezdxf reads them.
std::vector<Loop> ReferenceLoops(const fs::path& drawing, const ScratchFolder& folder) {
    const RunResult r = e2e::runCommand(
        e2e::quoted(kPython.string()) + " " + e2e::quoted(kHelper.string()) + " loops " + e2e::quoted(drawing.string()),
        folder);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Loop> loops;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("LOOP", 0) == 0) {
            loops.emplace_back();
            continue;
        }
        Pt p;
        std::istringstream words(line);
        if (!loops.empty() && (words >> p.x >> p.y)) loops.back().push_back(p);
    }
    return loops;
}

// The interpreter's canonical calls: the points its cutting moves pass (feed moves while the tool is on), in
// order, kerf compensation applied by the interpreter; and how many times the tool went on.
struct Cut {
    std::vector<Pt> points;
    int pierces = 0;
};

std::vector<double> Arguments(const std::string& line, const std::string& call) {
    std::vector<double> values;
    const char* p = line.c_str() + line.find(call) + call.size();
    for (;;) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        values.push_back(v);
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return values;
}

Cut CutOf(const std::string& canonical) {
    Cut cut;
    Pt at;
    bool on = false;
    std::istringstream in(canonical);
    for (std::string line; std::getline(in, line);) {
        if (has(line, "START_SPINDLE")) {
            on = true;
            ++cut.pierces;
        }
        if (has(line, "STOP_SPINDLE")) on = false;
        if (has(line, "STRAIGHT_TRAVERSE(")) {
            const std::vector<double> a = Arguments(line, "STRAIGHT_TRAVERSE(");
            at = {a.at(0), a.at(1)};
        } else if (has(line, "STRAIGHT_FEED(")) {
            const std::vector<double> a = Arguments(line, "STRAIGHT_FEED(");
            const Pt to{a.at(0), a.at(1)};
            const int n = std::max(1, static_cast<int>(std::ceil(Distance(at, to) / kSampleStep)));
            for (int k = 1; on && k <= n; ++k) {
                const double t = static_cast<double>(k) / n;
                cut.points.push_back({at.x + t * (to.x - at.x), at.y + t * (to.y - at.y)});
            }
            at = to;
        } else if (has(line, "ARC_FEED(")) {
            // ARC_FEED(end x, end y, centre x, centre y, turns: positive counter-clockwise, ...)
            const std::vector<double> a = Arguments(line, "ARC_FEED(");
            const Pt to{a.at(0), a.at(1)}, c{a.at(2), a.at(3)};
            const int turns = static_cast<int>(a.at(4));
            const double r = Distance(at, c), a0 = std::atan2(at.y - c.y, at.x - c.x);
            double sweep = std::atan2(to.y - c.y, to.x - c.x) - a0;
            const double full = 2 * std::numbers::pi;
            if (turns > 0) {
                while (sweep <= 1e-9) sweep += full;
                sweep += full * (turns - 1);
            } else {
                while (sweep >= -1e-9) sweep -= full;
                sweep -= full * (-turns - 1);
            }
            const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * r / kSampleStep)));
            for (int k = 1; on && k <= n; ++k) {
                const double t = a0 + sweep * k / n;
                cut.points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
            }
            at = to;
        }
    }
    return cut;
}

// What is wrong with the cut against the loops, one line per fault; "" when nothing is.
std::string CutFaults(const std::vector<Loop>& loops, const Cut& cut) {
    std::ostringstream faults;
    if (cut.pierces != static_cast<int>(loops.size()))
        faults << cut.pierces << " contours cut for " << loops.size() << " loops drawn\n";
    // Nothing is cut away from the drawing.
    for (const Pt& p : cut.points) {
        double nearest = 1e300;
        for (const Loop& loop : loops) nearest = std::min(nearest, DistanceToLoop(p, loop));
        if (nearest > kLeadReach) {
            faults << "a cut at (" << p.x << "," << p.y << ") is " << nearest << " from every drawn loop\n";
            break;
        }
    }
    std::size_t lastHoleCut = 0, firstOutlineCut = cut.points.size();
    for (std::size_t n = 0; n < loops.size(); ++n) {
        const Loop& loop = loops[n];
        int around = 0;
        for (std::size_t m = 0; m < loops.size(); ++m) around += m != n && Inside(loop.front(), loops[m]) ? 1 : 0;
        const bool hole = around % 2 == 1;
        // Cut all round: every point of the loop has the compensated cut beside it.
        std::vector<std::size_t> near;
        for (std::size_t k = 0; k < cut.points.size(); ++k)
            if (DistanceToLoop(cut.points[k], loop) <= kOnTheLoop) near.push_back(k);
        int missed = 0;
        Pt firstMiss;
        double farthest = 0.0;
        for (const Pt& s : Resampled(loop)) {
            double nearest = 1e300;
            for (std::size_t k : near) nearest = std::min(nearest, Distance(cut.points[k], s));
            if (nearest <= kOnTheLoop) continue;
            if (missed++ == 0) firstMiss = s;
            farthest = std::max(farthest, nearest);
        }
        if (missed > 0)
            faults << (hole ? "hole " : "outline ") << n + 1 << " is not cut at (" << firstMiss.x << ","
                   << firstMiss.y << ") and " << missed - 1 << " more points, up to " << farthest << " off\n";
        // The kerf on the side of the scrap: inside a hole, outside an outline.
        int wrongSide = 0, sided = 0;
        for (std::size_t k : near) {
            if (DistanceToLoop(cut.points[k], loop) < kKerf / 4) continue;
            ++sided;
            if (Inside(cut.points[k], loop) != hole) ++wrongSide;
        }
        if (sided > 0 && wrongSide * 10 > sided)
            faults << (hole ? "hole " : "outline ") << n + 1 << ": " << wrongSide << " of " << sided
                   << " cut points on the part's side\n";
        if (near.empty()) continue;
        if (hole) lastHoleCut = std::max(lastHoleCut, near.back());
        else firstOutlineCut = std::min(firstOutlineCut, near.front());
    }
    if (lastHoleCut > firstOutlineCut) faults << "a hole is cut after its outline\n";
    return faults.str();
}

std::string Registry(const std::string& language) {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
           "\"LangMenu\"=\"" +
           language + "\"\r\n\"Postprocessor\"=\"FANUC.MXT\"\r\n";
}

struct Prepared {
    RunResult run;
    std::string program, canonical;
    int interpreterStatus = -1;
};

// Prepares `drawing` as a shop does and reads its program with the interpreter.
Prepared PrepareAndRead(const ScratchFolder& folder, const fs::path& drawing, bool ellipses,
                        const std::string& language = "EN") {
    Prepared p;
    writeBytes(folder / "registry.reg", Registry(language));
    writeBytes(folder / "run.scr", std::string(ellipses ? "Convert_Ellipse_to_Polyline\nALL\n\n" : "") +
                                       "NCCreateContour\nNCSliceAuto\nNCCreate\ndlg ok\noptional msgbox Yes\n"
                                       "dlg set 249 P\ndlg press OK\n");
    p.run = cadhost({drawing.string(), "--load", "laser", "--install", (kSource / "data").string(), "--registry",
                     (folder / "registry.reg").string(), "--script", (folder / "run.scr").string(), "--save",
                     (folder / "saved.dxf").string()},
                    folder);
    const fs::path program = fs::path(drawing).replace_extension(".nc");
    if (!fs::exists(program)) return p;
    p.program = readBytes(program);
    const std::string canonical = (folder / "canonical.txt").string();
    const RunResult read = e2e::interpretProgram(kInterpreter.string(), program, kToolTable, folder);
    p.interpreterStatus = read.status;
    p.canonical = readBytes(canonical) + read.out + read.err;
    return p;
}

bool Ready() { return fs::exists(kInterpreter) && fs::exists(kPython); }

// Makes the drawing of `variant`, prepares it and compares the program with its loops. A fatal failure ends this
// variant only.
void ExpectCutAsDrawn(const std::string& variant, bool ellipses, const char* note) {
    ScratchFolder folder;
    const fs::path drawing = folder / "part.dxf";
    const RunResult made = e2e::runCommand(e2e::quoted(kPython.string()) + " " + e2e::quoted(kHelper.string()) +
                                               " make " + variant + " " + e2e::quoted(drawing.string()),
                                           folder);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<Loop> loops = ReferenceLoops(drawing, folder);
    ASSERT_GE(loops.size(), 2u);

    const Prepared p = PrepareAndRead(folder, drawing, ellipses);
    ASSERT_EQ(p.run.status, 0) << p.run.err << p.run.out;
    EXPECT_FALSE(has(p.run.out, "could not be exploded")) << p.run.out;
    EXPECT_FALSE(has(p.run.out, "invalid contours")) << p.run.out;
    EXPECT_TRUE(has(p.run.out, "Unclose = 0")) << p.run.out;
    ASSERT_TRUE(has(p.run.out, "is successfully created")) << p.run.out;
    if (note) {
        EXPECT_EQ(e2e::count(p.run.out, note), 1u) << p.run.out;
    }
    ASSERT_EQ(p.interpreterStatus, 0) << p.canonical << p.program;
    EXPECT_EQ(CutFaults(loops, CutOf(p.canonical)), "") << p.program << p.run.out;
}

TEST(DrawnGeometry, EveryLoopOfModelSpaceIsCutWhereItIsDrawn) {
    if (!Ready()) GTEST_SKIP() << "rs274 (linuxcnc-uspace) or python3-ezdxf is not installed; scripts/setup installs them";
    struct Case {
        const char* variant;
        bool ellipses = false;     // converted first, as the module cuts no ellipse
        const char* note = nullptr;  // a line the transcript holds once
    };
    const Case cases[] = {
        {"mirrored-arcs"},
        {"mirrored-circle"},
        {"mirrored-lwpolyline"},
        {"mirrored-polyline"},
        {"mirrored-ellipses", true},
        // Before, the conversion drew a tilted ellipse as if seen along its own normal: a hole 10 x 8 where one of
        // 10 x 6.4 is seen from above.
        {"tilted-ellipses", true, "Converted ellipses - 5"},
        {"block-nested"},
        {"block-negative-scale"},
        {"block-extrusion"},
        {"block-z-scale"},
        // Before, the hatch kept both slots from being exploded, and they were not cut.
        {"block-hatch", false, "objects of blocks that are not cut are left out as the blocks are exploded: 2"},
        {"layout"},
        {"exporter-points"},
        {"degenerate-spline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        ExpectCutAsDrawn(c.variant, c.ellipses, c.note);
    }
}

// The manual conversions change how curves are stored, never what is seen of them from above, which is what is
// cut: model space before and after each, as ezdxf reads the saved drawings (references taken apart, extrusions
// applied by ezdxf), lies within 0.01 of itself, whatever the curves' normals (plan, seen from below, float noise
// off the z axis, tilted). Before, Convert_Ellipse_to_Polyline drew a tilted ellipse as if seen along its own
// normal (4.3 off), and Convert_Spline_to_Polyline flattened a spline whose points leave the plane of the normal
// it was written with along that normal (7.7 off).
TEST(DrawnGeometry, ManualConversionsKeepWhatIsSeenFromAbove) {
    if (!Ready()) GTEST_SKIP() << "python3-ezdxf is not installed; scripts/setup installs it";
    ScratchFolder folder;
    const std::string helper = e2e::quoted(kPython.string()) + " " + e2e::quoted(kHelper.string());
    const fs::path drawing = folder / "curves.dxf";
    ASSERT_EQ(e2e::runCommand(helper + " make tilted-curves " + e2e::quoted(drawing.string()), folder).status, 0);
    writeBytes(folder / "registry.reg", Registry("EN"));
    const struct {
        const char* what;
        const char* script;
        std::vector<const char*> notes;  // lines the transcript holds once each
    } cases[] = {
        {"ellipses, splines as arcs, smoothing",
         "Convert_Ellipse_to_Polyline\nALL\n\nConvert_Spline_to_Polyline\nALL\n\n1\n99\n"
         "SmoothingPolyline\nALL\n\n0.0001\n",
         {"Converted ellipses - 19", "Converted Splines - 16",
          "Converted polylines - 33,"}},
        // Exploded, the tilted polylines become tilted arcs.
        {"splines as lines, all exploded", "Convert_Spline_to_Polyline\nALL\n\n0\n99\nEXPLODE\nALL\n\n",
         {"Converted Splines - 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path saved = folder / "saved.dxf";
        writeBytes(folder / "run.scr", c.script);
        const RunResult run = cadhost({drawing.string(), "--load", "laser", "--install", (kSource / "data").string(),
                                       "--registry", (folder / "registry.reg").string(), "--script",
                                       (folder / "run.scr").string(), "--save", saved.string()},
                                      folder);
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        for (const char* note : c.notes) EXPECT_EQ(e2e::count(run.out, note), 1u) << note << "\n" << run.out;
        const RunResult apart = e2e::runCommand(
            helper + " apart " + e2e::quoted(drawing.string()) + " " + e2e::quoted(saved.string()), folder);
        ASSERT_EQ(apart.status, 0) << apart.err;
        std::istringstream words(apart.out);
        std::string word;
        double distance = INFINITY;
        words >> word >> distance;
        ASSERT_EQ(word, "APART") << apart.out;
        EXPECT_LT(distance, 0.01) << apart.out;
    }
}

// Objects without length are removed and counted once, in the module's language: four one-point polylines on the
// holes' starts and one on the outline's, a line from a point to itself, an upright line (nothing in plan) and an
// old-style polyline of two equal points.
TEST(DrawnGeometry, ObjectsWithoutLengthAreCountedOnceInANote) {
    if (!Ready()) GTEST_SKIP() << "rs274 (linuxcnc-uspace) or python3-ezdxf is not installed; scripts/setup installs them";
    const struct {
        const char* language;
        const char* note;
    } cases[] = {
        {"EN", "take no part in the contours and are removed: 8"},
        {"RU", "не входят в контуры и удалены: 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ScratchFolder folder;
        const fs::path drawing = folder / "panel.dxf";
        ASSERT_EQ(e2e::runCommand(e2e::quoted(kPython.string()) + " " + e2e::quoted(kHelper.string()) +
                                      " make exporter-points " + e2e::quoted(drawing.string()),
                                  folder)
                      .status,
                  0);
        const Prepared p = PrepareAndRead(folder, drawing, false, c.language);
        ASSERT_EQ(p.run.status, 0) << p.run.err << p.run.out;
        EXPECT_EQ(e2e::count(p.run.out, c.note), 1u) << p.run.out;
    }
}

// Whether segments ab and cd cross or touch.
bool SegmentsMeet(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
    const auto cross = [](const Pt& o, const Pt& p, const Pt& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// A part drawing prepared before contours were turned face up keeps its outline and hole polylines stored upside
// down (extrusion -z, object x negated), where they are seen from above. The nesting loader read their vertices as
// plan coordinates: the L was nested as its mirror image, and its real outline, drawn on the sheet, crossed the
// next part (two of three placed, overlapping). Now the three L-shaped parts lie on the stock without crossing, as
// ezdxf reads the sheet.
TEST(DrawnGeometry, APartStoredUpsideDownIsNestedWhereItIsDrawn) {
    if (!Ready()) GTEST_SKIP() << "python3-ezdxf is not installed; scripts/setup installs it";
    ScratchFolder folder;
    const std::string helper = e2e::quoted(kPython.string()) + " " + e2e::quoted(kHelper.string());
    const fs::path part = folder / "part.dxf";
    ASSERT_EQ(e2e::runCommand(helper + " make mirrored-part " + e2e::quoted(part.string()), folder).status, 0);
    writeBytes(folder / "registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\"
                                        "Kestrion\\20.0]\r\n\"LangMenu\"=\"EN\"\r\n\"Unit\"=\"mm\"\r\n");
    writeBytes(folder / "contours.scr", "NCCreateContour\n");
    const RunResult prepared = cadhost({part.string(), "--load", "laser", "--install", (kSource / "data").string(),
                                        "--registry", (folder / "registry.reg").string(), "--script",
                                        (folder / "contours.scr").string(), "--save", part.string()},
                                       folder);
    ASSERT_EQ(prepared.status, 0) << prepared.err << prepared.out;
    ASSERT_EQ(e2e::runCommand(helper + " turn " + e2e::quoted(part.string()) + " " + e2e::quoted(part.string()), folder)
                  .status,
              0);

    writeBytes(folder / "job.nst",
               "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n\r\n"
               "1\r\n0\r\nStosk_250x150\r\nStosk_250x150\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n"
               "1\r\n2\r\npart.dwg\r\n3\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
               "\r\n\r\n0\r\n");
    writeBytes(folder / "nest.scr", "OpenFileNesting\ndlg press Load\nfile " + (folder / "job.nst").string() +
                                        "\ndlg press OK\nStartNestingAdv\ndlg ok\n");
    const RunResult nested = cadhost({"--load", "nesting,laser", "--install", (kSource / "data").string(),
                                      "--registry", (folder / "registry.reg").string(), "--script",
                                      (folder / "nest.scr").string(), "--save", (folder / "sheet.dxf").string()},
                                     folder);
    ASSERT_EQ(nested.status, 0) << nested.err << nested.out;
    EXPECT_TRUE(has(nested.out, "Parts=3/3")) << nested.out;

    const RunResult read = e2e::runCommand(helper + " sheet " + e2e::quoted((folder / "sheet.dxf").string()), folder);
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::vector<std::pair<Pt, Pt>>> parts;
    std::istringstream in(read.out);
    bool stock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PART ", 0) == 0) {
            stock = has(line, "Stosk");
            if (!stock) parts.emplace_back();
            continue;
        }
        std::istringstream words(line);
        Pt a, b;
        if (!stock && !parts.empty() && (words >> a.x >> a.y >> b.x >> b.y)) parts.back().push_back({a, b});
    }
    ASSERT_EQ(parts.size(), 3u) << read.out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (const auto& [a, b] : parts[i]) {
            EXPECT_TRUE(a.x >= 0 && a.x <= 250 && a.y >= 0 && a.y <= 150) << "part " << i + 1 << " leaves the stock";
        }
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            int crossings = 0;
            for (const auto& [a, b] : parts[i])
                for (const auto& [c, d] : parts[j]) crossings += SegmentsMeet(a, b, c, d) ? 1 : 0;
            EXPECT_EQ(crossings, 0) << "parts " << i + 1 << " and " << j + 1 << " cross";
        }
    }
}

}  // namespace drawn_geometry_test
