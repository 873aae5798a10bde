// The nested sheet is what gets cut, so what the module says must agree with it after every step a user takes:
// manual placing over other parts and off the stock, UNDO and REDO of runs and of edits, paging, copies of parts
// beyond the job. Each session saves the drawing and shows NestInfo after every step, and the sheet invariant
// (sheet_invariant.h) is checked at each of those checkpoints; each test adds what its own story needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/number_text.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"
#include "tests/e2e/sheet_invariant.h"

namespace nesting_sheet_truth_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::count;
using e2e::has;
using e2e::RunResult;
using host::sys::formatC;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

struct JobPart {
    std::string block;
    int quantity;
};

// A job of rectangles as the job dialog writes it (part gap 4, edge offset 10), without rotation rules.
std::string RectangleJob(const std::string& stock, int sheets, const std::vector<JobPart>& parts) {
    std::vector<std::string> lines{"Kestrion Nesting TQ450", "", "St37", "1.0037", "7.85e-06", "3", "", "", "10",
                                   "4", "4", "", "", "1", "0", stock, stock, std::to_string(sheets), "0", "1", "", "",
                                   "", "", "", std::to_string(parts.size())};
    for (const JobPart& p : parts) {
        for (const std::string& field : {std::string("0"), p.block, p.block, std::to_string(p.quantity),
                                         std::string("0"), std::string("0"), std::string("0"), std::string("0"),
                                         std::string("0"), std::string("1"), std::string("0"), std::string(),
                                         std::string(), std::string()})
            lines.push_back(field);
    }
    for (const char* footer : {"", "", "0"}) lines.push_back(footer);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

struct Placed {
    std::string block;
    double x = 0.0, y = 0.0, rotation = 0.0;
};

std::vector<Placed> ReadInserts(const fs::path& saved) {
    std::vector<Placed> out;
    host::dxf::ReadResult read = host::dxf::readDxfFile(saved);
    if (!read) return out;
    const host::db::Database& db = *read.database;
    const auto* ms = dynamic_cast<const host::db::BlockTableRecord*>(db.peek(db.modelSpaceId()));
    for (host::db::ObjectId id : ms->entityIds()) {
        const auto* ref = dynamic_cast<const host::db::BlockReference*>(db.peek(id));
        if (ref == nullptr || ref->isErased()) continue;
        out.push_back({ref->blockName(), ref->position().x, ref->position().y, ref->rotation()});
    }
    return out;
}

std::vector<Placed> Of(const std::vector<Placed>& inserts, const std::string& block) {
    std::vector<Placed> out;
    for (const Placed& p : inserts)
        if (p.block == block) out.push_back(p);
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
        return std::round(a.x) != std::round(b.x) ? a.x < b.x : a.y < b.y;
    });
    return out;
}

std::string At(double x, double y) { return formatC("%.9f,%.9f", x, y); }

// A point on the middle of a plate's left edge (a plate of `width` stands on its centre), turned with it.
std::string LeftEdge(const Placed& p, double width) {
    return At(p.x - width / 2 * std::cos(p.rotation), p.y - width / 2 * std::sin(p.rotation));
}

class SheetTruth : public ::testing::Test {
protected:
    // Loads and nests the job, then runs each step followed by a checkpoint; checks the invariant at every
    // checkpoint (the first right after the run) and answers the transcript. `stock` is the shown sheet's stock.
    RunResult RunSteps(const std::string& job, const e2e::JobQuantities& parts, const std::string& stock,
                       const std::vector<std::string>& steps, const std::string& start = "StartNestingAdv\ndlg ok\n") {
        ++run;
        writeBytes(folder / "job.nst", job);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        writeBytes(registry, readBytes(registry) + "\"LastFileNesting\"=\"" + (folder / "job.nst").string() + "\"\r\n");
        std::string script = "OpenFileNesting\ndlg ok\n" + start + e2e::SheetCheckpoint(Checkpoint(0));
        for (std::size_t k = 0; k < steps.size(); ++k) script += steps[k] + e2e::SheetCheckpoint(Checkpoint(k + 1));
        writeBytes(folder / "run.scr", script);
        std::vector<std::string> args{"--load", modules, "--registry", registry.string(), "--script",
                                      (folder / "run.scr").string()};
        if (modules != NESTING_MODULE) {
            args.push_back("--install");
            args.push_back((fs::path(KESTRION_SOURCE_DIR) / "data").string());
        }
        const RunResult r = cadhost(args, folder);
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        for (std::size_t k = 0; k <= steps.size(); ++k) {
            SCOPED_TRACE("after step " + std::to_string(k) + (k > 0 ? ":\n" + steps[k - 1] : std::string()));
            const std::size_t saved = r.out.find("Saved " + Checkpoint(k).string());
            EXPECT_NE(saved, std::string::npos) << r.out;
            if (saved == std::string::npos) continue;
            const std::size_t report = r.out.find("(read-only)", saved);
            const std::string told = r.out.substr(0, report == std::string::npos ? r.out.size() : report + 11);
            EXPECT_EQ(e2e::SheetInvariantFaults(Checkpoint(k), told, parts, stock), std::vector<std::string>{})
                << told.substr(told.rfind("Command: ", saved));
        }
        return r;
    }
    // The drawing saved after step k of the last session.
    fs::path Checkpoint(std::size_t k) const {
        return folder / ("run" + std::to_string(run) + "_step" + std::to_string(k) + ".dxf");
    }
    int run = 0;
    // The modules the sessions load: the nesting module, or with the cutting-path module too.
    std::string modules = NESTING_MODULE;

    // Runs the steps again and then moves and erases every part left on the sheet: none is left, and NestInfo
    // says none is on the sheet.
    void ExpectEveryPartMovesAndErases(const std::string& job, const e2e::JobQuantities& parts,
                                       const std::string& stock, std::vector<std::string> steps,
                                       const std::string& start = "StartNestingAdv\ndlg ok\n") {
        RunSteps(job, parts, stock, steps, start);
        int unpicked = 0;
        const std::string erase =
            e2e::EraseAndMoveEveryPart(Checkpoint(steps.size()), parts, 5000.0, 0.0, unpicked);
        EXPECT_EQ(unpicked, 0);
        int drawn = 0;
        for (const Placed& p : ReadInserts(Checkpoint(steps.size()))) drawn += parts.count(p.block) ? 1 : 0;
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(count(erase, "ErasePart\n"), static_cast<std::size_t>(drawn));
        steps.push_back(erase);
        RunSteps(job, parts, stock, steps, start);
        int left = 0;
        for (const Placed& p : ReadInserts(Checkpoint(steps.size()))) left += parts.count(p.block) ? 1 : 0;
        EXPECT_EQ(left, 0);
    }

    ScratchFolder folder;
};

const std::string kPlate = "Part_100x50";
const std::string kStock = "Stosk_1000x500";

// Before: MovePart of a plate onto another, RotatePart90L over a neighbour, MovePart off the stock and an insert
// onto a placed plate all went unsaid, and the cut made the one plate a hole of the other; a pick on the sheet's
// edge moved the stock outline itself. Each placed part is now related to the others and to the stock after the
// command, and every overlap and every part off the stock is told by name and place; the stock is no part.
TEST_F(SheetTruth, ManualPlacingTellsEveryOverlapAndEveryPartOffTheStock) {
    const std::string job = RectangleJob(kStock, 1, {{kPlate, 10}});
    const e2e::JobQuantities parts{{kPlate, 10}};
    const RunResult nested = RunSteps(job, parts, kStock, {});
    const std::vector<Placed> plates = Of(ReadInserts(Checkpoint(0)), kPlate);
    ASSERT_EQ(plates.size(), 10u);
    // two columns of five: plates[0..4] on the left from the bottom, plates[5..9] on the right
    const Placed& a = plates[0];
    const Placed& b = plates[5];
    const Placed& c = plates[2];
    const Placed& d = plates[9];
    const std::vector<std::string> steps = {
        // onto its neighbour
        "MovePart\n" + LeftEdge(a, 100) + "\n" + At(b.x, b.y + 10) + "\n\n",
        // back where it was: nothing to tell
        "MovePart\n" + LeftEdge({kPlate, b.x, b.y + 10}, 100) + "\n" + At(a.x, a.y) + "\n\n",
        // a quarter turn over the plates above and below
        "RotatePart90L\n" + LeftEdge(c, 100) + "\n\n",
        // off the stock, after a pick on the stock's bottom edge that is asked again
        "MovePart\n500,0\n" + LeftEdge(d, 100) + "\n2000,2000\n\n",
        // undone and done again
        "UNDO\n\n", "REDO\n",
        // an exact insert onto a placed plate: the plate off the stock is erased and inserted again over plate b
        "ErasePart\n" + LeftEdge({kPlate, 2000, 2000}, 100) + "\n\nInsertPart\ndlg ok\n" + At(b.x + 20, b.y) + "\n" +
            At(b.x + 20, b.y + 100) + "\n" + At(b.x + 20, b.y + 5) + "\n",
        // the automatic move onto a plate finds a free place: nothing to tell of it
        "MovePartAuto\n" + LeftEdge(plates[4], 100) + "\n" + At(plates[3].x, plates[3].y) + "\n\n",
    };
    const RunResult r = RunSteps(job, parts, kStock, steps);
    const auto segment = [&](std::size_t k) {
        const std::size_t from = r.out.find("Saved " + Checkpoint(k).string());
        const std::size_t to = r.out.find("Saved " + Checkpoint(k + 1).string());
        return r.out.substr(from, to - from);
    };
    const std::string place = formatC("(%.2f, %.2f)", b.x, b.y + 10);
    EXPECT_TRUE(has(segment(0), "Part 'Part_100x50' at " + place + " overlaps part 'Part_100x50' at " +
                                    formatC("(%.2f, %.2f)", b.x, b.y)))
        << segment(0);
    // what checkpoint k's NestInfo told, and what step k + 1 told after its own command began
    const auto report = [&](std::size_t k) { return segment(k).substr(0, segment(k).find("(read-only)")); };
    const auto stepText = [&](std::size_t k, const std::string& command) {
        const std::string text = segment(k);
        return text.substr(std::min(text.size(), text.find("Command: " + command)));
    };
    // back where it was: nothing left to tell
    EXPECT_FALSE(has(report(2), "overlaps")) << segment(2);
    EXPECT_EQ(count(segment(2), "Part 'Part_100x50' at " + formatC("(%.2f, %.2f)", c.x, c.y) + " overlaps"), 2u)
        << segment(2);
    EXPECT_TRUE(has(segment(3), "Part 'Part_100x50' at (2000.00, 2000.00) leaves the stock 'Stosk_1000x500'"))
        << segment(3);
    EXPECT_TRUE(has(segment(6), "Part 'Part_100x50' at " + formatC("(%.2f, %.2f)", b.x + 20, b.y + 5) + " overlaps"))
        << segment(6);
    // the automatic move adds nothing to what the sheet already had (named again as the command begins)
    EXPECT_EQ(count(stepText(7, "MovePartAuto"), "overlaps"), count(report(7), "overlaps")) << segment(7);
    EXPECT_GT(count(report(7), "overlaps"), 0u) << segment(7);
    // the stock never moved
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        const std::vector<Placed> stocks = Of(ReadInserts(Checkpoint(k)), kStock);
        ASSERT_EQ(stocks.size(), 1u);
        EXPECT_EQ(stocks[0].x, 0.0);
        EXPECT_EQ(stocks[0].y, 0.0);
    }
}

// The other manual commands and parts of another size: the turns by every fixed angle, the dragged turn, the
// automatic turn and the move to a point, each on a job of two part types; every part left can be moved and
// erased.
TEST_F(SheetTruth, EveryManualCommandKeepsTheSheetTrueOnAJobOfTwoTypes) {
    const std::string job = RectangleJob(kStock, 1, {{kPlate, 6}, {"Part_80x40", 4}});
    const e2e::JobQuantities parts{{kPlate, 6}, {"Part_80x40", 4}};
    RunSteps(job, parts, kStock, {});
    const std::vector<Placed> inserts = ReadInserts(Checkpoint(0));
    const std::vector<Placed> big = Of(inserts, kPlate);
    const std::vector<Placed> small = Of(inserts, "Part_80x40");
    ASSERT_EQ(big.size(), 6u);
    ASSERT_EQ(small.size(), 4u);
    std::vector<std::string> steps;
    double angle = 0.0;
    for (const char* turn : {"RotatePart45L", "RotatePart30R", "RotatePart10L", "RotatePart5R", "RotatePart1L",
                             "RotatePart180", "RotatePart90R"}) {
        steps.push_back(std::string(turn) + "\n" + LeftEdge({kPlate, big[1].x, big[1].y, angle}, 100) + "\n\n");
        const std::string name = turn;
        const double degrees = name == "RotatePart45L" ? 45 : name == "RotatePart30R" ? -30 : name == "RotatePart10L"
                                   ? 10 : name == "RotatePart5R" ? -5 : name == "RotatePart1L" ? 1
                                   : name == "RotatePart180" ? 180 : -90;
        angle += degrees * std::acos(-1.0) / 180.0;
    }
    steps.push_back("RotatePart\n" + LeftEdge(small[0], 80) + "\n" + At(small[0].x, small[0].y + 50) + "\n" +
                    At(big[2].x, big[2].y) + "\n\n");
    steps.push_back("RotatePartAuto\n" + LeftEdge(small[1], 80) + "\n" + At(small[1].x, small[1].y + 50) + "\n" +
                    At(small[1].x, small[1].y) + "\n\n");
    steps.push_back("MovePartAutoInPoint\n" + LeftEdge(small[2], 80) + "\n\n");
    steps.push_back("UNDO\n3\n");
    steps.push_back("REDO\n");
    ExpectEveryPartMovesAndErases(job, parts, kStock, steps);
}

// A job of the three part drawings of the nesting fixtures (copied into `folder`) on up to four sheets of
// 300 x 200: four plates with holes, four flanges, ten L-shapes, of which no more than two fit a sheet.
std::string DrawingJob(const ScratchFolder& folder) {
    const fs::path drawings = fs::path(KESTRION_SOURCE_DIR) / "nesting" / "drawings" / "tests" / "fixtures";
    for (const char* name : {"flange", "lshape", "rect_holes"})
        fs::copy_file(drawings / (std::string(name) + ".dxf"), folder / (std::string(name) + ".dxf"),
                      fs::copy_options::overwrite_existing);
    return "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n\r\n"
           "1\r\n0\r\nStosk_300x200\r\nStosk_300x200\r\n4\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n3\r\n"
           "2\r\nrect_holes.dwg\r\n4\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
           "2\r\nflange.dwg\r\n4\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
           "2\r\nlshape.dwg\r\n10\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n\r\n\r\n0\r\n";
}
const e2e::JobQuantities kDrawingParts{{"rect_holes", 4}, {"flange", 4}, {"lshape", 10}};
const std::string kSmallStock = "Stosk_300x200";

// Before: StartNestingAdv, StartNestingRect and UNDO showed the first run's sheet (one plate, three flanges)
// while the job kept the second run's: NestInfo counted two flanges on it, and the second run's other sheets held
// two more, so cutting them all made five flanges for four ordered. The job now takes the result of the run
// whose sheet the drawing shows back, with what was done to it by hand, through UNDO, REDO and paging.
TEST_F(SheetTruth, AfterUndoOfASecondRunTheJobIsTheFirstRunsAgain) {
    const std::string job = DrawingJob(folder);
    RunSteps(job, kDrawingParts, kSmallStock, {});
    const std::vector<Placed> flanges = Of(ReadInserts(Checkpoint(0)), "flange");
    ASSERT_FALSE(flanges.empty());
    // a flange of the first run's first sheet erased by hand: picked on the right of its outer circle (r 40)
    const std::string erase = "ErasePart\n" + At(flanges[0].x + 40, flanges[0].y) + "\n\n";
    struct Session {
        std::vector<std::string> steps;
        std::vector<std::pair<std::size_t, std::size_t>> same;  // checkpoints whose reports are the same
    };
    const Session sessions[] = {
        {{"StartNestingRect\ndlg ok\n", "UNDO\n\n", "REDO\n", "UNDO\n\n", "NextListNesting\n", "NextListNesting\n",
          "PrevListNesting\n"},
         {{2, 0}, {3, 1}, {4, 0}}},
        {{erase, "StartNestingRect\ndlg ok\n", "NextListNesting\n", "UNDO\n2\n", "NextListNesting\n"}, {{4, 1}}},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.steps[0] + session.steps[1]);
        const RunResult r = RunSteps(job, kDrawingParts, kSmallStock, session.steps);
        const auto report = [&](std::size_t k) {
            const std::optional<e2e::NestReport> shown =
                e2e::LastNestReport(r.out.substr(0, r.out.find("Saved " + Checkpoint(k + 1).string())));
            return shown ? shown->text : std::string();
        };
        for (const auto& [k, earlier] : session.same) EXPECT_EQ(report(k), report(earlier)) << k;
    }
}

// Before: UNDO twice after a run took the job's load back with it, and the blocks of its types went: paging then
// said "The block 'Stosk_300x200' could not be inserted", drew sheets without stock and counted no part whose
// block was gone. The blocks are made again, from the rectangle's size or the part's drawing, and said so.
TEST_F(SheetTruth, PagingAfterTheJobsLoadWasUndoneMakesTheBlocksAgain) {
    const std::string job = DrawingJob(folder);
    const RunResult r = RunSteps(job, kDrawingParts, kSmallStock,
                                 // The sheet saved as a checkpoint and changed since (the UNDO) asks whether to
                                 // save the changes before another sheet takes its place: No.
                                 {"UNDO\n2\nNextListNesting\noptional No\n", "NextListNesting\noptional No\n",
                                  "UNDO\n3\nPrevListNesting\noptional No\n"});
    EXPECT_FALSE(has(r.out, "could not be inserted")) << r.out;
    EXPECT_EQ(count(r.out, "The block 'Stosk_300x200' was no longer in the drawing (undone): it is made again from "
                           "Stosk_300x200."),
              2u)
        << r.out;
    EXPECT_TRUE(has(r.out, "The block 'flange' was no longer in the drawing (undone): it is made again from " +
                               (folder / "flange.dxf").string()))
        << r.out;
}

// Before: a seventh plate added with -INSERT or COPYCLIP and PASTECLIP to a sheet of six ordered was counted
// nowhere (QueryPart and NestInfo said 6/6), ErasePart on it did nothing and said nothing, and the cut made seven.
// A copy beyond the job is counted on its sheet, told, and moved, turned and erased like any part.
TEST_F(SheetTruth, CopiesBeyondTheJobAreCountedToldAndErasable) {
    const std::string job = RectangleJob(kStock, 1, {{kPlate, 6}});
    const e2e::JobQuantities parts{{kPlate, 6}};
    const std::vector<std::string> steps = {
        "-INSERT\nPart_100x50\n700,300\n1\n1\n0\n",
        "QueryPart\n650,300\n\n",
        "COPYCLIP\n650,300\n\nPASTECLIP\n700,100\n",
        "ErasePart\n700,125\n\n",
        "RotatePart90L\n650,300\n\n",
        "MovePart\n" + At(700, 250) + "\n" + At(800, 400) + "\n\n",
        "UNDO\n\n",
        "REDO\n",
        "-INSERT\nPart_100x50\n700,100\n1\n1\n0\n",
    };
    const RunResult r = RunSteps(job, parts, kStock, steps);
    EXPECT_TRUE(has(r.out, "Part_100x50=7/6")) << r.out;
    EXPECT_TRUE(has(r.out, "Nesting Parts = 8/6\\n\\n2 more 'Part_100x50' than the job holds")) << r.out;
    EXPECT_EQ(ReadInserts(Checkpoint(4)).size(), 8u) << "the stock, six plates and the first copy";
    ExpectEveryPartMovesAndErases(job, parts, kStock, steps);
}

// Before: a sheet nested with a part drawing that was changed afterwards (the plate with holes redrawn as a
// flange under the same name), opened again after the job was nested anew, was followed as if nothing had
// changed: the job placed and counted flanges where the sheet draws plates. The first command on that sheet now
// names the part whose drawing differs, once; a sheet of unchanged drawings, or of a drawing only moved, tells
// nothing.
TEST_F(SheetTruth, ASheetWhosePartDrawingChangedSinceItWasNestedSaysWhichPart) {
    const fs::path fixtures = fs::path(KESTRION_SOURCE_DIR) / "nesting" / "drawings" / "tests" / "fixtures";
    const std::string job =
        "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n\r\n"
        "1\r\n0\r\nStosk_300x200\r\nStosk_300x200\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n2\r\n"
        "2\r\nplate.dwg\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
        "2\r\nlshape.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n\r\n\r\n0\r\n";
    fs::copy_file(fixtures / "lshape.dxf", folder / "lshape.dxf");
    fs::copy_file(fixtures / "rect_holes.dxf", folder / "plate.dxf");
    writeBytes(folder / "job.nst", job);
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    writeBytes(registry, readBytes(registry) + "\"LastFileNesting\"=\"" + (folder / "job.nst").string() + "\"\r\n");
    const auto run = [&](const std::string& script, const std::string& saved) {
        writeBytes(folder / "run.scr", script);
        std::vector<std::string> args{"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                                      (folder / "run.scr").string()};
        if (!saved.empty()) {
            args.push_back("--save");
            args.push_back((folder / saved).string());
        }
        return cadhost(args, folder);
    };
    const RunResult nested = run("OpenFileNesting\ndlg ok\nStartNestingAdv\ndlg ok\n", "sheet.dxf");
    ASSERT_EQ(nested.status, 0) << nested.err << nested.out;
    const std::string reopen = "OpenFileNesting\ndlg ok\nStartNestingAdv\ndlg ok\nOPEN\n" +
                               (folder / "sheet.dxf").string() + "\nNestInfo\ndlg ok\nNestInfo\ndlg ok\n";

    const RunResult same = run(reopen, "");
    ASSERT_EQ(same.status, 0) << same.err << same.out;
    EXPECT_FALSE(has(same.out, "differs from its drawing")) << same.out;

    // Before: the same plate moved as a whole in its drawing (the host's MOVE of everything, its contours made
    // again) was said to differ.
    writeBytes(folder / "move.scr", "MOVE\nALL\n\n0,0\n500,300\nNCCreateContour\n");
    const RunResult move = cadhost({(folder / "plate.dxf").string(), "--load", LASER_MODULE, "--install",
                                    (fs::path(KESTRION_SOURCE_DIR) / "data").string(), "--script",
                                    (folder / "move.scr").string(), "--save", (folder / "plate.dxf").string()},
                                   folder);
    ASSERT_EQ(move.status, 0) << move.err << move.out;
    const RunResult moved = run(reopen, "");
    ASSERT_EQ(moved.status, 0) << moved.err << moved.out;
    EXPECT_FALSE(has(moved.out, "differs from its drawing")) << moved.out;
    EXPECT_FALSE(has(moved.out, "overlaps")) << moved.out;

    fs::copy_file(fixtures / "flange.dxf", folder / "plate.dxf", fs::copy_options::overwrite_existing);
    const RunResult changed = run(reopen, "");
    ASSERT_EQ(changed.status, 0) << changed.err << changed.out;
    EXPECT_EQ(count(changed.out, "The part 'plate' on this sheet differs from its drawing " +
                                     (folder / "plate.dxf").string() + " as the job was loaded"),
              1u)
        << changed.out;
    EXPECT_FALSE(has(changed.out, "The part 'lshape'")) << changed.out;
}

// The part of a run's sheet whose block draws the largest circle, and that circle's radius.
double LargestCircleRadius(const fs::path& saved, const std::string& block) {
    double largest = 0.0;
    host::dxf::ReadResult read = host::dxf::readDxfFile(saved);
    if (!read) return largest;
    const host::db::Database& db = *read.database;
    const auto* record = dynamic_cast<const host::db::BlockTableRecord*>(
        db.peek(db.recordId(host::db::TableKind::Block, block)));
    if (record == nullptr) return largest;
    for (host::db::ObjectId id : record->entityIds())
        if (const auto* circle = dynamic_cast<const host::db::Circle*>(db.peek(id)))
            largest = std::max(largest, circle->radius());
    return largest;
}

// The text between the checkpoints k and k + 1 of a session's transcript: step k + 1 and its checkpoint.
std::string Between(const RunResult& r, const fs::path& from, const fs::path& to) {
    const std::size_t start = r.out.find("Saved " + from.string());
    const std::size_t end = r.out.find("Saved " + to.string());
    return start == std::string::npos ? std::string() : r.out.substr(start, end - start);
}

// Before: ErasePart of a flange, NextListNesting, UNDO of both and REDO said "2 steps redone" and showed the
// next sheet, but the job kept the flange it had taken back with the UNDO: paging back drew the erased flange
// again and NestInfo counted it. The drawing's result marker names the page it was drawn as, and UNDO and REDO
// across paging take the job back to the page the drawing shows.
TEST_F(SheetTruth, RedoAcrossPagingKeepsWhatWasDoneByHand) {
    const std::string job = DrawingJob(folder);
    RunSteps(job, kDrawingParts, kSmallStock, {});
    const std::vector<Placed> flanges = Of(ReadInserts(Checkpoint(0)), "flange");
    ASSERT_FALSE(flanges.empty());
    const Placed f0 = flanges[0];
    const double r = LargestCircleRadius(Checkpoint(0), "flange");
    ASSERT_GT(r, 0.0);
    const std::string report = "NestInfo\ndlg show\ndlg ok\n";
    writeBytes(folder / "redo.scr", "OpenFileNesting\ndlg ok\nStartNestingAdv\ndlg ok\nErasePart\n" +
                                        At(f0.x + r, f0.y) + "\n\n" + report + "NextListNesting\nUNDO\n2\n" + report +
                                        "REDO\n" + report + "PrevListNesting\noptional No\n" + report + "SAVEAS\n" +
                                        (folder / "redone.dxf").string() + "\n");
    const fs::path registry = folder / "registry.reg";
    const RunResult redo = cadhost({"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                                    (folder / "redo.scr").string()},
                                   folder);
    ASSERT_EQ(redo.status, 0) << redo.err << redo.out;
    ASSERT_TRUE(has(redo.out, "2 steps redone")) << redo.out;
    std::vector<std::string> reports;
    for (std::size_t at = redo.out.find("Current Stock "); at != std::string::npos;
         at = redo.out.find("Current Stock ", at + 1))
        reports.push_back(redo.out.substr(at, redo.out.find("=====", at) - at));
    ASSERT_EQ(reports.size(), 4u) << redo.out;
    // after the erase, sheet 1 without the flange; after the UNDO, sheet 1 as nested; after REDO, sheet 2; paged
    // back, sheet 1 as erased
    EXPECT_TRUE(reports[0].starts_with("Current Stock 1 ")) << reports[0];
    EXPECT_NE(reports[1], reports[0]);
    EXPECT_TRUE(reports[2].starts_with("Current Stock 2 ")) << reports[2];
    EXPECT_EQ(reports[3], reports[0]);
    const std::vector<Placed> left = Of(ReadInserts(folder / "redone.dxf"), "flange");
    EXPECT_EQ(left.size(), flanges.size() - 1);
    for (const Placed& p : left)
        EXPECT_FALSE(std::abs(p.x - f0.x) < 1e-6 && std::abs(p.y - f0.y) < 1e-6) << "the erased flange is back";
}

// Before: an overlap was told once, by the command that made it; REDO of that command brought it back without a
// word, the sheet saved and opened again said nothing of it, and the stock moved with the host's MOVE left every
// part off it unsaid. Every command on the sheet now names every overlap and every part off the stock, whoever
// made it, until it is gone.
TEST_F(SheetTruth, AnOverlapIsNamedAtEveryCommandOnTheSheetUntilItIsGone) {
    const std::string job = RectangleJob(kStock, 1, {{kPlate, 10}});
    const e2e::JobQuantities parts{{kPlate, 10}};
    RunSteps(job, parts, kStock, {});
    const std::vector<Placed> plates = Of(ReadInserts(Checkpoint(0)), kPlate);
    ASSERT_EQ(plates.size(), 10u);
    const Placed& a = plates[0];
    const Placed& b = plates[5];
    const Placed& c = plates[2];
    const fs::path reopened = folder / "reopened.dxf";
    const std::vector<std::string> steps = {
        "MovePart\n" + LeftEdge(a, 100) + "\n" + At(b.x, b.y + 10) + "\n\n",          // 1 onto b
        "UNDO\n\n",                                                                   // 2 gone
        "REDO\n",                                                                      // 3 back
        "QueryPart\n" + LeftEdge(c, 100) + "\n\n",                                     // 4 another command
        "SAVEAS\n" + reopened.string() + "\nOPEN\n" + reopened.string() + "\n",         // 5 opened again
        "MovePart\n" + LeftEdge({kPlate, b.x, b.y + 10}, 100) + "\n" + At(a.x, a.y) + "\n\n",  // 6 back
        "MOVE\n500,0\n\n0,0\n2000,0\n",                                                // 7 the stock away
    };
    const RunResult r = RunSteps(job, parts, kStock, steps);
    const std::string overlap = "Part 'Part_100x50' at " + formatC("(%.2f, %.2f)", b.x, b.y + 10) +
                                " overlaps part 'Part_100x50' at " + formatC("(%.2f, %.2f)", b.x, b.y);
    const auto segment = [&](std::size_t k) { return Between(r, Checkpoint(k), Checkpoint(k + 1)); };
    // checkpoint k's NestInfo and step k + 1: each command names the overlap while it is there (QueryPart and the
    // MovePart that ends it before they work)
    const std::size_t expected[] = {1, 1, 0, 2, 1, 2, 0};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k]);
        EXPECT_EQ(count(segment(k), overlap), expected[k]) << segment(k);
    }
    EXPECT_EQ(count(segment(steps.size()), "leaves the stock 'Stosk_1000x500'"), 10u) << segment(steps.size());
}

// Before: two discs whose circles touch (centres exactly r1 + r2 apart) and a disc whose circle touches the
// stock's edge were taken for apart: arcs were read as chords inside them. Touching counts, as Help says.
TEST_F(SheetTruth, CirclesThatTouchAPartOrTheStocksEdgeAreNamed) {
    const std::string job = DrawingJob(folder);
    RunSteps(job, kDrawingParts, kSmallStock, {});
    const std::vector<Placed> flanges = Of(ReadInserts(Checkpoint(0)), "flange");
    ASSERT_GE(flanges.size(), 2u);
    const double r = LargestCircleRadius(Checkpoint(0), "flange");
    ASSERT_GT(r, 0.0);
    const Placed& f0 = flanges[0];
    const Placed& f1 = flanges[1];
    const std::vector<std::string> steps = {
        "MovePart\n" + At(f1.x + r, f1.y) + "\n" + At(f0.x + 2 * r, f0.y) + "\n\n",
        "MovePart\n" + At(f0.x + 3 * r, f0.y) + "\n" + At(r, 100) + "\n\n",
    };
    const RunResult r2 = RunSteps(job, kDrawingParts, kSmallStock, steps);
    EXPECT_TRUE(has(Between(r2, Checkpoint(0), Checkpoint(1)),
                    "Part 'flange' at " + formatC("(%.2f, %.2f)", f0.x + 2 * r, f0.y) + " overlaps part 'flange' at " +
                        formatC("(%.2f, %.2f)", f0.x, f0.y)))
        << r2.out;
    EXPECT_TRUE(has(Between(r2, Checkpoint(1), Checkpoint(2)),
                    "Part 'flange' at " + formatC("(%.2f, %.2f)", r, 100.0) + " leaves the stock 'Stosk_300x200'"))
        << r2.out;
}

// Before: a part exploded with the host's EXPLODE was no part and nothing: its outlines stayed on the sheet and
// were cut, a part moved into its material was not named and was cut as its hole, and NestInfo counted it
// nowhere. The outlines that belong to no part are named at every command, and so is a part over them.
TEST_F(SheetTruth, AnExplodedOrRenamedPartIsNamedAsNoLongerAPart) {
    const std::string job = DrawingJob(folder);
    RunSteps(job, kDrawingParts, kSmallStock, {});
    const std::vector<Placed> flanges = Of(ReadInserts(Checkpoint(0)), "flange");
    ASSERT_GE(flanges.size(), 2u);
    const double r = LargestCircleRadius(Checkpoint(0), "flange");
    const Placed& f0 = flanges[0];
    const Placed& f1 = flanges[1];
    const std::vector<std::string> steps = {
        "EXPLODE\n" + At(f0.x + r, f0.y) + "\n\n",
        "MovePart\n" + At(f1.x + r, f1.y) + "\n" + At(f0.x, f0.y) + "\n\n",
    };
    const RunResult r2 = RunSteps(job, kDrawingParts, kSmallStock, steps);
    const std::string loose = "outlines on this sheet belong to no part (an exploded part, or lines drawn by hand)";
    const std::string over =
        "Part 'flange' at " + formatC("(%.2f, %.2f)", f0.x, f0.y) + " overlaps outlines that belong to no part";
    // the checkpoint after EXPLODE, then MovePart before it works and after
    const std::string moved = Between(r2, Checkpoint(1), Checkpoint(2));
    EXPECT_EQ(count(moved, loose), 2u) << moved;
    EXPECT_EQ(count(moved, over), 1u) << moved;
    const std::string last = Between(r2, Checkpoint(2), Checkpoint(3));
    EXPECT_EQ(count(last, loose), 1u) << last;
    EXPECT_EQ(count(last, over), 1u) << last;
}

// The cutting-path module makes a nested sheet its own to cut it: its contour creation explodes the part and
// stock references and draws contours, path groups and leads outside every block. A sheet cut and then worked on
// by the nesting commands must not be told faults it does not have: the cut is no outline of no part, no part
// overlaps it, the nesting commands say that the drawing holds no sheet of the job any more, and the sheets
// paged to afterwards (the cut one drawn again) keep every invariant.
TEST_F(SheetTruth, ASheetCutAndWorkedOnAgainIsToldNoFaultItDoesNotHave) {
    modules = std::string(NESTING_MODULE) + "," + LASER_MODULE;
    const std::string job = DrawingJob(folder);
    RunSteps(job, kDrawingParts, kSmallStock, {});
    const std::vector<Placed> flanges = Of(ReadInserts(Checkpoint(0)), "flange");
    ASSERT_FALSE(flanges.empty());
    const double r = LargestCircleRadius(Checkpoint(0), "flange");
    ASSERT_GT(r, 0.0);
    const Placed& f0 = flanges[0];
    const std::vector<std::string> steps = {
        "NCCreateContour\nNCSliceAuto\nNCCreate\nfile " + (folder / "sheet.nc").string() +
            "\ndlg set 249 Sheet 1\ndlg press OK\nQueryPart\nmsgbox OK\nMovePart\nmsgbox OK\nNestInfo\nmsgbox OK\n"
            "NextListNesting\noptional No\n",
        "PrevListNesting\noptional No\n",
        "RotatePart180\n" + At(f0.x + r, f0.y) + "\n\n",
    };
    const RunResult cut = RunSteps(job, kDrawingParts, kSmallStock, steps);
    ASSERT_TRUE(has(cut.out, "is successfully created")) << cut.out;
    const std::string after = cut.out.substr(cut.out.find("Saved " + Checkpoint(0).string()));
    for (const char* fault : {"belong to no part", "overlaps", "leaves the stock", "no part of the job",
                              "differs from its drawing"})
        EXPECT_FALSE(has(after, fault)) << fault << "\n" << after;
    EXPECT_EQ(count(after, "The drawing holds no sheet of the nested job"), 3u) << after;
}

// Before: a sheet nested with a part drawing that was then renamed (or taken out of the job) and opened again
// with the job loaded anew kept its parts of that drawing on the sheet: they were cut, but no part of the job
// stood for them, and NestInfo counted only the others. Each such reference is named as no part of the job.
TEST_F(SheetTruth, PartsOfADrawingRenamedOrTakenOutOfTheJobAreNamed) {
    const fs::path fixtures = fs::path(KESTRION_SOURCE_DIR) / "nesting" / "drawings" / "tests" / "fixtures";
    const auto jobOf = [](const std::vector<std::string>& drawings) {
        std::string text = "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n"
                           "\r\n1\r\n0\r\nStosk_300x200\r\nStosk_300x200\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n" +
                           std::to_string(drawings.size()) + "\r\n";
        for (const std::string& d : drawings)
            text += "2\r\n" + d + ".dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n";
        return text + "\r\n\r\n0\r\n";
    };
    fs::copy_file(fixtures / "lshape.dxf", folder / "lshape.dxf");
    fs::copy_file(fixtures / "rect_holes.dxf", folder / "plate.dxf");
    fs::copy_file(fixtures / "rect_holes.dxf", folder / "renamed.dxf");
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    writeBytes(registry, readBytes(registry) + "\"LastFileNesting\"=\"" + (folder / "job.nst").string() + "\"\r\n");
    const auto run = [&](const std::string& script, const std::string& saved) {
        writeBytes(folder / "run.scr", script);
        std::vector<std::string> args{"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                                      (folder / "run.scr").string()};
        if (!saved.empty()) {
            args.push_back("--save");
            args.push_back((folder / saved).string());
        }
        return cadhost(args, folder);
    };
    writeBytes(folder / "job.nst", jobOf({"plate", "lshape"}));
    const RunResult nested = run("OpenFileNesting\ndlg ok\nStartNestingAdv\ndlg ok\n", "sheet.dxf");
    ASSERT_EQ(nested.status, 0) << nested.err << nested.out;
    const std::vector<Placed> plates = Of(ReadInserts(folder / "sheet.dxf"), "plate");
    ASSERT_EQ(plates.size(), 1u);
    const std::string named = "The block 'plate' at " + formatC("(%.2f, %.2f)", plates[0].x, plates[0].y) +
                              " on this sheet is no part of the job";
    for (const std::vector<std::string>& drawings :
         {std::vector<std::string>{"renamed", "lshape"}, std::vector<std::string>{"lshape"}}) {
        SCOPED_TRACE(drawings.front());
        writeBytes(folder / "job.nst", jobOf(drawings));
        const RunResult reopened = run("OpenFileNesting\ndlg ok\nStartNestingAdv\ndlg ok\nOPEN\n" +
                                           (folder / "sheet.dxf").string() + "\nNestInfo\ndlg ok\n",
                                       "");
        ASSERT_EQ(reopened.status, 0) << reopened.err << reopened.out;
        EXPECT_EQ(count(reopened.out, named), 1u) << reopened.out;
    }
}

// Before: with no job loaded DisplayParts, cncOpenFilesDwg and LoadNestOptions printed nothing at all.
TEST_F(SheetTruth, CommandsWithoutAJobSaySo) {
    writeBytes(folder / "run.scr", "DisplayParts\ncncOpenFilesDwg\nLoadNestOptions\n");
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    const RunResult r = cadhost({"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                                 (folder / "run.scr").string()},
                                folder);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "No nesting job is loaded: there are no part contours to display")) << r.out;
    EXPECT_TRUE(has(r.out, "No nesting job is loaded: there are no drawings without contour data to open")) << r.out;
    EXPECT_TRUE(has(r.out, "The nesting settings are read again. No nesting job is loaded")) << r.out;
}

}  // namespace nesting_sheet_truth_test
