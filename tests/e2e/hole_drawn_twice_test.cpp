// A plate whose hole is drawn twice, one circle over the other (as an import or a double click leaves them): the
// copy is removed when contours are made and the hole is cut; and a program written while contours have no path
// says so where it says the program is created. Before, both circles were left without a path and the program
// cut the outline alone, reported "successfully created".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"
#include "tests/e2e/nc_arc_reader.h"
#include "tests/e2e/session.h"

namespace hole_drawn_twice_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::ge::Point2d;
using host::ge::Point3d;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;


// A 60 x 40 plate with a hole of radius 8 about (20, 20) drawn twice and one of radius 5 about (45, 20) once.
void writePlate(const fs::path& path) {
    e2e::Drawing()
        .outline({{0, 0}, {60, 0}, {60, 40}, {0, 40}})
        .circle(Point3d(20, 20), 8.0)
        .circle(Point3d(20, 20), 8.0)
        .circle(Point3d(45, 20), 5.0)
        .write(path);
}

TEST(HoleDrawnTwice, TheCopyIsRemovedAndAProgramWithoutAContourSaysSo) {
    struct Case {
        const char* what;
        const char* language;
        int autoDelCopy;
        int holesCut;          // whole-circle blocks in the program
        const char* created;   // the line that reports the program
    };
    const Case cases[] = {
        {"copies removed", "EN", 1, 2, "plate.nc is successfully created"},
        {"copies kept: the doubled hole gets no path", "EN", 0, 1,
         "plate.nc is successfully created, but contours left without a cutting path are not in it: 2"},
        {"copies kept, in Russian", "RU", 0, 1,
         "plate.nc успешно создан, но контуров без траектории резки в нём нет: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writePlate(folder / "plate.dxf");
        const fs::path registry = e2e::writeLanguageRegistry(
            folder, c.language, "\"AutoDelCopy\"=\"" + std::to_string(c.autoDelCopy) + "\"\r\n");
        const RunResult r =
            e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                  "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " + (folder / "plate.nc").string() +
                                      "\ndlg set 249 P\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        EXPECT_TRUE(has(r.out, c.created)) << r.out;
        EXPECT_EQ(has(r.out, "Contours left without a cutting path") || has(r.out, "Контуров без траектории"),
                  c.autoDelCopy == 0)
            << r.out;
        // The removal is told with the count, so a user knows the drawing changed.
        EXPECT_EQ(has(r.out, "Circles and arcs drawn twice over each other: 1 removed"), c.autoDelCopy != 0) << r.out;
        if (c.autoDelCopy != 0) {
            EXPECT_FALSE(has(r.out, "successfully created, but")) << r.out;
        }
        int arcs = 0, whole = 0;
        EXPECT_EQ(nc_arc_reader::arcFaults(readBytes(folder / "plate.nc"), 0.001, 0.01, &arcs, &whole), "");
        EXPECT_EQ(whole, c.holesCut) << readBytes(folder / "plate.nc");
    }
}

// What is drawn over the hole of radius 8 about (20, 20) besides its circle.
enum class Over { HalfArc, TwoHalfArcs, TwoBulgePolyline, DShape };

// The plate of writePlate with the hole drawn once as a circle and again as `over`.
void writeCoveredPlate(const fs::path& path, Over over) {
    e2e::Drawing plate;
    plate.outline({{0, 0}, {60, 0}, {60, 40}, {0, 40}}).circle(Point3d(20, 20), 8.0).circle(Point3d(45, 20), 5.0);
    constexpr double pi = 3.14159265358979323846;
    switch (over) {
        case Over::HalfArc:
            plate.add(std::make_unique<host::db::Arc>(Point3d(20, 20), 8.0, 0.0, pi));
            break;
        case Over::TwoHalfArcs:
            plate.add(std::make_unique<host::db::Arc>(Point3d(20, 20), 8.0, 0.0, pi));
            plate.add(std::make_unique<host::db::Arc>(Point3d(20, 20), 8.0, pi, 2 * pi));
            break;
        case Over::TwoBulgePolyline: {
            auto round = std::make_unique<host::db::LwPolyline>();
            round->addVertexAt(0, Point2d(28, 20), 1.0);
            round->addVertexAt(1, Point2d(12, 20), 1.0);
            round->setClosed(true);
            plate.add(std::move(round));
            break;
        }
        case Over::DShape:  // a part of its own whose round side runs along the hole's: it stays
            plate.add(std::make_unique<host::db::Arc>(Point3d(20, 20), 8.0, pi / 2, 3 * pi / 2));
            plate.add(std::make_unique<host::db::Line>(Point3d(20, 12), Point3d(20, 28)));
            break;
    }
    plate.write(path);
}

// A hole drawn as a circle with arcs over it: the arcs that meet nothing but arcs on the circle are removed and
// the hole is cut once, as a hole. Before, a circle over a closed polyline of two arcs was made two contours, one
// taken for a part inside the other, and cut twice (the second time entering on the wrong side); a circle with two
// half arcs over it was not cut at all.
TEST(HoleDrawnTwice, ArcsDrawnOverACircleAreRemovedAndTheHoleIsCutOnce) {
    struct Case {
        const char* what;
        Over over;
        int removed;         // 0: no removal line
        double turnedAbout;  // degrees the arc blocks about (20, 20) of radius 8 turn through
        const char* created;
    };
    const Case cases[] = {
        {"half arc", Over::HalfArc, 1, 360, "plate.nc is successfully created\n"},
        {"two half arcs", Over::TwoHalfArcs, 2, 360, "plate.nc is successfully created\n"},
        {"closed polyline of two arcs", Over::TwoBulgePolyline, 2, 360, "plate.nc is successfully created\n"},
        // Its arc meets a line: it is no copy and stays, and the program says which contours it leaves out.
        {"a part whose side runs along the hole", Over::DShape, 0, 0,
         "plate.nc is successfully created, but contours left without a cutting path are not in it: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writeCoveredPlate(folder / "plate.dxf", c.over);
        const fs::path registry = e2e::writeLanguageRegistry(folder, "EN", "\"WarnUnclose\"=\"0\"\r\n");
        const RunResult r =
            e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                  "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " + (folder / "plate.nc").string() +
                                      "\ndlg set 249 P\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        EXPECT_TRUE(has(r.out, c.created)) << r.out;
        EXPECT_EQ(has(r.out, "Circles and arcs drawn twice over each other: " + std::to_string(c.removed) + " removed"),
                  c.removed != 0)
            << r.out;
        EXPECT_FALSE(has(r.out, "Unclose = 1")) << r.out;
        const std::string program = readBytes(folder / "plate.nc");
        EXPECT_EQ(nc_arc_reader::arcFaults(program, 0.001, 0.01), "") << program;
        double turned = 0.0;
        for (const nc_arc_reader::ArcBlock& a : nc_arc_reader::arcBlocks(program)) {
            if (std::hypot(a.centreX - 20, a.centreY - 20) > 0.002) continue;
            if (std::fabs(std::hypot(a.startX - a.centreX, a.startY - a.centreY) - 8) > 0.002) continue;
            turned += a.sweepDegrees();
        }
        EXPECT_NEAR(turned, c.turnedAbout, 0.01) << program;
    }
}

// One hole drawn more than once, each copy as a writer or a user leaves it: how it is drawn and where.
enum class Drawn {
    Circle,          // a CIRCLE
    Polygon64,       // a closed polyline of 64 lines with its vertices on the circle
    Polygon64Half,   // the same turned by half a step: its sides' middles lie 0.0096 inside a circle of radius 8
    TwoBulges,       // a closed polyline of two half arcs
    FourArcs,        // four ARC entities of a quarter each
    HalfArc,         // one ARC of half the circle: a piece of it drawn again
    RationalSpline,  // a closed rational SPLINE that is the circle exactly, converted to arcs
    FitSpline,       // a closed SPLINE through 16 points of the circle, converted to lines
    Square,          // a square hole whose side is twice the radius
};

struct Copy {
    Drawn drawn;
    double radius;
    const char* layer = "0";
    double shiftX = 0.0;  // of the centre
};

// What the program must cut about the centre: an arc of `radius` (as drawn) whose compensated path lies `offset`
// away from it: -kerf/2 for a hole, +kerf/2 for a part inside a hole, 0 for a hole cut without lead-in.
struct Cut {
    double radius;
    double offset;
};

constexpr double kKerf = 0.2;
const Point3d kCentre(60, 40, 0);

void appendCopy(host::db::BlockTableRecord& space, const host::db::Database& db, const Copy& c) {
    constexpr double pi = std::numbers::pi;
    const Point3d centre(kCentre.x + c.shiftX, kCentre.y, 0);
    const double r = c.radius;
    std::vector<std::unique_ptr<host::db::Entity>> made;
    const auto polygon = [&](int sides, double phase) {
        auto p = std::make_unique<host::db::LwPolyline>();
        for (int k = 0; k < sides; ++k) {
            const double a = 2 * pi * (k + phase) / sides;
            p->addVertexAt(static_cast<unsigned>(k), Point2d(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
        }
        p->setClosed(true);
        made.push_back(std::move(p));
    };
    switch (c.drawn) {
        case Drawn::Circle: made.push_back(std::make_unique<host::db::Circle>(centre, r)); break;
        case Drawn::Polygon64: polygon(64, 0.0); break;
        case Drawn::Polygon64Half: polygon(64, 0.5); break;
        case Drawn::TwoBulges: {
            auto p = std::make_unique<host::db::LwPolyline>();
            p->addVertexAt(0, Point2d(centre.x + r, centre.y), 1.0);
            p->addVertexAt(1, Point2d(centre.x - r, centre.y), 1.0);
            p->setClosed(true);
            made.push_back(std::move(p));
            break;
        }
        case Drawn::FourArcs:
            for (int k = 0; k < 4; ++k)
                made.push_back(std::make_unique<host::db::Arc>(centre, r, k * pi / 2, (k + 1) * pi / 2));
            break;
        case Drawn::HalfArc: made.push_back(std::make_unique<host::db::Arc>(centre, r, 0.3, 0.3 + pi)); break;
        case Drawn::RationalSpline: {
            // The nine-point quadratic NURBS circle.
            auto s = std::make_unique<host::db::Spline>();
            const double w = std::sqrt(0.5);
            const double xs[] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, ys[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
            std::vector<Point3d> ctrl;
            std::vector<double> weights;
            for (int k = 0; k < 9; ++k) {
                ctrl.emplace_back(centre.x + r * xs[k], centre.y + r * ys[k], 0);
                weights.push_back(k % 2 == 0 ? 1.0 : w);
            }
            EXPECT_EQ(s->setNurbsData(2, 1 + 8, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, ctrl, weights),
                      host::db::Status::Ok);
            made.push_back(std::move(s));
            break;
        }
        case Drawn::FitSpline: {
            auto s = std::make_unique<host::db::Spline>();
            std::vector<Point3d> fit;
            for (int k = 0; k <= 16; ++k)
                fit.emplace_back(centre.x + r * std::cos(2 * pi * k / 16), centre.y + r * std::sin(2 * pi * k / 16), 0);
            EXPECT_EQ(s->setFitData(fit), host::db::Status::Ok);
            EXPECT_EQ(s->setFlags(1 + 8), host::db::Status::Ok);
            made.push_back(std::move(s));
            break;
        }
        case Drawn::Square: {
            auto p = std::make_unique<host::db::LwPolyline>();
            const Point2d corners[] = {{centre.x - r, centre.y - r}, {centre.x + r, centre.y - r},
                                       {centre.x + r, centre.y + r}, {centre.x - r, centre.y + r}};
            unsigned i = 0;
            for (const Point2d& corner : corners) p->addVertexAt(i++, corner);
            p->setClosed(true);
            made.push_back(std::move(p));
            break;
        }
    }
    for (auto& e : made) {
        e->setLayer(db.recordId(host::db::TableKind::Layer, c.layer));
        space.appendEntity(std::move(e));
    }
}

// A 120 x 80 plate with the copies of one hole about (60, 40).
void writeCopies(const fs::path& path, const std::vector<Copy>& copies) {
    host::db::Database db;
    {
        host::db::ObjectPtr<host::db::SymbolTable> layers(db.tableId(host::db::TableKind::Layer),
                                                          host::db::OpenMode::Write);
        ASSERT_TRUE(layers);
        for (const char* name : {"NoLeadIn", "CutT2Line", "EngraveLine"})
            ASSERT_EQ(layers->add(std::make_unique<host::db::LayerTableRecord>(name)), host::db::Status::Ok);
    }
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db.modelSpaceId(), host::db::OpenMode::Write);
        auto outline = std::make_unique<host::db::LwPolyline>();
        const Point2d corners[] = {{0, 0}, {120, 0}, {120, 80}, {0, 80}};
        unsigned i = 0;
        for (const Point2d& c : corners) outline->addVertexAt(i++, c, 0.0);
        outline->setClosed(true);
        space->appendEntity(std::move(outline));
        for (const Copy& c : copies) appendCopy(*space, db, c);
    }
    std::string error;
    ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
}

// The arcs LinuxCNC's interpreter makes of a program, with its tool compensation applied: centre, radius and the
// angle turned. Each canonical move starts where the one before it ended.
struct CanonicalArc {
    double centreX, centreY, radius, sweepDegrees;
};

std::vector<CanonicalArc> canonicalArcs(const std::string& canonical) {
    std::vector<CanonicalArc> arcs;
    std::istringstream in(canonical);
    double x = 0, y = 0;
    for (std::string line; std::getline(in, line);) {
        for (const char* call : {"STRAIGHT_TRAVERSE(", "STRAIGHT_FEED(", "ARC_FEED("}) {
            const std::size_t at = line.find(call);
            if (at == std::string::npos) continue;
            std::vector<double> args;
            const char* p = line.c_str() + at + std::string(call).size();
            for (int k = 0; k < 5; ++k) {
                char* end = nullptr;
                args.push_back(std::strtod(p, &end));
                p = *end == ',' ? end + 1 : end;
            }
            if (std::string(call) == "ARC_FEED(") {
                const double cx = args[2], cy = args[3];
                const double a = std::atan2(y - cy, x - cx), b = std::atan2(args[1] - cy, args[0] - cx);
                double sweep = args[4] > 0 ? b - a : a - b;
                while (sweep <= 1e-9) sweep += 2 * std::numbers::pi;
                arcs.push_back({cx, cy, std::hypot(x - cx, y - cy), sweep * 180 / std::numbers::pi});
            }
            x = args[0];
            y = args[1];
        }
    }
    return arcs;
}

// A hole drawn twice or three times, by every kind of piece a drawing holds and on one or two layers, is one hole
// cut once, as LinuxCNC reads the program with the kerf as its tool's diameter: compensated inside the hole, or
// without a lead-in when a copy lies on "NoLeadIn". Holes that differ by more than the tolerance (a ring, a hole a
// fiftieth larger) stay two. Before, a circle r5 over one r5.0005 was cut twice on the line, a converted spline over
// a circle twice, a half arc over a circle again as an open contour, and a circle over a polygon of 64 sides, or on
// "0" and again on "NoLeadIn" or "CutT2Line", not at all ("contours left without a cutting path").
TEST(HoleDrawnTwice, CopiesWithinTheToleranceAreOneHoleCutOnce) {
    const double half = kKerf / 2;
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        std::vector<Cut> cuts;  // every arc about the centre
        int pierces;            // with the plate's outline
        int roundRemoved;       // -1: arcs lying on the circle are told one by one
        int otherRemoved = 0;
        const char* toolComment = nullptr;  // a line the program must hold
        bool interpreted = true;            // whether the program goes to the interpreter
    };
    const Case cases[] = {
        {"two equal circles", {{Drawn::Circle, 5}, {Drawn::Circle, 5}}, {{5, -half}}, 2, 1},
        {"circles r5 and r5.0005", {{Drawn::Circle, 5}, {Drawn::Circle, 5.0005}}, {{5, -half}}, 2, 1},
        {"circles a hundredth apart less a micron", {{Drawn::Circle, 5}, {Drawn::Circle, 5.009}}, {{5, -half}}, 2, 1},
        {"circles with centres 3 microns apart", {{Drawn::Circle, 5}, {Drawn::Circle, 5, "0", 0.003}},
         {{5, -half}}, 2, 1},
        {"a circle over a polygon of 64 sides", {{Drawn::Polygon64, 8}, {Drawn::Circle, 8}}, {{8, -half}}, 2, 1},
        {"a polygon of 64 sides turned half a step", {{Drawn::Circle, 8}, {Drawn::Polygon64Half, 8}}, {{8, -half}},
         2, 1},
        {"a polyline of two half arcs a little off", {{Drawn::Circle, 8}, {Drawn::TwoBulges, 8, "0", 0.004}},
         {{8, -half}}, 2, 1},
        {"four arcs two microns larger", {{Drawn::Circle, 8}, {Drawn::FourArcs, 8.002}}, {{8, -half}}, 2, 1},
        {"a half arc two microns larger", {{Drawn::Circle, 8}, {Drawn::HalfArc, 8.002}}, {{8, -half}}, 2, 1},
        {"a converted rational spline over a circle", {{Drawn::RationalSpline, 8}, {Drawn::Circle, 8}},
         {{8, -half}}, 2, -1},
        {"a spline through 16 points converted to lines", {{Drawn::Circle, 8}, {Drawn::FitSpline, 8}},
         {{8, -half}}, 2, 1},
        {"on \"0\" and on \"NoLeadIn\"", {{Drawn::Circle, 6}, {Drawn::Circle, 6, "NoLeadIn"}}, {{6, 0}}, 2, 1},
        {"on \"NoLeadIn\" first and on \"0\"", {{Drawn::Circle, 6, "NoLeadIn"}, {Drawn::Circle, 6.0005}}, {{6, 0}},
         2, 1},
        {"on \"0\" and on \"CutT2Line\"", {{Drawn::Circle, 6}, {Drawn::Circle, 6, "CutT2Line"}}, {{6, -half}}, 2, 1,
         0, "(TOOL 2)"},
        {"a polygon on \"CutT2Line\" over a circle on \"0\"",
         {{Drawn::Circle, 6}, {Drawn::Polygon64, 6, "CutT2Line"}}, {}, 2, 1, 0, "(TOOL 2)"},
        {"three copies", {{Drawn::Polygon64, 6}, {Drawn::Circle, 6.0005, "NoLeadIn"}, {Drawn::Circle, 6}},
         {{6.0005, 0}}, 2, 2},
        {"a square hole drawn twice 4 microns apart", {{Drawn::Square, 5}, {Drawn::Square, 5, "0", 0.004}}, {}, 2,
         0, 1},
        // Not copies: a ring (a part in a hole), and circles a fiftieth apart.
        {"a ring r5 in r5.5", {{Drawn::Circle, 5}, {Drawn::Circle, 5.5}}, {{5.5, -half}, {5, half}}, 3, 0},
        // (The part's lead-in cannot enter compensation in the gap: the program is not for the interpreter.)
        {"circles r5 and r5.02", {{Drawn::Circle, 5}, {Drawn::Circle, 5.02}}, {}, 3, 0, 0, nullptr, false},
    };
    const fs::path interpreter = "/usr/bin/rs274";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writeCopies(folder / "plate.dxf", c.copies);
        const fs::path registry =
            e2e::writeLanguageRegistry(folder, "EN", "\"WarnUnclose\"=\"0\"\r\n\"Unit\"=\"0\"\r\n");
        const RunResult r =
            e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                  "Convert_Spline_to_Polyline\nALL\n\n" +
                                      std::string(c.copies[0].drawn == Drawn::RationalSpline ? "1" : "0") +
                                      "\n10\nNCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                      (folder / "plate.nc").string() + "\ndlg set 249 P\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
        // A program the interpreter would refuse is written, and NCCreate says its check found faults.
        EXPECT_TRUE(has(r.out, c.interpreted ? "plate.nc is successfully created\n"
                                             : "is written, but the check of the program found faults"))
            << r.out;
        EXPECT_EQ(has(r.out, "Circles and arcs drawn twice over each other: " +
                                 (c.roundRemoved < 0 ? std::string() : std::to_string(c.roundRemoved) + " removed")),
                  c.roundRemoved != 0)
            << r.out;
        EXPECT_EQ(has(r.out, "Contours drawn twice over each other: " + std::to_string(c.otherRemoved) + " removed"),
                  c.otherRemoved != 0)
            << r.out;
        const std::string program = readBytes(folder / "plate.nc");
        EXPECT_EQ(e2e::count(program, "M03"), static_cast<std::size_t>(c.pierces)) << program;
        if (c.toolComment != nullptr) {
            EXPECT_TRUE(has(program, c.toolComment)) << program;
        }
        if (!fs::exists(interpreter) || !c.interpreted) continue;
        const RunResult run = e2e::interpretProgram(interpreter.string(), folder / "plate.nc",
                                                    "T1 P1 D0.007874\nT2 P2 D0.007874\n", folder);
        ASSERT_EQ(run.status, 0) << run.out << run.err << program;
        // Every arc about the hole's centre is one of the expected cuts, and each of those turns once round.
        std::vector<double> turned(c.cuts.size(), 0.0);
        for (const CanonicalArc& a : canonicalArcs(readBytes(folder / "canonical.txt"))) {
            if (std::hypot(a.centreX - kCentre.x, a.centreY - kCentre.y) > 0.01) continue;
            bool known = false;
            for (std::size_t k = 0; k < c.cuts.size(); ++k) {
                if (std::fabs(a.radius - (c.cuts[k].radius + c.cuts[k].offset)) > 0.002) continue;
                turned[k] += a.sweepDegrees;
                known = true;
            }
            EXPECT_TRUE(known) << "an arc of radius " << a.radius << " about the centre\n" << program;
        }
        for (std::size_t k = 0; k < c.cuts.size(); ++k) {
            // Once round: an outside corner of the compensated entry turns about the corner, not the centre.
            EXPECT_GT(turned[k], 340.0) << "radius " << c.cuts[k].radius << "\n" << program;
            EXPECT_LT(turned[k], 365.0) << "radius " << c.cuts[k].radius << "\n" << program;
        }
    }
}

// A hole with an engraving drawn on it: a lead-in left with no length (every lead would end on the engraving)
// must not switch compensation on in the hole's arc block. Before, the program entered compensation on the arc
// and LinuxCNC refused it.
TEST(HoleDrawnTwice, AHoleWithAnEngravingOverItEntersNoCompensationOnAnArc) {
    ScratchFolder folder;
    {
        host::db::Database db;
        {
            host::db::ObjectPtr<host::db::SymbolTable> layers(db.tableId(host::db::TableKind::Layer),
                                                              host::db::OpenMode::Write);
            ASSERT_TRUE(layers);
            ASSERT_EQ(layers->add(std::make_unique<host::db::LayerTableRecord>("EngraveLine")),
                      host::db::Status::Ok);
        }
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db.modelSpaceId(), host::db::OpenMode::Write);
        auto outline = std::make_unique<host::db::LwPolyline>();
        const Point2d corners[] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
        unsigned i = 0;
        for (const Point2d& c : corners) outline->addVertexAt(i++, c, 0.0);
        outline->setClosed(true);
        space->appendEntity(std::move(outline));
        auto engraving = std::make_unique<host::db::Circle>(Point3d(25, 30), 8.0);
        engraving->setLayer(db.recordId(host::db::TableKind::Layer, "EngraveLine"));
        space->appendEntity(std::move(engraving));
        space->appendEntity(std::make_unique<host::db::Circle>(Point3d(25, 30), 8.0));
        std::string error;
        ASSERT_TRUE(host::dxf::writeDxfFile(db, folder / "plate.dxf", &error)) << error;
    }
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    const RunResult r = e2e::runLaserWithData(folder / "plate.dxf", folder, registry,
                                              "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " +
                                                  (folder / "plate.nc").string() + "\ndlg set 249 P\ndlg press OK\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    ASSERT_TRUE(fs::exists(folder / "plate.nc")) << r.out;
    const std::string program = readBytes(folder / "plate.nc");
    int arcs = 0, whole = 0;
    EXPECT_EQ(nc_arc_reader::arcFaults(program, 0.001, 0.01, &arcs, &whole), "") << program;
    EXPECT_EQ(whole, 2) << program;  // the engraving and the hole
    for (const nc_arc_reader::ArcBlock& a : nc_arc_reader::arcBlocks(program)) {
        EXPECT_EQ(a.text.find("G41"), std::string::npos) << program;
        EXPECT_EQ(a.text.find("G42"), std::string::npos) << program;
    }
    const fs::path interpreter = "/usr/bin/rs274";
    if (!fs::exists(interpreter)) return;
    const RunResult run = e2e::interpretProgram(interpreter.string(), folder / "plate.nc", "T1 P1 D0.007874\n", folder);
    EXPECT_EQ(run.status, 0) << run.out << run.err << program;
}

// A contour drawn as a circle and again as a polygon through points of it, whose sides lie 0.08 inside the circle
// (more than the copy tolerance, less than half the kerf): of 8 to 64 sides, either drawn first, as a plate's hole
// and as a round part's outline, in a drawing in millimetres and in one in inches. Each is one contour, the
// circle, cut once with the tool on its side as LinuxCNC reads the program: inside the hole, outside the part.
// Before, both were kept, and the one was taken for a part inside the other: cut with the tool outside, the hole
// came out a kerf too large.
TEST(HoleDrawnTwice, ACircleAndAPolygonThroughItsPointsAreOneContourCutOnItsSide) {
    constexpr double pi = std::numbers::pi;
    constexpr double sagMm = 0.08;
    struct Case {
        int sides;
        bool polygonFirst, hole;
        double radiusMm;
        Point2d centreMm;
    };
    std::vector<Case> cases;
    double y = 0.0;
    for (const int sides : {8, 16, 32, 64}) {
        const double r = sagMm / (1.0 - std::cos(pi / sides));
        double x = 0.0;
        for (const bool hole : {true, false})
            for (const bool polygonFirst : {false, true}) {
                cases.push_back({sides, polygonFirst, hole, r, {x + 2 * r + 10, y + 2 * r + 10}});
                x += 4 * r + 30;
            }
        y += 4 * r + 30;
    }
    for (const double unit : {1.0, 25.4}) {
        SCOPED_TRACE(unit == 1.0 ? "millimetres" : "inches");
        ScratchFolder folder;
        {
            host::db::Database db;
            if (unit != 1.0) db.header().insUnits = 1;
            host::db::ObjectPtr<host::db::BlockTableRecord> space(db.modelSpaceId(), host::db::OpenMode::Write);
            for (const Case& c : cases) {
                const double r = c.radiusMm / unit;
                const Point2d centre(c.centreMm.x / unit, c.centreMm.y / unit);
                if (c.hole) {
                    const double half = (2 * c.radiusMm + 10) / unit;
                    auto plate = std::make_unique<host::db::LwPolyline>();
                    const Point2d corners[] = {{centre.x - half, centre.y - half}, {centre.x + half, centre.y - half},
                                               {centre.x + half, centre.y + half}, {centre.x - half, centre.y + half}};
                    unsigned i = 0;
                    for (const Point2d& corner : corners) plate->addVertexAt(i++, corner);
                    plate->setClosed(true);
                    space->appendEntity(std::move(plate));
                }
                auto polygon = std::make_unique<host::db::LwPolyline>();
                for (int k = 0; k < c.sides; ++k) {
                    const double a = 2 * pi * k / c.sides;
                    polygon->addVertexAt(static_cast<unsigned>(k),
                                         Point2d(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
                }
                polygon->setClosed(true);
                auto circle = std::make_unique<host::db::Circle>(Point3d(centre.x, centre.y, 0), r);
                if (c.polygonFirst) space->appendEntity(std::move(polygon));
                space->appendEntity(std::move(circle));
                if (!c.polygonFirst) space->appendEntity(std::move(polygon));
            }
            std::string error;
            ASSERT_TRUE(host::dxf::writeDxfFile(db, folder / "plates.dxf", &error)) << error;
        }
        const fs::path registry = e2e::writeLanguageRegistry(folder, "EN", "\"Unit\"=\"mm\"\r\n");
        const RunResult r =
            e2e::runLaserWithData(folder / "plates.dxf", folder, registry,
                                  "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " + (folder / "plates.nc").string() +
                                      "\ndlg set 249 P\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        ASSERT_TRUE(fs::exists(folder / "plates.nc")) << r.out;
        EXPECT_TRUE(has(r.out, "plates.nc is successfully created\n")) << r.out;
        EXPECT_TRUE(has(r.out, "Contours drawn twice a little apart (touching, within half the kerf): 16 removed"))
            << r.out;
        const std::string program = readBytes(folder / "plates.nc");
        EXPECT_EQ(e2e::count(program, "M03"), 24u) << program;  // eight plates, their holes, eight round parts
        const fs::path interpreter = "/usr/bin/rs274";
        if (!fs::exists(interpreter)) continue;
        const RunResult run =
            e2e::interpretProgram(interpreter.string(), folder / "plates.nc", "T1 P1 D0.007874\n", folder);
        ASSERT_EQ(run.status, 0) << run.out << run.err << program;
        const std::vector<CanonicalArc> arcs = canonicalArcs(readBytes(folder / "canonical.txt"));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.sides << " sides, " << (c.hole ? "hole" : "outline") << ", "
                                            << (c.polygonFirst ? "polygon" : "circle") << " drawn first");
            // The tool's centre runs half the kerf inside a hole and outside a part, once round.
            const double cut = c.radiusMm + (c.hole ? -kKerf / 2 : kKerf / 2);
            double turned = 0.0;
            for (const CanonicalArc& a : arcs) {
                if (std::hypot(a.centreX - c.centreMm.x, a.centreY - c.centreMm.y) > 0.01) continue;
                EXPECT_NEAR(a.radius, cut, 0.002) << program;
                turned += a.sweepDegrees;
            }
            EXPECT_GT(turned, 340.0) << program;
            EXPECT_LT(turned, 365.0) << program;
        }
    }
}

}  // namespace hole_drawn_twice_test
