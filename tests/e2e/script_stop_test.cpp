// A script stops at a box that reports a refused value, unless its next line answers that box. Before, the box was
// answered by the next dialog line ("The message box is answered OK; the line goes to the dialog beneath"), so a
// feed of 1500,0 wrote the program with the old F300, a job quantity of 2.5 saved the job with 1, an edge offset
// "abc" and a stock width "4x00" (no stock row) went by, and cadhost exited 0; and "optional msgbox OK", written for
// a box shown only the first time, answered a "File not found" instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace script_stop_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;

// The sample's drawing aids erased, its contours and path made: the program dialog is the next step.
const std::string kPlatePath =
    "ERASE\nC\n23.5,29.9\n24.5,30.1\nC\n34.9,18.5\n35.1,19.5\nC\n23.5,89.9\n24.5,90.1\nC\n34.9,78.5\n35.1,79.5\n"
    "W\n50,85\n190,115\n\nNCCreateContour\nNCSliceAuto\nNCCreate\nfile Save\n";
// The job dialog with a stock of 1000 x 500 and a part of 100 x 50, ready to be saved.
const std::string kJob =
    "StartNestingAdv\nmsgbox OK\ndlg set Width 1000\ndlg set Height 500\ndlg press \"Add Stock Rectangle\"\n"
    "dlg tab Parts\ndlg set Width 100\ndlg set Height 50\ndlg press \"Add Part Rectangle\"\n";

struct Case {
    const char* what;
    bool laser;            // the program dialog of the cutting-path module, else the nesting job dialog
    std::string refused;   // the line whose value is refused
    const char* boxSays;   // what the box says
    std::string after;     // the script's lines after the refused one
    const char* written;   // the file the script's end writes
};

RunResult RunCase(const ScratchFolder& folder, const Case& c, const std::string& answer) {
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    std::string script = (c.laser ? kPlatePath : kJob) + c.refused + "\n" + answer + c.after;
    for (std::size_t at = script.find("DIR/"); at != std::string::npos; at = script.find("DIR/"))
        script.replace(at, 3, folder.path().string());
    writeBytes(folder / "run.scr", script);
    std::vector<std::string> args{"--load", c.laser ? "laser" : NESTING_MODULE, "--install",
                                  (kSource / "data").string(), "--registry", registry.string(), "--script",
                                  (folder / "run.scr").string()};
    if (c.laser) {
        fs::copy_file(kSource / "examples/plate.dxf", folder / "plate.dxf");
        args.insert(args.begin(), (folder / "plate.dxf").string());
    }
    return e2e::cadhost(args, folder);
}

// The line number of the line after the refused one.
std::size_t LineAfterRefused(const Case& c) {
    const std::string before = (c.laser ? kPlatePath : kJob) + c.refused + "\n";
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
}

TEST(ScriptStop, ABoxThatRefusesAValueStopsTheScriptUnlessTheNextLineAnswersIt) {
    const std::vector<Case> cases{
        {"a cutting feed of 1500,0", true, "dlg set \"Cutting feed\" 1500,0", "Invalid symbol in the string - 1500,0",
         "dlg ok\n", "plate.nc"},
        {"a job quantity of 2.5", false, "dlg set 223 1 6 2.5", "2.5",
         "dlg press \"Save As...\"\nfile DIR/job.nst\ndlg cancel\n", "job.nst"},
        {"an edge offset abc", false, "dlg set 229 abc", "abc",
         "dlg press \"Save As...\"\nfile DIR/job.nst\ndlg cancel\n", "job.nst"},
        {"a stock width 4x00", false, "dlg tab Stock\ndlg set Width 4x00", "4x00",
         "dlg set Height 400\ndlg press \"Add Stock Rectangle\"\ndlg press \"Save As...\"\nfile DIR/job.nst\n"
         "dlg cancel\n",
         "job.nst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The next line is for the dialog: the script stops at the refused line, named with what the box says
            // and the line after it that does not answer the box, and nothing is written. Before, the stop named
            // only the line after the refused one.
            ScratchFolder folder;
            const RunResult r = RunCase(folder, c, "");
            EXPECT_EQ(r.status, 1) << r.err << r.out;
            const std::string next = c.after.substr(0, c.after.find('\n'));
            const std::string refusedLine = c.refused.substr(c.refused.rfind('\n') + 1);
            EXPECT_TRUE(has(r.err, "cadhost: " + (folder / "run.scr").string() + ", line " +
                                       std::to_string(LineAfterRefused(c) - 1) + ": \"" + refusedLine +
                                       "\" is refused by the message box "))
                << r.err;
            EXPECT_TRUE(has(r.err, c.boxSays)) << r.err;
            EXPECT_TRUE(has(r.err, "and the next line (line " + std::to_string(LineAfterRefused(c)) + "), \"" + next +
                                       "\", does not answer it"))
                << r.err;
            EXPECT_FALSE(fs::exists(folder / c.written)) << r.out;
        }
        {
            // msgbox OK answers the box: the script goes on with the value the field kept.
            ScratchFolder folder;
            const RunResult r = RunCase(folder, c, "msgbox OK\n");
            EXPECT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_TRUE(fs::exists(folder / c.written)) << r.out;
        }
        {
            // An optional answer does not answer a box that reports a refusal.
            ScratchFolder folder;
            const RunResult r = RunCase(folder, c, "optional msgbox OK\n");
            EXPECT_EQ(r.status, 1) << r.err << r.out;
            EXPECT_TRUE(has(r.out, "The message box reports a failure: the optional answer is passed over")) << r.out;
            EXPECT_TRUE(has(r.err, c.boxSays)) << r.err;
            EXPECT_FALSE(fs::exists(folder / c.written)) << r.out;
        }
    }
}

// A job remembered from the last run whose part drawing is gone: the job dialog opens with "File not found". The
// answer written for the box of the first run ("No nesting job was opened before") is not taken for it.
TEST(ScriptStop, AnOptionalAnswerDoesNotAnswerAFailure) {
    ScratchFolder folder;
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    fs::copy_file(kSource / "nesting/drawings/tests/fixtures/flange.dxf", folder / "angle.dxf");
    auto run = [&](const std::string& script) {
        writeBytes(folder / "run.scr", script);
        return e2e::cadhost({"--load", NESTING_MODULE, "--install", (kSource / "data").string(), "--registry",
                             registry.string(), "--script", (folder / "run.scr").string()},
                            folder);
    };
    const std::string job = (folder / "job.nst").string();
    const RunResult first = run("OpenFileNesting\noptional msgbox OK\ndlg set Width 1000\ndlg set Height 500\n"
                                "dlg press \"Add Stock Rectangle\"\ndlg tab Parts\ndlg press \"Add Part DWG\"\n"
                                "file \"" + (folder / "angle.dxf").string() + "\"\ndlg press \"Save As...\"\nfile " +
                                job + "\ndlg press OK\n");
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    ASSERT_TRUE(fs::exists(job)) << first.out;
    fs::remove(folder / "angle.dxf");
    const RunResult second = run("OpenFileNesting\noptional msgbox OK\ndlg press Clear\ndlg cancel\n");
    EXPECT_EQ(second.status, 1) << second.err << second.out;
    EXPECT_TRUE(has(second.err, "run.scr, line 3: \"dlg press Clear\" does not answer the message box")) << second.err;
    EXPECT_TRUE(has(second.err, "File not found")) << second.err;
    EXPECT_TRUE(has(second.err, "angle.dxf")) << second.err;
}

}  // namespace script_stop_test
