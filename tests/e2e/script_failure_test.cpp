// A command of a script that fails stops the script there, with status 1 and the line: an OPEN of a drawing that
// is not there, an INSERT of a block the drawing lacks, a command that refuses its work, an answer a prompt refuses,
// a file dialog's file that is not there. Before, a failed OPEN went on with the drawing already open: the lines
// after it drew into that drawing and QSAVE saved over it, exit 0. A command that finds nothing to do and says so
// goes on. Piped input that ends while a command waits stops the run the same way: the command did not do its
// work, and --save saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace script_failure_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;

struct FailCase {
    const char* what;
    std::string failing;  // the failing command's lines; DIR stands for the scratch folder
    std::size_t line;     // the script line the stop names
    const char* says;     // what the stop says
};

TEST(ScriptFailure, AFailedCommandStopsTheScriptWithItsLine) {
    const std::vector<FailCase> cases{
        {"OPEN of a drawing that is not there", "OPEN\nDIR/missing_part.dxf\n", 1,
         "OPEN failed (\"cannot open DIR/missing_part.dxf: no such file\")"},
        {"OPEN of a folder", "OPEN\nDIR\n", 1, "it is a folder, not a drawing"},
        {"OPEN of a file that is no drawing", "OPEN\nDIR/notes.txt\n", 1, "OPEN failed (\"cannot open drawing: "},
        {"INSERT of a block the drawing lacks", "-INSERT\nno_such_block\n", 1, "-INSERT failed"},
        {"a second command failing", "TESTLINE\n5,5\n6,6\n-INSERT\nno_such_block\n", 4, "-INSERT failed"},
        {"QSAVE with no drawing open", "CLOSE\nQSAVE\n", 2, "QSAVE failed (\"No drawing is open"},
        {"a point the prompt refuses", "TESTLINE\nabc\n5,5\n", 2, "the answer \"abc\" is refused: Invalid point"},
        {"a selection word the prompt refuses", "EXPLODE\nQQ\nALL\n\n", 2, "the answer \"QQ\" is refused"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const fs::path drawing = folder / "plate.dxf";
        fs::copy_file(kSource / "examples/plate.dxf", drawing);
        const std::string before = readBytes(drawing);
        writeBytes(folder / "notes.txt", "not a drawing\n");
        std::string script = c.failing + "TESTLINE\n0,0\n10,10\nQSAVE\n";
        for (std::size_t at = script.find("DIR"); at != std::string::npos; at = script.find("DIR"))
            script.replace(at, 3, folder.path().string());
        writeBytes(folder / "run.scr", script);
        const RunResult r = cadhost({drawing.string(), "--load", "testmodule", "--script",
                                     (folder / "run.scr").string(), "--save", (folder / "out.dxf").string()},
                                    folder);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::string says = c.says;
        for (std::size_t at = says.find("DIR"); at != std::string::npos; at = says.find("DIR"))
            says.replace(at, 3, folder.path().string());
        EXPECT_TRUE(has(r.err, "run.scr, line " + std::to_string(c.line) + ": ")) << r.err;
        EXPECT_TRUE(has(r.err, says)) << r.err;
        EXPECT_TRUE(has(r.err, "the script stops here")) << r.err;
        // Nothing after the failed line ran: the drawing open before is as it was, and nothing was saved.
        EXPECT_EQ(readBytes(drawing), before);
        EXPECT_FALSE(has(r.out, "Line from 0.0000,0.0000 to 10.0000,10.0000")) << r.out;
        EXPECT_FALSE(fs::exists(folder / "out.dxf"));
    }
}

// A command that finds nothing to do, and says so, is no failure: the script goes on and saves. EXPLODE of a circle
// or of an empty window (a script that explodes "all" to prepare a drawing without blocks), a purge with nothing to
// purge. Before, an EXPLODE with nothing to explode stopped the script with status 1.
TEST(ScriptFailure, ACommandThatFindsNothingToDoGoesOn) {
    struct Case {
        const char* what;
        const char* lines;
        const char* says;
    };
    const std::vector<Case> cases{
        {"EXPLODE of a circle", "EXPLODE\nC\n23.5,29.9\n24.5,30.1\n\n", "1 object could not be exploded."},
        {"EXPLODE of an empty window", "EXPLODE\nW\n1000,1000\n1001,1001\n\n", "0 found"},
        {"a purge with nothing to purge", "-PURGE\nA\n*\nN\n-PURGE\nA\n*\nN\n", "No unreferenced blocks found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::copy_file(kSource / "examples/plate.dxf", folder / "plate.dxf");
        writeBytes(folder / "run.scr", std::string(c.lines) + "TESTLINE\n0,0\n10,10\n");
        const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", "testmodule", "--script",
                                     (folder / "run.scr").string(), "--save", (folder / "out.dxf").string()},
                                    folder);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, c.says)) << r.out;
        EXPECT_TRUE(has(r.out, "Line from 0.0000,0.0000 to 10.0000,10.0000")) << r.out;
        EXPECT_TRUE(fs::exists(folder / "out.dxf"));
    }
}

// A file dialog given a file that is not there shows "File not found"; a line that does not answer that box stops
// the script at the file's line, and nothing after it runs.
TEST(ScriptFailure, AFileDialogsMissingFileStopsTheScript) {
    ScratchFolder folder;
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    writeBytes(folder / "run.scr", "ImportCNCACAD\nfile " + (folder / "missing.nc").string() + "\nQSAVE\n");
    const RunResult r = cadhost({"--load", NESTING_MODULE, "--registry", registry.string(),
                                 "--script", (folder / "run.scr").string(), "--save", (folder / "out.dxf").string()},
                                folder);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "run.scr, line 2: \"file " + (folder / "missing.nc").string() +
                               "\" is refused by the message box"))
        << r.err;
    EXPECT_TRUE(has(r.err, "File not found")) << r.err;
    EXPECT_TRUE(has(r.err, "the next line (line 3), \"QSAVE\", does not answer it")) << r.err;
    EXPECT_FALSE(fs::exists(folder / "out.dxf"));
}

// Commands piped to cadhost that end while a command waits (a prompt, the program dialog of NCCreate): the run
// stops with status 1 naming the line, and --save saves nothing. Before, the run exited 0 and --save saved.
TEST(ScriptFailure, PipedInputThatEndsInsideACommandSavesNothing) {
    {
        ScratchFolder folder;
        const RunResult r =
            cadhost({"--load", "testmodule", "--save", (folder / "out.dxf").string()}, folder, "TESTLINE\n0,0\n");
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(has(r.err, "standard input, line 2: the input ended while TESTLINE")) << r.err;
        EXPECT_TRUE(has(r.err, "out.dxf was not saved")) << r.err;
        EXPECT_FALSE(fs::exists(folder / "out.dxf"));
    }
    {
        // The program dialog of NCCreate left unanswered: no program, nothing saved.
        ScratchFolder folder;
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        fs::copy_file(kSource / "examples/plate.dxf", folder / "plate.dxf");
        const std::string lines =
            "ERASE\nC\n23.5,29.9\n24.5,30.1\nC\n34.9,18.5\n35.1,19.5\nC\n23.5,89.9\n24.5,90.1\nC\n34.9,78.5\n"
            "35.1,79.5\nW\n50,85\n190,115\n\nNCCreateContour\nNCSliceAuto\nNCCreate\n";
        const RunResult r = cadhost({(folder / "plate.dxf").string(), "--load", "laser", "--install",
                                     (kSource / "data").string(), "--registry", registry.string(), "--save",
                                     (folder / "out.dxf").string()},
                                    folder, lines);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(has(r.err, "the input ended while")) << r.err;
        EXPECT_FALSE(fs::exists(folder / "plate.nc"));
        EXPECT_FALSE(fs::exists(folder / "out.dxf"));
    }
    {
        // Piped input that ends at the command prompt is a run done: --save saves.
        ScratchFolder folder;
        const RunResult r = cadhost({"--load", "testmodule", "--save", (folder / "out.dxf").string()}, folder,
                                    "TESTLINE\n0,0\n1,1\n");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(fs::exists(folder / "out.dxf"));
    }
}

}  // namespace script_failure_test
