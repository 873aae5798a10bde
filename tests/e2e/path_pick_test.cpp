// Picks of a processed contour at every point of its cut, for every command that asks for one: NCDelPick, NCOrder,
// NCChangeCutDirection, NCReplace, NCInsert and NCPlay1, on a plate with round holes, a slot of two half arcs and a
// square hole. The points are the quadrant points of the circles (where the path's arcs, drawn about the contour's
// centre with a radius some 1e-15 off, leave the box of the circle), the ends and middles of the slot's arcs, the
// corners of the polylines, and each path's lead-in. Before, a pick at the top or bottom of some holes, or at the
// left of another, was asked again without a word and the next answer of the script taken for it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "host/sys/text_case.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace path_pick_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::ge::Point2d;
using host::ge::Point3d;
using host::sys::testing::ScratchFolder;

const std::string kCut = "NCCreateContour\nNCSliceAuto\n";

// The contours of the plate, by a letter: circles A, B, C; the slot S; the square hole R; the plate P.
struct Round {
    char name;
    Point3d centre;
    double radius;
};
const Round kRounds[] = {{'A', {30, 50, 0}, 10}, {'B', {170, 50, 0}, 10}, {'C', {231.85, 50.55, 0}, 8.123}};

void writePlate(const fs::path& path) {
    host::db::Database db;
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db.modelSpaceId(), host::db::OpenMode::Write);
        const auto polyline = [&](std::vector<std::pair<Point2d, double>> vertices) {
            auto p = std::make_unique<host::db::LwPolyline>();
            unsigned i = 0;
            for (const auto& [at, bulge] : vertices) p->addVertexAt(i++, at, bulge);
            p->setClosed(true);
            space->appendEntity(std::move(p));
        };
        polyline({{{0, 0}, 0}, {{300, 0}, 0}, {{300, 100}, 0}, {{0, 100}, 0}});
        for (const Round& r : kRounds) space->appendEntity(std::make_unique<host::db::Circle>(r.centre, r.radius));
        polyline({{{80, 40}, 0}, {{100, 40}, 1}, {{100, 60}, 0}, {{80, 60}, 1}});  // the slot
        polyline({{{120, 35}, 0}, {{140, 35}, 0}, {{140, 65}, 0}, {{120, 65}, 0}});
    }
    std::string error;
    ASSERT_TRUE(host::dxf::writeDxfFile(db, path, &error)) << error;
}

bool onSegment(const Point3d& p, const Point3d& a, const Point3d& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double along = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
    return std::fabs(cross) / length < 1e-3 && along >= -1e-3 && along <= length * length + 1e-3;
}

bool onBox(const Point3d& p, double x0, double y0, double x1, double y1) {
    return onSegment(p, {x0, y0, 0}, {x1, y0, 0}) || onSegment(p, {x1, y0, 0}, {x1, y1, 0}) ||
           onSegment(p, {x1, y1, 0}, {x0, y1, 0}) || onSegment(p, {x0, y1, 0}, {x0, y0, 0});
}

// The contour a point of the drawing lies on: its letter, or '?'.
char contourAt(const Point3d& p) {
    for (const Round& r : kRounds)
        if (std::fabs(std::hypot(p.x - r.centre.x, p.y - r.centre.y) - r.radius) < 1e-3) return r.name;
    for (const Point3d& c : {Point3d(80, 50, 0), Point3d(100, 50, 0)})
        if (std::fabs(std::hypot(p.x - c.x, p.y - c.y) - 10) < 1e-3 && (c.x < 90 ? p.x <= 80 : p.x >= 100)) return 'S';
    if (onSegment(p, {80, 40, 0}, {100, 40, 0}) || onSegment(p, {80, 60, 0}, {100, 60, 0})) return 'S';
    if (onBox(p, 120, 35, 140, 65)) return 'R';
    if (onBox(p, 0, 0, 300, 100)) return 'P';
    return '?';
}

// One path group of the saved drawing: the contour it cuts (where its lead-in ends), its lead-in and description.
struct Group {
    char contour = '?';
    Point3d leadInStart, leadInEnd;
    std::string description;
};

// The contour path groups DOROZ_1, DOROZ_2, ... in order (the move home left out).
std::vector<Group> savedGroups(const fs::path& file) {
    std::vector<Group> out;
    host::dxf::ReadResult read = host::dxf::readDxfFile(file);
    EXPECT_TRUE(read) << read.error;
    if (!read) return out;
    const host::db::Database& db = *read.database;
    const auto* dictionary = dynamic_cast<const host::db::Dictionary*>(db.peek(db.groupDictionaryId()));
    if (dictionary == nullptr) return out;
    for (int n = 1;; ++n) {
        const host::db::ObjectId id = dictionary->getAt("DOROZ_" + std::to_string(n));
        if (id.isNull()) break;
        const auto* group = dynamic_cast<const host::db::Group*>(db.peek(id));
        if (has(group->description(), "Rapid_Home")) continue;
        Group g;
        g.description = group->description();
        for (host::db::ObjectId m : group->allEntityIds()) {
            const auto* line = dynamic_cast<const host::db::Line*>(db.peek(m));
            if (line == nullptr || !host::sys::equalsNoCase(line->linetype(), "CONTINUOUS")) continue;
            g.leadInStart = line->start();
            g.leadInEnd = line->end();
            g.contour = contourAt(line->end());
            break;
        }
        out.push_back(g);
    }
    return out;
}

std::string order(const std::vector<Group>& groups) {
    std::string s;
    for (const Group& g : groups) s += g.contour;
    return s;
}

std::string text(const Point3d& p) {
    std::ostringstream out;
    out.precision(10);
    out << p.x << "," << p.y;
    return out.str();
}

// A pick point and the contour whose path it must take.
struct Pick {
    std::string what;
    Point3d at;
    char contour;
};

// Every pick point: quadrant points, arc ends and middles, corners, and each path's lead-in (its start and middle).
std::vector<Pick> picks(const std::vector<Group>& cut) {
    std::vector<Pick> out;
    for (const Round& r : kRounds) {
        const char* names[] = {"right", "top", "left", "bottom"};
        for (int k = 0; k < 4; ++k) {
            const double a = k * 3.14159265358979323846 / 2;
            out.push_back({std::string(1, r.name) + " " + names[k],
                           {r.centre.x + r.radius * std::cos(a), r.centre.y + r.radius * std::sin(a), 0}, r.name});
        }
    }
    for (const auto& [what, x, y] : std::vector<std::tuple<const char*, double, double>>{
             {"slot arc end", 100, 40}, {"slot arc end", 100, 60}, {"slot arc end", 80, 60}, {"slot arc end", 80, 40},
             {"slot arc middle", 110, 50}, {"slot arc middle", 70, 50}, {"slot side", 90, 60}})
        out.push_back({what, {x, y, 0}, 'S'});
    out.push_back({"square corner", {120, 35, 0}, 'R'});
    out.push_back({"square corner", {140, 65, 0}, 'R'});
    out.push_back({"square side", {130, 35, 0}, 'R'});
    out.push_back({"plate side", {150, 0, 0}, 'P'});
    out.push_back({"plate corner", {300, 100, 0}, 'P'});
    for (const Group& g : cut) {
        out.push_back({std::string("lead-in start of ") + g.contour, g.leadInStart, g.contour});
        out.push_back({std::string("lead-in middle of ") + g.contour,
                       {(g.leadInStart.x + g.leadInEnd.x) / 2, (g.leadInStart.y + g.leadInEnd.y) / 2, 0}, g.contour});
    }
    return out;
}

// The plate, its automatic path, and the groups of that path.
class PathPick : public ::testing::Test {
protected:
    void SetUp() override {
        writePlate(folder / "plate.dxf");
        const RunResult r = e2e::runLaserScript(folder / "plate.dxf", folder, kCut, folder / "cut.dxf");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        cut = savedGroups(folder / "cut.dxf");
        ASSERT_EQ(cut.size(), 6u) << r.out;
        for (const Group& g : cut) ASSERT_NE(g.contour, '?') << g.description;
    }

    // Runs `script` after the automatic path for every pick point (the script's "@" is the point) and hands the
    // run and the groups saved to `check`. One cadhost run takes every pick in turn: the automatic path, then for
    // each pick the script, a SAVEAS of its own and an UNDO of the script's `steps` undo steps, which puts the path
    // back as the automatic path left it (the last SAVEAS checks that). Each check sees the part of the transcript
    // from the previous pick's SAVEAS to its own (the first, from the start).
    void forEveryPick(const std::string& script,
                      const std::function<void(const Pick&, const RunResult&, const std::vector<Group>&)>& check,
                      char leftOut = 0, int steps = 1) {
        std::vector<Pick> taken;
        std::string answers = kCut;
        const std::string run = "run" + std::to_string(++runs) + "_";  // a test may take the picks more than once
        const auto saved = [&](const std::string& name) { return folder / (run + name + ".dxf"); };
        for (const Pick& pick : picks(cut)) {
            if (pick.contour == leftOut) continue;
            std::string one = script;
            for (std::size_t at = one.find('@'); at != std::string::npos; at = one.find('@'))
                one.replace(at, 1, text(pick.at));
            answers += one + "SAVEAS\n" + saved(std::to_string(taken.size())).string() + "\nUNDO\n" +
                       std::to_string(steps) + "\n";
            taken.push_back(pick);
        }
        answers += "SAVEAS\n" + saved("undone").string() + "\n";
        const RunResult r = e2e::runLaserScript(folder / "plate.dxf", folder, answers, saved("out"));
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        std::size_t from = 0;
        for (std::size_t k = 0; k < taken.size(); ++k) {
            const Pick& pick = taken[k];
            SCOPED_TRACE(pick.what + " at " + text(pick.at));
            const std::size_t to = r.out.find("Command: SAVEAS", from);
            ASSERT_NE(to, std::string::npos) << r.out;
            RunResult part = r;
            part.out = r.out.substr(from, to - from);
            from = to + 1;
            EXPECT_FALSE(has(part.out, "select an other contour")) << part.out;
            check(pick, part, savedGroups(saved(std::to_string(k))));
        }
        EXPECT_EQ(order(savedGroups(saved("undone"))), order(cut)) << r.out;
    }

    std::string without(char contour) const {
        std::string s = order(cut);
        s.erase(s.find(contour), 1);
        return s;
    }

    ScratchFolder folder;
    std::vector<Group> cut;
    int runs = 0;
};

TEST_F(PathPick, DelPickRemovesThePathOfThePickedContour) {
    forEveryPick("NCDelPick\n@\n\n", [&](const Pick& pick, const RunResult& r, const std::vector<Group>& saved) {
        EXPECT_EQ(order(saved), without(pick.contour)) << r.out;
    });
}

TEST_F(PathPick, OrderPutsThePickedContourFirst) {
    forEveryPick("NCOrder\n\n@\n\n", [&](const Pick& pick, const RunResult& r, const std::vector<Group>& saved) {
        EXPECT_EQ(order(saved), pick.contour + without(pick.contour)) << r.out;
        // The plate put before the holes inside it is told, once.
        EXPECT_EQ(e2e::count(r.out, "is now cut before contour"), pick.contour == 'P' ? 1u : 0u) << r.out;
    });
}

TEST_F(PathPick, ChangeCutDirectionReversesThePickedPath) {
    forEveryPick("NCChangeCutDirection\n@\n\n", [&](const Pick& pick, const RunResult& r,
                                                    const std::vector<Group>& saved) {
        ASSERT_EQ(order(saved), order(cut)) << r.out;
        for (std::size_t k = 0; k < cut.size(); ++k) {
            const bool left = has(saved[k].description, "Offset=NL"), wasLeft = has(cut[k].description, "Offset=NL");
            EXPECT_EQ(left != wasLeft, cut[k].contour == pick.contour) << cut[k].contour << " " << saved[k].description;
        }
    });
}

TEST_F(PathPick, ReplaceAsksForTheContourToCutInstead) {
    // Enter at the contour to cut instead puts the picked path back; Enter then ends.
    forEveryPick("NCReplace\n@\n\n\n", [&](const Pick&, const RunResult& r, const std::vector<Group>& saved) {
        EXPECT_EQ(e2e::count(r.out, "Select the processed contour which it is required to replace"), 2u) << r.out;
        EXPECT_EQ(e2e::count(r.out, "Select Contour"), 1u) << r.out;
        EXPECT_EQ(order(saved), order(cut)) << r.out;
    });
}

TEST_F(PathPick, InsertCutsTheNextContourAfterThePickedOne) {
    // The path of another contour is removed and cut again, by a pick on it, right after the picked one.
    for (const char other : {'P', 'A'}) {
        SCOPED_TRACE(std::string("inserted: ") + other);
        const std::string removeAt = other == 'P' ? "150,100" : "40,50";
        forEveryPick("NCDelPick\n" + removeAt + "\n\nNCInsert\n@\n" + removeAt + "\n\n",
                     [&](const Pick& pick, const RunResult& r, const std::vector<Group>& saved) {
                         std::string expected = order(cut);
                         expected.erase(expected.find(other), 1);
                         expected.insert(expected.find(pick.contour) + 1, 1, other);
                         EXPECT_EQ(order(saved), expected) << r.out;
                     },
                     other,  // its path is gone: nothing to insert after
                     2);
    }
}

TEST_F(PathPick, Play1PlaysThePickedPath) {
    forEveryPick("NCPlay1\n@\nMODEMACRO\n\n", [&](const Pick&, const RunResult& r, const std::vector<Group>& saved) {
        EXPECT_EQ(e2e::count(r.out, "Choose a processed contour"), 1u) << r.out;
        EXPECT_TRUE(has(r.out, "Command: MODEMACRO")) << r.out;
        EXPECT_EQ(order(saved), order(cut));
    });
}

// What the prompt says of a pick that finds no path: a contour left without one, an object that is no contour, and
// empty space (the middle of a hole).
TEST_F(PathPick, APickWithoutAPathSaysWhyAndAsksAgain) {
    const RunResult r = e2e::runLaserScript(folder / "plate.dxf", folder,
                                            kCut + "NCDelPick\n170,60\n\nRECTANG\n250,80\n260,90\n"
                                                   "NCChangeCutDirection\n170,60\n260,85\n170,50\n40,50\n\n",
                                            folder / "out.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(e2e::count(r.out, "The picked contour has no cutting path, select an other contour"), 1u) << r.out;
    EXPECT_EQ(e2e::count(r.out, "The picked object is neither a contour nor a cutting path, select an other contour"),
              1u)
        << r.out;
    EXPECT_EQ(e2e::count(r.out, "Nothing was picked at this point, select a processed contour"), 1u) << r.out;
    EXPECT_EQ(e2e::count(r.out, "Select the processed contour whose cut direction is to be reversed"), 5u) << r.out;
}

}  // namespace path_pick_test
