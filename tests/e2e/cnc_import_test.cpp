// The CNC program import in a cadhost session: programs chosen in the open dialog become drawings beside them
// (ImportCNCDWG) with a log of every file, or are drawn into the current drawing (ImportCNCACAD); hand-written
// programs in the common G-code forms give their geometry; bad programs are told with their line, never drawn
// with a point that is not finite, and the next program is still imported.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"
#include "tests/e2e/nested_sheet_session.h"
#include "tests/e2e/path_visits.h"
#include "tests/e2e/terminal_session.h"

// Named, so that the helpers stay apart from those of the other tests built into one unit with them.
namespace cnc_import_session {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

using host::ge::Point3d;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs `script` with the nesting module loaded in English; the current drawing is saved as `saved`.
RunResult RunImport(const ScratchFolder& folder, const std::string& script, const fs::path& saved) {
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    writeBytes(folder / "run.scr", script);
    return cadhost({"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                    (folder / "run.scr").string(), "--save", saved.string()},
                   folder);
}

// The file dialog's answer for several programs of the folder.
std::string Chosen(const ScratchFolder& folder, const std::vector<std::string>& names) {
    std::string line = "file";
    for (const std::string& name : names) line += " \"" + (folder / name).string() + "\"";
    return line + "\n";
}

std::string Point(const host::ge::Point3d& p) {
    char text[80];
    std::snprintf(text, sizeof text, "%.3f,%.3f", std::round(p.x * 1000) / 1000 + 0.0,
                  std::round(p.y * 1000) / 1000 + 0.0);
    return text;
}

// The drawing's entities in order as "c<colour> L start-end", "c<colour> A centre r start-end" (stored counter-
// clockwise) and "c<colour> C centre r". Every coordinate must be finite.
std::vector<std::string> Entities(const fs::path& drawing) {
    host::dxf::ReadResult read = host::dxf::readDxfFile(drawing);
    EXPECT_TRUE(read) << read.error;
    if (!read) return {};
    const host::db::Database& db = *read.database;
    const auto* ms = dynamic_cast<const host::db::BlockTableRecord*>(db.peek(db.modelSpaceId()));
    std::vector<std::string> out;
    for (host::db::ObjectId id : ms->entityIds()) {
        const auto* e = dynamic_cast<const host::db::Entity*>(db.peek(id));
        const std::string colour = "c" + std::to_string(e->colorIndex()) + " ";
        char radius[40];
        if (const auto* line = dynamic_cast<const host::db::Line*>(e)) {
            EXPECT_TRUE(std::isfinite(line->start().x + line->start().y + line->end().x + line->end().y));
            out.push_back(colour + "L " + Point(line->start()) + "-" + Point(line->end()));
        } else if (const auto* arc = dynamic_cast<const host::db::Arc*>(e)) {
            std::snprintf(radius, sizeof radius, " r%.3f ", arc->radius());
            out.push_back(colour + "A " + Point(arc->center()) + radius + Point(arc->startPoint()) + "-" +
                          Point(arc->endPoint()));
        } else if (const auto* circle = dynamic_cast<const host::db::Circle*>(e)) {
            std::snprintf(radius, sizeof radius, " r%.3f", circle->radius());
            out.push_back(colour + "C " + Point(circle->center()) + radius);
        } else {
            out.push_back(colour + e->className());
        }
    }
    return out;
}

constexpr const char* kSquare =
    "%\r\nO0001\r\nN10 G90 G00 X0 Y0\r\nN20 G00 X10 Y10 ; to start\r\nN30 G01 X20 Y10 F2000\r\nN40 X20 Y20\r\n"
    "N50 X10 Y20\r\nN60 X10 Y10\r\nN70 G00 X60 Y15\r\nN80 G02 X60 Y15 I5 J0\r\nN90 G00 X0 Y0\r\nN100 M30\r\n%\r\n";
constexpr const char* kLeads = "G90\nG00 X5 Y15\nG01 X10 Y15\nG01 X10 Y10\nX20 Y10\nX20 Y20\nX10 Y20\nX10 Y15\n"
                               "X12 Y15\nG00 X0 Y0\n";
constexpr const char* kBrackets = "[HEAD] JOB 7\n[MAT] STEEL\n[PCS] 1\n[UNDO] X10000 Y10000\n[LEAD] X12000 Y10000\n"
                                  "[CUT] X20000 Y10000\nX20000 Y20000\nX10000 Y20000\nX10000 Y10000\n[UNDO] X0 Y0\n";

const std::vector<std::string> kSquareEntities = {
    "c3 L 0.000,0.000-10.000,10.000", "c3 L 10.000,10.000-60.000,15.000", "c5 L 10.000,10.000-20.000,10.000",
    "c5 L 20.000,10.000-20.000,20.000", "c5 L 20.000,20.000-10.000,20.000", "c5 L 10.000,20.000-10.000,10.000",
    "c3 L 60.000,15.000-0.000,0.000", "c5 C 65.000,15.000 r5.000"};
// A rapid move is drawn before the contour it finishes.
const std::vector<std::string> kLeadsEntities = {
    "c3 L 0.000,0.000-5.000,15.000",    "c3 L 12.000,15.000-0.000,0.000",   "c5 L 5.000,15.000-10.000,15.000",
    "c5 L 10.000,15.000-10.000,10.000", "c5 L 10.000,10.000-20.000,10.000", "c5 L 20.000,10.000-20.000,20.000",
    "c5 L 20.000,20.000-10.000,20.000", "c5 L 10.000,20.000-10.000,15.000", "c5 L 10.000,15.000-12.000,15.000"};

TEST(CncImportSession, ProgramsBecomeDrawingsBesideThemWithALogOfEveryFile) {
    ScratchFolder folder;
    writeBytes(folder / "square.iso", kSquare);
    writeBytes(folder / "leads.cnc", kLeads);
    writeBytes(folder / "bad.tap", std::string("\x7f" "ELF\x02\x01\x01\0\0\0garbage", 17));
    const RunResult r = RunImport(folder,
                                  "ImportCNCDWG\n" + Chosen(folder, {"square.iso", "leads.cnc", "bad.tap"}) +
                                      "N\n1\n1.0\nmsgbox OK\n",
                                  folder / "current.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "Import CNC programs in DWG")) << r.out;
    EXPECT_TRUE(Has(r.out, "File create - " + (folder / "square.dxf").string())) << r.out;
    EXPECT_TRUE(Has(r.out, "Error open file - " + (folder / "bad.tap").string())) << r.out;
    EXPECT_EQ(Entities(folder / "square.dxf"), kSquareEntities);
    EXPECT_EQ(Entities(folder / "leads.dxf"), kLeadsEntities);
    EXPECT_FALSE(fs::exists(folder / "bad.dxf"));
    // The program that could not be read left the drawing of the one before.
    EXPECT_EQ(Entities(folder / "current.dxf"), kLeadsEntities);
    // The log is written in the user's folder of the product, not among the programs.
    EXPECT_FALSE(fs::exists(folder / "Import_ISO_DWG.log"));
    EXPECT_TRUE(Has(r.out, "The import's log is " + (folder / "kestrion" / "Import_ISO_DWG.log").string())) << r.out;
    const std::string log = readBytes(folder / "kestrion" / "Import_ISO_DWG.log");
    EXPECT_TRUE(Has(log, "+   FileCreate " + (folder / "square.iso").string() + "\r\n")) << log;
    EXPECT_TRUE(Has(log, "+   FileCreate " + (folder / "leads.cnc").string() + "\r\n")) << log;
    EXPECT_TRUE(Has(log, "-    ErrorOpen " + (folder / "bad.tap").string() + " (")) << log;
    EXPECT_TRUE(Has(log, "\r\n           End !!!\r\n")) << log;
}

TEST(CncImportSession, LeadsDroppedAndAProgramDrawnIntoTheCurrentDrawing) {
    ScratchFolder folder;
    writeBytes(folder / "leads.cnc", kLeads);
    writeBytes(folder / "brackets.tap", kBrackets);
    const RunResult r = RunImport(folder,
                                  "ImportCNCDWG\n" + Chosen(folder, {"leads.cnc"}) + "Y\n1\n\n" +
                                      "ImportCNCACAD\n" + Chosen(folder, {"brackets.tap"}) + "N\n0\n1000\n",
                                  folder / "current.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(Entities(folder / "leads.dxf"),
              (std::vector<std::string>{"c5 L 10.000,15.000-10.000,10.000", "c5 L 10.000,10.000-20.000,10.000",
                                        "c5 L 20.000,10.000-20.000,20.000", "c5 L 20.000,20.000-10.000,20.000",
                                        "c5 L 10.000,20.000-10.000,15.000"}));
    EXPECT_EQ(Entities(folder / "current.dxf"),
              (std::vector<std::string>{"c3 L 0.000,0.000-10.000,10.000", "c3 L 10.000,10.000-0.000,0.000",
                                        "c5 L 10.000,10.000-12.000,10.000", "c5 L 12.000,10.000-20.000,10.000",
                                        "c5 L 20.000,10.000-20.000,20.000", "c5 L 20.000,20.000-10.000,20.000",
                                        "c5 L 10.000,20.000-10.000,10.000"}));
    EXPECT_FALSE(fs::exists(folder / "brackets.dxf")) << "ImportCNCACAD saves nothing";
}

// Before: the programs were drawn in the drawing the user had open, which kept its file name: CLOSE with Enter
// then wrote the last program's geometry over the user's part, and unsaved changes to it were erased. The import
// now works in a drawing of its own that belongs to the last program's drawing file (QSAVE right after the import
// writes that file again, never the user's).
TEST(CncImportSession, TheDrawingOpenBeforeTheImportKeepsItsContentAndItsFile) {
    const fs::path plate = fs::path(KESTRION_SOURCE_DIR) / "examples" / "plate.dxf";
    struct Case {
        const char* what;
        std::string before;  // lines run on the user's drawing before the import
        std::string closing;  // the answers that close both drawings
        std::size_t entities; // the user's drawing as saved at the end
    };
    const std::size_t all = Entities(plate).size();
    const std::vector<Case> cases{
        {"untouched", "", "CLOSE\noptional No\nCLOSE\n", all},
        {"with an unsaved change", "ERASE\n60,100\n\n", "CLOSE\noptional No\nCLOSE\n\n", all - 1},
        {"saved with QSAVE after the import", "ERASE\n60,100\n\n", "QSAVE\nCLOSE\noptional No\nQSAVE\n", all - 1},
        // ImportCNCACAD draws the program in place of the drawing's content: the drawing then belongs to no file.
        {"a program drawn into it, CLOSE and Enter", "ImportCNCACAD\nCHOSEN\nN\n1\n\n",
         "CLOSE\noptional No\nCLOSE\n\nDIR/drawn.dxf\n", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::copy_file(plate, folder / "plate.dxf");
        writeBytes(folder / "square.iso", kSquare);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        std::string script = c.before + "ImportCNCDWG\nCHOSEN\nN\n1\n\n" + c.closing;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"CHOSEN\n", Chosen(folder, {"square.iso"})},
                                         {"DIR", folder.path().string()}})
            for (std::size_t at = script.find(mark); at != std::string::npos; at = script.find(mark, at + text.size()))
                script.replace(at, mark.size(), text);
        writeBytes(folder / "run.scr", script);
        const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", NESTING_MODULE, "--registry",
                                     registry.string(), "--script", (folder / "run.scr").string()},
                                    folder);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_FALSE(Has(r.out, "Save changes to plate.dxf? [Yes/No] <Yes>: optional No")) << r.out;
        EXPECT_EQ(Entities(folder / "square.dxf"), kSquareEntities);
        const std::vector<std::string> mine = Entities(folder / "plate.dxf");
        EXPECT_EQ(mine.size(), c.entities) << r.out;
        EXPECT_EQ(std::count(mine.begin(), mine.end(), kSquareEntities.back()), 0) << r.out;
    }
}

TEST(CncImportSession, HandWrittenProgramsGiveTheirGeometry) {
    struct Program {
        const char* name;
        const char* text;
        std::vector<std::string> entities;
    };
    const Program programs[] = {
        {"slot_ij.nc",
         "%\nO100 (SLOT 10 X 10)\nN1 G21 G90 G40\nN2 G0 X0 Y0\nN3 G1 X10 Y0 F1000 (bottom edge)\nN4 G2 X10 Y-10 I0 J-5\n"
         "N5 G1 X0\nN6 G2 X0 Y0 I0 J5\nN7 M30\n%\n",
         {"c5 L 0.000,0.000-10.000,0.000", "c5 A 10.000,-5.000 r5.000 10.000,-10.000-10.000,0.000",
          "c5 L 10.000,-10.000-0.000,-10.000", "c5 A 0.000,-5.000 r5.000 0.000,0.000-0.000,-10.000"}},
        {"arcs_r.nc", "G0 X0 Y0\nG1 X10 Y0\nG3 X20 Y10 R10\nG2 X30 Y0 R-10\nG0 X0 Y0\n",
         {"c3 L 30.000,0.000-0.000,0.000", "c5 L 0.000,0.000-10.000,0.000",
          "c5 A 10.000,10.000 r10.000 10.000,0.000-20.000,10.000",
          "c5 A 30.000,10.000 r10.000 30.000,0.000-20.000,10.000"}},
        // G91 holds until G90, as RS274 controllers read it; lower-case letters are addresses.
        {"modal.tap", "G0 X0 Y0\nG1 X5 Y5\nX10\nG91 Y5\nX=-10 Y=0\ng90 x0 y0\nF500\nM30\n",
         {"c5 L 0.000,0.000-5.000,5.000", "c5 L 5.000,5.000-10.000,5.000", "c5 L 10.000,5.000-10.000,10.000",
          "c5 L 10.000,10.000-0.000,10.000", "c5 L 0.000,10.000-0.000,0.000"}},
        // Forms the import does not know are told with their line and not drawn: an arc without a centre, and a
        // G92 after which the position is unknown until a line gives both axes again.
        {"unknown.iso", "G0 X0 Y0\nG1 X10 Y0\nG2 X20 Y0\nG1 X30 Y0\nG92 X0 Y0\nG1 X40 Y0\nG1 X40 Y10\n",
         {"c5 L 0.000,0.000-10.000,0.000", "c5 L 20.000,0.000-30.000,0.000", "c5 L 40.000,0.000-40.000,10.000"}},
    };
    ScratchFolder folder;
    std::vector<std::string> names;
    for (const Program& p : programs) {
        writeBytes(folder / p.name, p.text);
        names.push_back(p.name);
    }
    const RunResult r = RunImport(folder, "ImportCNCDWG\n" + Chosen(folder, names) + "N\n1\n\n", folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Entities(folder / (fs::path(p.name).stem().string() + ".dxf")), p.entities);
    }
    const std::string unknown = (folder / "unknown.iso").string();
    EXPECT_TRUE(Has(r.out, "Line 3 of " + unknown + " is not read: the arc has no centre")) << r.out;
    EXPECT_TRUE(Has(r.out, "Line 5 of " + unknown + " is not read: G92 is not known to the import")) << r.out;
}

TEST(CncImportSession, BadProgramsAreToldAndTheNextIsStillImported) {
    ScratchFolder folder;
    writeBytes(folder / "cut_short.iso", "G0 X0 Y0\nG1 X10 Y0\nG1 X10 Y10\nG2 X");
    writeBytes(folder / "long_line.iso",
               "G0 X0 Y0\nG1 X10 Y0\nG1 X" + std::string(100000, '5') + "\nG1 X10 Y10\nG1 X0 Y10\n");
    writeBytes(folder / "huge.iso", "G0 X0 Y0\nG1 X10 Y0\nG1 X1" + std::string(300, '0') +
                                        " Y0\nG1 X10 Y10\nG1 Xnan Y5\nG1 X0 Y10\nG1 X0 Y0\n");
    std::mt19937 random(26);
    std::string binary, noise;
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>(random() % 256);
    binary[100] = '\0';
    for (int i = 0; i < 4000; ++i) noise += static_cast<char>(1 + random() % 255);
    writeBytes(folder / "garbage.bin", binary);
    writeBytes(folder / "noise.tap", noise);
    writeBytes(folder / "good.iso", "G0 X0 Y0\nG1 X5 Y0\n");
    const std::vector<std::string> names = {"cut_short.iso", "long_line.iso", "huge.iso",
                                            "garbage.bin",   "noise.tap",     "good.iso"};
    const RunResult r =
        RunImport(folder, "ImportCNCDWG\n" + Chosen(folder, names) + "N\n1\n\nmsgbox OK\n", folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto told = [&](const char* name, int line, const std::string& why) {
        return Has(r.out, "Line " + std::to_string(line) + " of " + (folder / name).string() + " is not read: " + why);
    };
    EXPECT_TRUE(told("cut_short.iso", 4, "the file ends inside it (no line end after it, no M2, M30 or % before)"))
        << r.out;
    EXPECT_TRUE(told("long_line.iso", 3, "it is longer than 1024 characters")) << r.out;
    EXPECT_TRUE(told("huge.iso", 3, "a coordinate lies beyond 1e9 drawing units")) << r.out;
    EXPECT_TRUE(told("huge.iso", 5, "an address has no number, or one that is no finite number")) << r.out;
    EXPECT_TRUE(Has(r.out, "Error open file - " + (folder / "garbage.bin").string())) << r.out;
    EXPECT_TRUE(Has(r.out, "it holds a NUL byte, so it is no text file")) << r.out;

    EXPECT_EQ(Entities(folder / "cut_short.dxf"),
              (std::vector<std::string>{"c5 L 0.000,0.000-10.000,0.000", "c5 L 10.000,0.000-10.000,10.000"}));
    // Nothing is drawn from a point the line not read left unknown.
    EXPECT_EQ(Entities(folder / "long_line.dxf"),
              (std::vector<std::string>{"c5 L 0.000,0.000-10.000,0.000", "c5 L 10.000,10.000-0.000,10.000"}));
    EXPECT_EQ(Entities(folder / "huge.dxf"),
              (std::vector<std::string>{"c5 L 0.000,0.000-10.000,0.000", "c5 L 0.000,10.000-0.000,0.000"}));
    EXPECT_EQ(Entities(folder / "good.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-5.000,0.000"});
    EXPECT_FALSE(fs::exists(folder / "garbage.dxf"));
    // Every drawing written holds finite points within the import's bound (Entities checks them finite).
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() != ".dxf") continue;
        host::dxf::ReadResult read = host::dxf::readDxfFile(entry.path());
        ASSERT_TRUE(read) << read.error;
        const Point3d low = read.database->extMin(), high = read.database->extMax();
        EXPECT_LE(std::max({std::abs(low.x), std::abs(low.y), std::abs(high.x), std::abs(high.y)}), 4e9)
            << entry.path();
    }
    const std::string log = readBytes(folder / "kestrion" / "Import_ISO_DWG.log");
    for (const std::string& name : names) {
        EXPECT_TRUE(Has(log, " " + (folder / name).string())) << name << "\n" << log;
    }
    EXPECT_TRUE(Has(log, "+   FileCreate " + (folder / "good.iso").string() + "\r\n")) << log;
    EXPECT_TRUE(Has(log, "+   FileCreate " + (folder / "huge.iso").string() + " (2 lines not read)\r\n")) << log;
}

TEST(CncImportSession, SharedDrawingNamesAndProgramsWithoutCuttingMoves) {
    ScratchFolder folder;
    fs::create_directories(folder / "v1.2");
    writeBytes(folder / "v1.2" / "a.iso", "G0 X0 Y0\nG1 X1 Y0\n");
    writeBytes(folder / "v1.2" / "a.cnc", "G0 X0 Y0\nG1 X2 Y0\n");
    writeBytes(folder / "v1.2" / "prog", "G0 X0 Y0\nG1 X3 Y0\n");
    writeBytes(folder / "v1.2" / "rapids.tap", "G0 X10 Y10\nG0 X20 Y0\n");
    const fs::path dir = folder / "v1.2";
    const RunResult r = RunImport(folder,
                                  "ImportCNCDWG\nfile \"" + (dir / "a.iso").string() + "\" \"" +
                                      (dir / "a.cnc").string() + "\" \"" + (dir / "prog").string() + "\" \"" +
                                      (dir / "rapids.tap").string() + "\"\nN\n1\n\n",
                                  folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(Entities(dir / "a.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-1.000,0.000"});
    EXPECT_EQ(Entities(dir / "a_2.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-2.000,0.000"});
    // A program without an extension in a folder with a point: the drawing stays in its folder.
    EXPECT_EQ(Entities(dir / "prog.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-3.000,0.000"});
    EXPECT_FALSE(fs::exists(folder / "v1.dxf"));
    EXPECT_FALSE(fs::exists(dir / "rapids.dxf"));
    EXPECT_TRUE(Has(r.out, "saved as " + (dir / "a_2.dxf").string())) << r.out;
    EXPECT_TRUE(Has(r.out, "Nothing to save - " + (dir / "rapids.tap").string() + " has no cutting move")) << r.out;
    const std::string log = readBytes(folder / "kestrion" / "Import_ISO_DWG.log");
    EXPECT_TRUE(Has(log, "+   FileCreate " + (dir / "a.cnc").string() + " (saved as " + (dir / "a_2.dxf").string()))
        << log;
    EXPECT_TRUE(Has(log, "- NothingToSave " + (dir / "rapids.tap").string() + "\r\n")) << log;
}

// [SECTION] Words read as LinuxCNC's interpreter reads them.

const fs::path kInterpreter = "/usr/bin/rs274";

// Where the interpreter's first feed move of `canonical` ends, if it made one.
std::optional<std::string> FirstFeedEnd(const std::string& canonical) {
    const std::size_t at = canonical.find("STRAIGHT_FEED(");
    if (at == std::string::npos) return std::nullopt;
    const char* p = canonical.c_str() + at + std::string("STRAIGHT_FEED(").size();
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    const double y = std::strtod(end + 1, nullptr);
    return Point(Point3d(x, y, 0));
}

// Every letter of the alphabet in a block, where a typo puts it (inside a number), after the motion and first:
// what the interpreter refuses, the import tells with its line and draws nothing of; what it takes, the import
// draws to the same point. Before, "Y4O0" drew to Y4, "G1 X5 X60" took the last X and "Y4E1" read Y4.
TEST(CncImportSession, EveryLetterInABlockIsReadAsTheInterpreterReadsIt) {
    if (!fs::exists(kInterpreter)) GTEST_SKIP() << "rs274 (linuxcnc-uspace) is not installed; scripts/setup installs it";
    ScratchFolder folder;
    writeBytes(folder / "tool.tbl", "T1 P1 D0.007874\n");
    struct Block {
        std::string name, text;
    };
    std::vector<Block> blocks;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string l(1, letter);
        blocks.push_back({l + "_inside", "G1 X5 Y4" + l + "1"});
        blocks.push_back({l + "_after", "G1 " + l + "1 X5 Y4"});
        blocks.push_back({l + "_first", l + "1 G1 X5 Y4"});
    }
    blocks.push_back({"typo_O", "G1 X6O5 Y4"});
    blocks.push_back({"doubled_x", "G1 X5 X60 Y4"});
    blocks.push_back({"exponent", "G1 X3e1 Y4"});
    // Blanks inside a word, block delete, the arc distance modes, and an unclosed comment.
    blocks.push_back({"blank_in_g", "G 1 X5 Y4"});
    blocks.push_back({"blank_in_x", "G1 X6 0 Y4"});
    blocks.push_back({"block_delete", "/N55 G1 X5 Y4"});
    blocks.push_back({"arc_absolute", "G90.1 G1 X5 Y4"});
    blocks.push_back({"arc_relative", "G91.1 G1 X5 Y4"});
    blocks.push_back({"unclosed_comment", "G1 X5 Y4 (no end"});
    std::vector<std::string> names;
    for (const Block& b : blocks) {
        writeBytes(folder / (b.name + ".ngc"), "G21 G90 F100\nG0 X0 Y0\n" + b.text + "\nG0 X0 Y0\nM2\n");
        names.push_back(b.name + ".ngc");
    }
    const RunResult r = RunImport(folder, "ImportCNCDWG\n" + Chosen(folder, names) + "N\n1\n\n", folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    int refused = 0, taken = 0;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.text);
        const fs::path program = folder / (b.name + ".ngc");
        const std::string canonical = (folder / "canonical.txt").string();
        fs::remove(canonical);
        const RunResult run = e2e::runInterpreter(
            kInterpreter.string(),
            "-g -t " + e2e::quoted((folder / "tool.tbl").string()) + " " + e2e::quoted(program.string()) + " " +
                e2e::quoted(canonical),
            folder);
        const std::optional<std::string> feed = FirstFeedEnd(readBytes(canonical));
        const bool told = Has(r.out, "Line 3 of " + program.string() + " is not read");
        if (run.status != 0) {
            ++refused;
            EXPECT_TRUE(told) << "the interpreter refuses it: " << run.out << run.err;
            EXPECT_FALSE(fs::exists(folder / (b.name + ".dxf"))) << "nothing is drawn of it";
        } else {
            ++taken;
            ASSERT_TRUE(feed.has_value()) << readBytes(canonical);
            EXPECT_FALSE(told) << r.out;
            // The rapid move back is drawn before the cut it finishes.
            EXPECT_EQ(Entities(folder / (b.name + ".dxf")),
                      (std::vector<std::string>{"c3 L " + *feed + "-0.000,0.000", "c5 L 0.000,0.000-" + *feed}));
        }
    }
    // Both kinds are in the table: the letters of words that draw nothing are taken, the rest refused.
    EXPECT_GT(refused, 40);
    EXPECT_GT(taken, 15);
    EXPECT_TRUE(Has(r.out, "Line 3 of " + (folder / "typo_O.ngc").string() +
                               " is not read: O begins a word the import does not read there"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "Line 3 of " + (folder / "doubled_x.ngc").string() + " is not read: it gives X twice"))
        << r.out;
}

// A controller runs nothing after M30 or M02: the moves after them in the middle of a file are not drawn. An arc's
// I and J follow G90.1 (the centre itself) and G91.1 (from the start) whatever the mode answered.
TEST(CncImportSession, NothingAfterTheProgramsEndAndTheArcDistanceModes) {
    ScratchFolder folder;
    writeBytes(folder / "m30.nc", "G0 X0 Y0\nG1 X10 Y0 F100\nM30\nG1 X10 Y10\nG1 X0 Y10\n");
    writeBytes(folder / "m02.nc", "G0 X0 Y0\nG1 X10 Y0 F100 M02\nG1 X10 Y10\n");
    // From 10,0 the centre I20 J0 is 20,0 given absolute, 30,0 from the start (no arc: refused).
    writeBytes(folder / "g901.nc", "G0 X10 Y0\nG90.1\nG2 X30 Y0 I20 J0 F100\nG91.1\nG2 X10 Y0 I-10 J0\nM2\n");
    const RunResult r =
        RunImport(folder, "ImportCNCDWG\n" + Chosen(folder, {"m30.nc", "m02.nc", "g901.nc"}) + "N\n1\n\n",
                  folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(Entities(folder / "m30.dxf"), (std::vector<std::string>{"c5 L 0.000,0.000-10.000,0.000"}));
    EXPECT_EQ(Entities(folder / "m02.dxf"), (std::vector<std::string>{"c5 L 0.000,0.000-10.000,0.000"}));
    EXPECT_FALSE(Has(r.out, "g901.nc is not read")) << r.out;
    const std::vector<std::string> arcs = Entities(folder / "g901.dxf");
    ASSERT_FALSE(arcs.empty()) << r.out;
    for (const std::string& arc : arcs) {
        if (arc.starts_with("c5")) {
            EXPECT_TRUE(Has(arc, "20.000,0.000 r10.000")) << arc;
        }
    }
}

// The mode question takes 0 to 4: another number is told and asked again.
// The mode question asks 0 to 4, the scale question a scale above 0. In a script an answer out of range stops the
// script at its line: the next line was written for the next question. Before, 7 was told and the next line (the
// scale) was taken as the mode. A person at a terminal is told and types again.
TEST(CncImportSession, TheModeQuestionTakesZeroToFour) {
    struct Case {
        const char* answers;  // from the mode question on
        std::size_t line;     // the refused line
        const char* refused;
        const char* says;
    };
    const std::vector<Case> cases{
        {"7\n1\n\n", 4, "7", "The mode is a number from 0 to 4"},
        {"-1\n1\n\n", 4, "-1", "Value must not be negative"},
        {"1\n0\n1\n", 5, "0", "Value must be positive and not zero"},
        {"1\n-5\n1\n", 5, "-5", "Value must be positive and not zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        ScratchFolder folder;
        writeBytes(folder / "square.iso", kSquare);
        const RunResult r = RunImport(folder, "ImportCNCDWG\n" + Chosen(folder, {"square.iso"}) + "N\n" + c.answers,
                                      folder / "last.dxf");
        EXPECT_EQ(r.status, 1) << r.err << r.out;
        EXPECT_TRUE(Has(r.err, "run.scr, line " + std::to_string(c.line) + ": the answer \"" + c.refused +
                                   "\" is refused: " + c.says))
            << r.err;
        EXPECT_FALSE(fs::exists(folder / "square.dxf")) << r.out;
        EXPECT_FALSE(fs::exists(folder / "last.dxf")) << r.out;
    }
    ScratchFolder folder;
    writeBytes(folder / "square.iso", kSquare);
    e2e::writeLanguageRegistry(folder);
    e2e::Terminal t(folder, {"--load", NESTING_MODULE});
    ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
    const std::string chosen = Chosen(folder, {"square.iso"});
    t.type("ImportCNCDWG\r" + chosen.substr(0, chosen.size() - 1) + "\r");
    ASSERT_TRUE(t.waitFor("(Y/N) [N] ")) << t.screen();
    t.type("N\r");
    ASSERT_TRUE(t.waitFor("(0-4)[0] ")) << t.screen();
    t.type("7\r");
    ASSERT_TRUE(t.waitFor("The mode is a number from 0 to 4.")) << t.screen();
    t.type("-1\r");
    ASSERT_TRUE(t.waitFor("Value must not be negative")) << t.screen();
    t.type("1\r");
    ASSERT_TRUE(t.waitFor("[1.0] ")) << t.screen();
    t.type("\r");
    ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
    t.type("QUIT\r");
    EXPECT_EQ(t.exitStatus(), 0) << t.screen();
    EXPECT_EQ(Entities(folder / "square.dxf"), kSquareEntities) << t.screen();
}

// Ctrl-D at a real terminal, at each of the import's questions and at TTO's distance, ends the command with nothing
// done (the session then leaves, as Ctrl-D at the command prompt does; nothing was changed, so it asks nothing).
// Before, Ctrl-D counted as Enter: three Ctrl-D imported with the defaults, ImportCNCDWG wrote the drawing and
// ImportCNCACAD replaced the drawing's content; TTO took the default distance and asked for an object.
TEST(CncImportSession, CtrlDAtATerminalsImportQuestionOrDistanceEndsTheCommand) {
    const fs::path plate = fs::path(KESTRION_SOURCE_DIR) / "examples" / "plate.dxf";
    const std::vector<std::string> questions{"(Y/N) [N] ", "(0-4)[0] ", "[1.0] "};
    for (const char* command : {"ImportCNCDWG", "ImportCNCACAD"}) {
        for (std::size_t at = 0; at < questions.size(); ++at) {
            SCOPED_TRACE(std::string(command) + ", question " + std::to_string(at + 1));
            ScratchFolder folder;
            fs::copy_file(plate, folder / "plate.dxf");
            const std::string before = readBytes(folder / "plate.dxf");
            writeBytes(folder / "square.iso", kSquare);
            e2e::writeLanguageRegistry(folder);
            e2e::Terminal t(folder, {(folder / "plate.dxf").string(), "--load", NESTING_MODULE});
            ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
            const std::string chosen = Chosen(folder, {"square.iso"});
            t.type(std::string(command) + "\r" + chosen.substr(0, chosen.size() - 1) + "\r");
            for (std::size_t i = 0; i < at; ++i) {
                ASSERT_TRUE(t.waitFor(questions[i])) << t.screen();
                t.type(i == 0 ? "N\r" : "1\r");
            }
            ASSERT_TRUE(t.waitFor(questions[at])) << t.screen();
            t.type("\x04");
            EXPECT_EQ(t.exitStatus(), 0) << t.screen();
            for (std::size_t i = at + 1; i < questions.size(); ++i)
                EXPECT_FALSE(Has(t.screen(), questions[i])) << t.screen();
            EXPECT_FALSE(Has(t.screen(), "Save changes")) << t.screen();
            EXPECT_FALSE(fs::exists(folder / "square.dxf")) << t.screen();
            EXPECT_EQ(readBytes(folder / "plate.dxf"), before);
        }
    }
    {
        SCOPED_TRACE("TTO's distance");
        ScratchFolder folder;
        e2e::writeLanguageRegistry(folder);
        e2e::Terminal t(folder, {"--load", NESTING_MODULE});
        ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
        t.type("TTO\r");
        ASSERT_TRUE(t.waitFor("Select Distance [10] ")) << t.screen();
        t.type("\x04");
        EXPECT_EQ(t.exitStatus(), 0) << t.screen();
        EXPECT_FALSE(Has(t.screen(), "Select an object")) << t.screen();
    }
}

// Esc (or Ctrl-C) at any of the import's questions ends the command with nothing done; so does a script that ends
// there (the run then stops). Before, the question kept its default and the import ran: ImportCNCDWG wrote the
// drawing, ImportCNCACAD replaced the drawing's content.
TEST(CncImportSession, EscAtAnImportQuestionEndsTheCommandWithNothingDone) {
    const fs::path plate = fs::path(KESTRION_SOURCE_DIR) / "examples" / "plate.dxf";
    const std::size_t all = Entities(plate).size();
    const std::vector<std::string> answered{"N\n", "1\n", "\n"};
    for (const char* command : {"ImportCNCDWG", "ImportCNCACAD"}) {
        for (std::size_t at = 0; at < answered.size(); ++at) {
            for (const char* cancel : {"^C\n", "<Esc>\n", ""}) {
                SCOPED_TRACE(std::string(command) + ", question " + std::to_string(at + 1) + ", " + cancel);
                ScratchFolder folder;
                fs::copy_file(plate, folder / "plate.dxf");
                writeBytes(folder / "square.iso", kSquare);
                const fs::path registry = e2e::writeLanguageRegistry(folder);
                std::string script = std::string(command) + "\n" + Chosen(folder, {"square.iso"});
                for (std::size_t i = 0; i < at; ++i) script += answered[i];
                script += cancel;
                writeBytes(folder / "run.scr", script);
                const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", NESTING_MODULE, "--registry",
                                             registry.string(), "--script", (folder / "run.scr").string(), "--save",
                                             (folder / "shown.dxf").string()},
                                            folder);
                const bool scriptEnds = *cancel == '\0';
                EXPECT_EQ(r.status, scriptEnds ? 1 : 0) << r.err << r.out;
                EXPECT_FALSE(fs::exists(folder / "square.dxf")) << r.out;
                if (!scriptEnds) {
                    EXPECT_EQ(Entities(folder / "shown.dxf").size(), all) << r.out;
                }
                EXPECT_EQ(Entities(folder / "plate.dxf").size(), all);
            }
        }
    }
}

// A program in inches is drawn with the scale asked, and the import says so: before, a G20 program was drawn as
// millimetres without a word.
TEST(CncImportSession, TheUnitAProgramDeclaresIsToldAgainstTheScale) {
    ScratchFolder folder;
    writeBytes(folder / "inches.nc", "%\nN1 G20 G90\nN2 G0 X0 Y0\nN3 G1 X1 Y0 F10\nN4 M30\n%\n");
    writeBytes(folder / "metric.nc", "%\nN1 G21 G90\nN2 G0 X0 Y0\nN3 G1 X25.4 Y0 F10\nN4 M30\n%\n");
    const RunResult r = RunImport(folder,
                                  "ImportCNCDWG\n" + Chosen(folder, {"inches.nc"}) + "N\n1\n0.03937007874015748\n" +
                                      "ImportCNCDWG\n" + Chosen(folder, {"metric.nc"}) + "N\n1\n\n",
                                  folder / "last.dxf");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, "Line 2 of " + (folder / "inches.nc").string() +
                               ": the program declares inches (G20) and is read with the scale 0.0393701: one inch "
                               "becomes 25.4 drawing units"))
        << r.out;
    EXPECT_EQ(Entities(folder / "inches.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-25.400,0.000"});
    EXPECT_FALSE(Has(r.out, "declares millimetres")) << "millimetres at the scale 1 need no word: " << r.out;
    EXPECT_EQ(Entities(folder / "metric.dxf"), std::vector<std::string>{"c5 L 0.000,0.000-25.400,0.000"});
}

// [SECTION] Round trip: the programs our NCCreate writes, imported back.

// A line or an arc (counter-clockwise from start to end about its centre), or a circle (centre and radius).
struct Piece {
    char kind = 'L';
    Point3d start, end, centre;
    double radius = 0.0;
};

bool SameLine(const Piece& a, const Piece& b) {
    return (e2e::near(a.start, b.start) && e2e::near(a.end, b.end)) ||
           (e2e::near(a.start, b.end) && e2e::near(a.end, b.start));
}
bool SameCircle(const Piece& a, const Piece& b) {
    return e2e::near(a.centre, b.centre) && std::abs(a.radius - b.radius) < 2e-3;
}
bool SameArc(const Piece& a, const Piece& b) {
    return SameCircle(a, b) && e2e::near(a.start, b.start) && e2e::near(a.end, b.end);
}

Piece Of(const host::db::Entity* e) {
    Piece p;
    if (const auto* line = dynamic_cast<const host::db::Line*>(e)) {
        p.start = line->start();
        p.end = line->end();
    } else if (const auto* arc = dynamic_cast<const host::db::Arc*>(e)) {
        p = {'A', arc->startPoint(), arc->endPoint(), arc->center(), arc->radius()};
    } else if (const auto* circle = dynamic_cast<const host::db::Circle*>(e)) {
        p = {'C', {}, {}, circle->center(), circle->radius()};
    } else {
        p.kind = '?';
    }
    return p;
}

// The cutting pieces of a drawing's path groups (lines drawn CONTINUOUS, and arcs).
std::vector<Piece> PathCuts(const host::db::Database& db) {
    std::vector<Piece> cuts;
    const auto* groups = dynamic_cast<const host::db::Dictionary*>(db.peek(db.groupDictionaryId()));
    for (int n = 1; groups != nullptr; ++n) {
        const host::db::ObjectId id = groups->getAt("DOROZ_" + std::to_string(n));
        if (id.isNull()) break;
        for (host::db::ObjectId m : dynamic_cast<const host::db::Group*>(db.peek(id))->allEntityIds()) {
            const auto* e = dynamic_cast<const host::db::Entity*>(db.peek(m));
            const Piece p = Of(e);
            if (p.kind == 'A' || (p.kind == 'L' && host::sys::equalsNoCase(e->linetype(), "CONTINUOUS"))) {
                cuts.push_back(p);
            }
        }
    }
    return cuts;
}

// The imported drawing's cutting pieces (colour 5).
std::vector<Piece> ImportedCuts(const host::db::Database& db, int& rapids) {
    std::vector<Piece> cuts;
    rapids = 0;
    const auto* ms = dynamic_cast<const host::db::BlockTableRecord*>(db.peek(db.modelSpaceId()));
    for (host::db::ObjectId id : ms->entityIds()) {
        const auto* e = dynamic_cast<const host::db::Entity*>(db.peek(id));
        if (e->colorIndex() == 5) cuts.push_back(Of(e));
        rapids += e->colorIndex() == 3 ? 1 : 0;
    }
    return cuts;
}

std::string Describe(const Piece& p) {
    return std::string(1, p.kind) + " " + Point(p.start) + "-" + Point(p.end) + " c" + Point(p.centre) + " r" +
           std::to_string(p.radius);
}

// Every cutting piece of the imported drawing lies on the path the program was written from, within the program's
// precision (a full circle on the path's two half circles), and every piece of the path is imported.
void ExpectImportFollowsThePath(const fs::path& imported, const fs::path& pathDrawing) {
    host::dxf::ReadResult path = host::dxf::readDxfFile(pathDrawing);
    host::dxf::ReadResult back = host::dxf::readDxfFile(imported);
    ASSERT_TRUE(path) << path.error;
    ASSERT_TRUE(back) << back.error;
    const std::vector<Piece> cuts = PathCuts(*path.database);
    int rapids = 0;
    const std::vector<Piece> got = ImportedCuts(*back.database, rapids);
    ASSERT_GT(cuts.size(), 10u);
    EXPECT_GT(rapids, 0);
    for (const Piece& p : got) {
        bool found = false;
        for (const Piece& c : cuts) {
            found = found || (p.kind == 'L' && c.kind == 'L' && SameLine(p, c)) ||
                    (p.kind == 'A' && c.kind == 'A' && SameArc(p, c)) ||
                    (p.kind == 'C' && c.kind == 'A' && SameCircle(p, c));
        }
        EXPECT_TRUE(found) << "imported " << Describe(p) << " is not on the path";
    }
    for (const Piece& c : cuts) {
        bool found = false;
        for (const Piece& p : got) {
            found = found || (p.kind == 'L' && c.kind == 'L' && SameLine(p, c)) ||
                    (p.kind == 'A' && c.kind == 'A' && SameArc(p, c)) ||
                    (p.kind == 'C' && c.kind == 'A' && SameCircle(p, c));
        }
        EXPECT_TRUE(found) << "the path's " << Describe(c) << " was not imported";
    }
}

std::string PostRegistry(const std::string& postprocessor) {
    return std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
                       "\"LangMenu\"=\"EN\"\r\n\"Postprocessor\"=\"") +
           postprocessor + "\"\r\n";
}

const fs::path kSource = KESTRION_SOURCE_DIR;
constexpr const char* kPostprocessors[] = {"FANUC.MXT", "LINUXCNC_PLASMA.MXT", "LINUXCNC_WATERJET.MXT"};

// Imports `program` (mode 1: our postprocessors give the centre from the start) beside itself, replacing the
// drawing of that name when there is one; answers the run.
RunResult ImportBack(const ScratchFolder& folder, const fs::path& program) {
    writeBytes(folder / "import.scr", "ImportCNCDWG\nfile \"" + program.string() + "\"\nN\n1\n\noptional Yes\n");
    return cadhost({"--load", NESTING_MODULE, "--registry", (folder / "registry.reg").string(), "--script",
                    (folder / "import.scr").string()},
                   folder);
}

// One run for every shipped postprocessor.
class CncImportRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(CncImportRoundTrip, TheSamplePlatesProgramImportsOntoItsPath) {
    const char* post = GetParam();
    {
        ScratchFolder folder;
        fs::copy_file(kSource / "examples/plate.dxf", folder / "plate.dxf");
        writeBytes(folder / "registry.reg", PostRegistry(post));
        writeBytes(folder / "run.scr", readBytes(kSource / "examples/plate_path.scr"));
        const RunResult made = cadhost({(folder / "plate.dxf").string(), "--load", "laser", "--install",
                                        (kSource / "data").string(), "--registry", (folder / "registry.reg").string(),
                                        "--script", (folder / "run.scr").string(), "--save",
                                        (folder / "saved.dxf").string()},
                                       folder);
        ASSERT_EQ(made.status, 0) << made.err << made.out;
        fs::path program;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().stem() == "plate" && entry.path().extension() != ".dxf") program = entry.path();
        }
        ASSERT_FALSE(program.empty()) << made.out;
        const RunResult r = ImportBack(folder, program);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_FALSE(Has(r.out, "is not read")) << r.out;
        // The program "plate.nc" is saved as "plate.dxf" when the user agrees to replace the drawing it was made
        // from, which is kept as .bak.
        EXPECT_TRUE(fs::exists(folder / "plate.bak"));
        ExpectImportFollowsThePath(folder / "plate.dxf", folder / "saved.dxf");
    }
}

TEST_P(CncImportRoundTrip, ANestedSheetsProgramImportsOntoItsPath) {
    ScratchFolder folder;
    const RunResult made = e2e::cutNestedSheet(folder, PostRegistry(GetParam()), folder / "path.dxf");
    ASSERT_EQ(made.status, 0) << made.err << made.out;
    const RunResult r = ImportBack(folder, folder / "sheet.nc");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_FALSE(Has(r.out, "is not read")) << r.out;
    ExpectImportFollowsThePath(folder / "sheet.dxf", folder / "path.dxf");
}

INSTANTIATE_TEST_SUITE_P(EveryPostprocessor, CncImportRoundTrip, ::testing::ValuesIn(kPostprocessors),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// ImportCNCACAD draws the program in place of the drawing's content: a drawing with unsaved changes asks first, as
// CLOSE does. Before, an ERASE (or any work) since the last save was dropped without a word.
TEST(CncImportSession, ImportIntoAChangedDrawingAsksFirst) {
    const fs::path plate = fs::path(KESTRION_SOURCE_DIR) / "examples" / "plate.dxf";
    const std::size_t all = Entities(plate).size();
    struct Case {
        const char* what;
        std::string answer;
        std::size_t onDisk;     // entities of plate.dxf afterwards
        bool drawn;             // the program is drawn in the drawing
    };
    const std::vector<Case> cases{
        {"Cancel", "Cancel\n", all, false},
        {"Esc", "^C\n", all, false},
        {"No", "No\n", all, true},
        {"Yes", "Yes\n", all - 1, true},
        {"Enter (Yes)", "\n", all - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::copy_file(plate, folder / "plate.dxf");
        writeBytes(folder / "square.iso", kSquare);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        writeBytes(folder / "run.scr", "ERASE\n60,100\n\nImportCNCACAD\n" + Chosen(folder, {"square.iso"}) +
                                           "N\n1\n\n" + c.answer);
        const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", NESTING_MODULE, "--registry",
                                     registry.string(), "--script", (folder / "run.scr").string(), "--save",
                                     (folder / "shown.dxf").string()},
                                    folder);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(Has(r.out, "Save changes to plate.dxf? [Yes/No/Cancel] <Yes>: ")) << r.out;
        EXPECT_EQ(Entities(folder / "plate.dxf").size(), c.onDisk) << r.out;
        const std::vector<std::string> shown = Entities(folder / "shown.dxf");
        if (c.drawn) {
            EXPECT_EQ(shown, kSquareEntities) << r.out;
        } else {
            EXPECT_EQ(shown.size(), all - 1) << r.out;
        }
    }
}

// A failed save of an import's drawing leaves everything as it was (the user's drawing, no .bak made for it) and
// the run ends non-zero. The disk is made full by the file size limit: at the copy kept as .bak (the old drawing
// is larger than the limit), or at the new drawing (the old one is small). Before, an empty prog.bak was left, the
// run exited 0, and the next import with Yes replaced prog.dxf with no copy kept.
TEST(CncImportSession, AnImportOnAFullDiskKeepsTheOldDrawingAndFails) {
    struct Case {
        const char* what;
        std::string old;  // the user's prog.dxf
    };
    const std::vector<Case> cases{
        {"the copy kept as .bak fails", std::string(3000, 'o')},
        {"the drawing's own write fails", std::string(900, 'o')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        writeBytes(folder / "prog.nc", kSquare);
        writeBytes(folder / "prog.dxf", c.old);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        const std::string script = "ImportCNCDWG\n" + Chosen(folder, {"prog.nc"}) + "N\n1\n\nYes\n";
        writeBytes(folder / "run.scr", script);
        std::string command = "ulimit -f 2; exec env XDG_CONFIG_HOME=" + e2e::quoted(folder.path().string()) + " " +
                              e2e::quoted(CADHOST_EXE);
        for (const std::string& a : {std::string("--load"), std::string(NESTING_MODULE), std::string("--registry"),
                                     registry.string(), std::string("--script"), (folder / "run.scr").string()})
            command += " " + e2e::quoted(a);
        const int raw = std::system(("(" + command + ") >/dev/null 2>/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
        EXPECT_EQ(readBytes(folder / "prog.dxf"), c.old);
        EXPECT_FALSE(fs::exists(folder / "prog.bak"));

        // With room on the disk, Yes keeps the old drawing as prog.bak.
        const RunResult r = RunImport(folder, script, folder / "current.dxf");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_EQ(readBytes(folder / "prog.bak"), c.old);
        EXPECT_EQ(Entities(folder / "prog.dxf"), kSquareEntities);
    }
}

}  // namespace cnc_import_session
