// A hole whose outline bends back beside the natural lead-in (a tongue of the part reaching into it): the lead's
// line misses the outline, but runs closer to it than half the kerf, so the kerf of the lead would cut the tongue.
// Such a lead is blocked like one that crosses the outline, and turned or moved. Checked as the machine reads the
// program: LinuxCNC's rs274 with the kerf as the tool's diameter, the tool's centre on each lead-in kept half a kerf
// off every drawn line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace lead_beside_contour_test {

namespace fs = std::filesystem;
using e2e::RunResult;
using host::ge::Point2d;
using host::ge::Point3d;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;

const fs::path kInterpreter = "/usr/bin/rs274";
constexpr double kKerf = 0.2;
constexpr const char* kToolTable = "T1 P1 D0.007874 ;kerf 0.2 mm\n";

using Loop = std::vector<Point2d>;

double SegmentDistance(const Point2d& p, const Point2d& a, const Point2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The least distance between segments ab and cd (zero when they cross).
double SegmentsDistance(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d) {
    const auto orient = [](const Point2d& o, const Point2d& p, const Point2d& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    if (orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0) return 0.0;
    return std::min({SegmentDistance(a, c, d), SegmentDistance(b, c, d), SegmentDistance(c, a, b),
                     SegmentDistance(d, a, b)});
}

void WriteDrawing(const fs::path& path, const std::vector<Loop>& loops) {
    host::db::Database db;
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db.modelSpaceId(), host::db::OpenMode::Write);
        for (const Loop& loop : loops) {
            auto polyline = std::make_unique<host::db::LwPolyline>();
            unsigned i = 0;
            for (const Point2d& p : loop) polyline->addVertexAt(i++, p, 0.0);
            polyline->setClosed(true);
            space->appendEntity(std::move(polyline));
        }
    }
    std::string error;
    ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
}

// The lead-ins of the interpreter's canonical moves: from where the tool goes on (the last rapid's end) to the end
// of the first feed move after it.
std::vector<std::pair<Point2d, Point2d>> LeadIns(const std::string& canonical) {
    std::vector<std::pair<Point2d, Point2d>> leads;
    std::istringstream in(canonical);
    Point2d at{0, 0};
    bool on = false, first = false;
    const auto endOf = [](const std::string& line, std::size_t from) {
        const char* p = line.c_str() + from;
        char* end = nullptr;
        const double x = std::strtod(p, &end);
        return Point2d(x, std::strtod(end + 1, nullptr));
    };
    for (std::string line; std::getline(in, line);) {
        if (line.find("START_SPINDLE_CLOCKWISE") != std::string::npos) on = first = true;
        if (line.find("STOP_SPINDLE_TURNING") != std::string::npos) on = false;
        for (const char* call : {"STRAIGHT_TRAVERSE(", "STRAIGHT_FEED(", "ARC_FEED("}) {
            const std::size_t found = line.find(call);
            if (found == std::string::npos) continue;
            const Point2d end = endOf(line, found + std::string(call).size());
            if (on && first && std::string(call) == "STRAIGHT_FEED(") {
                leads.push_back({at, end});
                first = false;
            }
            at = end;
        }
    }
    return leads;
}

TEST(LeadBesideContour, NoLeadInsKerfReachesADrawnLine) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed";
    // A 100 x 60 plate; a square hole with a tongue of the part reaching into it from the side, its tip `gap` off
    // the line where the lead-in runs, on either side of it.
    // The square hole (40, 20)-(60, 20)-(60, 40)-(40, 40) is entered at its corner (40, 20) along a line that
    // leaves it at about 58.5 degrees (towards (43.135, 25.116)). A tongue of the part reaches into the hole from
    // its left side or from its bottom, its tip `gap` off that line (a negative gap: across it), `along` of the
    // way from the corner.
    const Loop outline = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    const Point2d corner{40, 20};
    const double ux = 3.135 / 6.0, uy = 5.116 / 6.0;
    const auto tip = [&](double along, double gap) {  // gap > 0: on the left of the line going out
        return Point2d(corner.x + 6.0 * along * ux - gap * uy, corner.y + 6.0 * along * uy + gap * ux);
    };
    const auto fromLeft = [&](double along, double gap) {
        return Loop{{40, 20}, {60, 20}, {60, 40}, {40, 40}, {40, 24.5}, tip(along, gap), {40, 23.5}};
    };
    const auto fromBottom = [&](double along, double gap) {
        return Loop{{40, 20}, {43.5, 20}, tip(along, -gap), {44.5, 20}, {60, 20}, {60, 40}, {40, 40}};
    };
    struct Case {
        const char* what;
        Loop hole;
    };
    const Case cases[] = {
        {"square hole", {{40, 20}, {60, 20}, {60, 40}, {40, 40}}},
        {"tongue from the side, 0.05 off the line", fromLeft(0.6, 0.05)},
        {"tongue from the side, 0.09 off the line", fromLeft(0.6, 0.09)},
        {"tongue from the side, its tip near the lead's outer end", fromLeft(0.95, 0.03)},
        {"tongue from the side, across the line", fromLeft(0.6, -0.3)},
        {"tongue from the bottom, 0.05 off the line", fromBottom(0.7, 0.05)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        WriteDrawing(folder / "plate.dxf", {outline, c.hole});
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        const RunResult r =
            e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                  "setBaseLine\nALL\n\nNCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                      (folder / "plate.nc").string() + "\ndlg set 249 P\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        const std::string canonical = (folder / "canonical.txt").string();
        const RunResult run = e2e::interpretProgram(kInterpreter.string(), folder / "plate.nc", kToolTable, folder);
        const std::string moves = readBytes(canonical);
        const std::string program = readBytes(folder / "plate.nc");
        ASSERT_EQ(run.status, 0) << run.out << run.err << program;
        const auto leads = LeadIns(moves);
        ASSERT_EQ(leads.size(), 2u) << moves;
        for (const auto& [from, to] : leads) {
            for (const Loop* loop : {&outline, &c.hole}) {
                for (std::size_t i = 0; i < loop->size(); ++i) {
                    const Point2d& a = (*loop)[i];
                    const Point2d& b = (*loop)[(i + 1) % loop->size()];
                    EXPECT_GE(SegmentsDistance(from, to, a, b), kKerf / 2 - 0.02)
                        << "lead-in (" << from.x << "," << from.y << ")-(" << to.x << "," << to.y
                        << ") beside (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")\n" << program;
                }
            }
        }
    }
}

}  // namespace lead_beside_contour_test
