// The nesting puts its job's blocks and its sheets in place of the current drawing's content. A drawing that
// belonged to a file stops belonging to it then, so that no later save writes the nesting over that file. Before,
// a part drawing opened and nested from, then closed with Enter, was replaced on disk by the sheet; and QSAVE
// after NextListNesting wrote the next sheet over the sheet saved (and cut) before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"

namespace nesting_drawing_file_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

// The part drawings of the nesting's tests, and a job of two of them on one stock of 250 x 150 loaded through the job
// dialog (DIR is the test's folder).
fs::path FixtureFolder() {
    return fs::path(KESTRION_SOURCE_DIR) / "nesting" / "drawings" / "tests" / "fixtures";
}
constexpr const char* kJob =
    "Kestrion Nesting TQ450\r\n\r\nSt37\r\n1.0037\r\n7.85e-06\r\n3\r\n\r\n\r\n10\r\n4\r\n4\r\n\r\n\r\n"
    "1\r\n0\r\nStosk_250x150\r\nStosk_250x150\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n\r\n\r\n"
    "2\r\n"
    "2\r\nflange.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
    "2\r\nlshape.dwg\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n"
    "\r\n\r\n0\r\n";
constexpr const char* kLoadJob = "OpenFileNesting\ndlg press Load\nfile DIR/job.nst\ndlg press OK\n";

TEST(NestingDrawingFile, TheNestingNeverWritesOverTheFileOfTheDrawingItReplaces) {
    const fs::path source = KESTRION_SOURCE_DIR;
    const fs::path drawings = FixtureFolder();
    const char* job = kJob;
    const std::string loadJob = kLoadJob;
    struct Case {
        const char* what;
        std::string script;      // run on flange.dxf, the part drawing opened
        const char* keptFile;    // a file that must hold what it held before the nesting drew over its drawing
        const char* newFile;     // the file the nesting's drawing is saved as at the end
    };
    const std::vector<Case> cases{
        {"a job loaded, CLOSE and Enter", loadJob + "CLOSE\n\nDIR/job_blocks.dxf\n", "flange.dxf", "job_blocks.dxf"},
        {"nested, QSAVE", loadJob + "StartNestingAdv\ndlg ok\nQSAVE\nDIR/sheet.dxf\n", "flange.dxf", "sheet.dxf"},
        {"the sheet saved, then drawn again, QSAVE",
         loadJob + "StartNestingAdv\ndlg ok\nSAVEAS\nDIR/sheet1.dxf\nERASE\nALL\n\nQSAVE\nNextListNesting\nQSAVE\n"
                   "DIR/again.dxf\n",
         "sheet1.dxf", "again.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        for (const char* name : {"flange", "lshape"})
            fs::copy_file(drawings / (std::string(name) + ".dxf"), folder / (std::string(name) + ".dxf"));
        writeBytes(folder / "job.nst", job);
        writeBytes(folder / "registry.reg",
                   "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
                   "\"LangMenu\"=\"EN\"\r\n");
        std::string script = c.script;
        for (std::size_t at = script.find("DIR"); at != std::string::npos;
             at = script.find("DIR", at + folder.path().string().size()))
            script.replace(at, 3, folder.path().string());
        writeBytes(folder / "run.scr", script);
        const std::string flange = readBytes(folder / "flange.dxf");
        const RunResult r = cadhost({(folder / "flange.dxf").string(), "--load", "nesting,laser", "--install",
                                     (source / "data").string(), "--registry", (folder / "registry.reg").string(),
                                     "--script", (folder / "run.scr").string()},
                                    folder);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(has(r.out, std::string(c.keptFile) + " is kept as it is on disk")) << r.out;
        EXPECT_EQ(readBytes(folder / "flange.dxf"), flange);
        if (std::string(c.keptFile) == "sheet1.dxf") {
            // What was saved of the first sheet stays: the sheet with everything erased, not the sheet drawn again.
            EXPECT_FALSE(has(readBytes(folder / "sheet1.dxf"), "INSERT")) << r.out;
        }
        EXPECT_TRUE(fs::exists(folder / c.newFile)) << r.out;
    }
}

// A sheet saved as a file and changed since (a point added to sheet1.dxf) is not dropped by a command that puts
// another drawing in its place: each asks "Save changes to sheet1.dxf?" as OPEN does. Yes saves the change into
// sheet1.dxf, No drops it, Cancel and Esc leave the drawing and its file as they are (a QSAVE then saves the change).
// Before, NextListNesting, the job dialog's OK and a second run of the nesting dropped the change without a word.
TEST(NestingDrawingFile, ACommandThatReplacesAChangedSheetFileAsksFirst) {
    const fs::path source = KESTRION_SOURCE_DIR;
    const fs::path drawings = FixtureFolder();
    const char* job = kJob;
    const std::string loadJob = kLoadJob;
    // The nest, its sheet saved as sheet1.dxf, and a change made to it since.
    const std::string changedSheet = loadJob + "StartNestingAdv\ndlg ok\nSAVEAS\nDIR/sheet1.dxf\nPOINT\n1,1\n";
    const std::vector<std::pair<const char*, std::string>> doors{
        {"NextListNesting", "NextListNesting\n"},
        {"PrevListNesting", "PrevListNesting\n"},
        {"DrawPartNesting", "DrawPartNesting\n"},
        {"the job dialog's OK", loadJob},
        {"the nesting run again", "StartNestingAdv\n"},
    };
    struct Answer {
        const char* what;
        const char* lines;    // the answer, and what follows it
        bool savedWithPoint;  // sheet1.dxf holds the point at the end
        bool goesOn;          // the command goes on
    };
    const std::vector<Answer> answers{
        {"Yes", "Yes\n", true, true},
        {"No", "No\n", false, true},
        {"Cancel, then QSAVE", "Cancel\nQSAVE\n", true, false},
        {"Esc, then QSAVE", "^C\nQSAVE\n", true, false},
    };
    for (const auto& [door, lines] : doors) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(door) + ", " + a.what);
            ScratchFolder folder;
            for (const char* name : {"flange", "lshape"})
                fs::copy_file(drawings / (std::string(name) + ".dxf"), folder / (std::string(name) + ".dxf"));
            writeBytes(folder / "job.nst", job);
            writeBytes(folder / "registry.reg",
                       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]"
                       "\r\n\"LangMenu\"=\"EN\"\r\n");
            // The nesting run again shows its report after the question.
            const bool reported = a.goesOn && std::string(door) == "the nesting run again";
            std::string script = changedSheet + lines + a.lines + (reported ? "dlg ok\n" : "");
            for (std::size_t at = script.find("DIR"); at != std::string::npos;
                 at = script.find("DIR", at + folder.path().string().size()))
                script.replace(at, 3, folder.path().string());
            writeBytes(folder / "run.scr", script);
            const RunResult r = cadhost({(folder / "flange.dxf").string(), "--load", "nesting,laser", "--install",
                                         (source / "data").string(), "--registry",
                                         (folder / "registry.reg").string(), "--script",
                                         (folder / "run.scr").string()},
                                        folder);
            ASSERT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_TRUE(has(r.out, "Save changes to sheet1.dxf? [Yes/No/Cancel] <Yes>: ")) << r.out;
            const std::string sheet = readBytes(folder / "sheet1.dxf");
            EXPECT_EQ(has(sheet, "\nPOINT\r\n") || has(sheet, "\nPOINT\n"), a.savedWithPoint) << r.out;
        }
    }
}

}  // namespace nesting_drawing_file_test
