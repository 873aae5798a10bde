// A run ended from outside (SIGTERM: a nightly's time limit, a shutdown; SIGHUP: the terminal closed) with unsaved
// changes keeps them in a recovery file beside the drawing ("plate.recover.dxf", an older one never written over),
// leaves the drawing's own file as it was, and the next open of that drawing names the recovery file. Before, the
// run ended with the changes lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/tables.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/terminal_session.h"

namespace recovery_file_test {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::has;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;

// True when the drawing file reads and holds the line typed before the signal, from 0,0 to 77,0.
bool holdsTheLine(const fs::path& file) {
    host::dxf::ReadResult read = host::dxf::readDxfFile(file);
    if (!read) return false;
    const host::db::Database& db = *read.database;
    const auto* ms = dynamic_cast<const host::db::BlockTableRecord*>(db.peek(db.modelSpaceId()));
    for (host::db::ObjectId id : ms->entityIds()) {
        const auto* line = dynamic_cast<const host::db::Line*>(db.peek(id));
        if (line && line->start().x == 0.0 && line->end().x == 77.0 && line->end().y == 0.0) return true;
    }
    return false;
}

struct SignalCase {
    const char* what;
    int signal;
    bool insidePrompt;  // the signal comes while a second TESTLINE waits for its next point
};

TEST(RecoveryFile, ARunEndedBySignalKeepsItsUnsavedChangesBesideTheDrawing) {
    const std::vector<SignalCase> cases{
        {"SIGTERM at the command prompt", SIGTERM, false},
        {"SIGTERM inside a prompt", SIGTERM, true},
        {"SIGHUP at the command prompt", SIGHUP, false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const fs::path drawing = folder / "plate.dxf";
        fs::copy_file(kSource / "examples/plate.dxf", drawing);
        const std::string before = readBytes(drawing);
        // An older recovery file is kept: the new one takes the next name.
        writeBytes(folder / "plate.recover.dxf", "an older recovery\n");
        {
            e2e::Terminal t(folder, {drawing.string(), "--load", "testmodule"});
            ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
            t.type("TESTLINE\r0,0\r77,0\r");
            ASSERT_TRUE(t.waitFor("Line from 0.0000,0.0000 to 77.0000,0.0000")) << t.screen();
            ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
            if (c.insidePrompt) {
                t.type("TESTLINE\r5,5\r");
                ASSERT_TRUE(t.waitFor("Next point: ")) << t.screen();
            }
            t.sendSignal(c.signal);
            EXPECT_EQ(t.exitStatus(), 128 + c.signal) << t.screen();
            EXPECT_TRUE(has(t.screen(), "the unsaved changes of plate.dxf are kept in " +
                                            (folder / "plate.recover-2.dxf").string()))
                << t.screen();
        }
        EXPECT_EQ(readBytes(drawing), before);
        EXPECT_EQ(readBytes(folder / "plate.recover.dxf"), "an older recovery\n");
        EXPECT_TRUE(holdsTheLine(folder / "plate.recover-2.dxf"));

        // The next open of the drawing names both recovery files.
        writeBytes(folder / "run.scr", "OPEN\n" + drawing.string() + "\n");
        const e2e::RunResult r = cadhost({"--script", (folder / "run.scr").string()}, folder);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Unsaved work on plate.dxf is kept in " + (folder / "plate.recover-2.dxf").string()))
            << r.out;
        EXPECT_TRUE(has(r.out, "Unsaved work on plate.dxf is kept in " + (folder / "plate.recover.dxf").string()))
            << r.out;
    }
}

// Nothing unsaved: the run ends on the signal and writes nothing.
TEST(RecoveryFile, NothingUnsavedWritesNoRecoveryFile) {
    ScratchFolder folder;
    const fs::path drawing = folder / "plate.dxf";
    fs::copy_file(kSource / "examples/plate.dxf", drawing);
    e2e::Terminal t(folder, {drawing.string(), "--load", "testmodule"});
    ASSERT_TRUE(t.waitFor("Command: ")) << t.screen();
    t.sendSignal(SIGTERM);
    EXPECT_EQ(t.exitStatus(), 128 + SIGTERM) << t.screen();
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(has(entry.path().filename().string(), ".recover")) << entry.path();
}

// Commands piped from another program that is still there (a nightly's feeder): SIGTERM while cadhost waits for
// the next line ends the run with the changes kept, and --save saves nothing.
TEST(RecoveryFile, SigtermWhilePipedInputWaitsKeepsTheChanges) {
    ScratchFolder folder;
    const fs::path drawing = folder / "plate.dxf";
    fs::copy_file(kSource / "examples/plate.dxf", drawing);
    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    const std::string out = (folder / "stdout.txt").string(), err = (folder / "stderr.txt").string();
    const std::string save = (folder / "out.dxf").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(feed[0], 0);
        ::close(feed[0]);
        ::close(feed[1]);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        const std::string d = drawing.string();
        std::vector<char*> argv{const_cast<char*>(CADHOST_EXE), const_cast<char*>(d.c_str()),
                                const_cast<char*>("--load"), const_cast<char*>("testmodule"),
                                const_cast<char*>("--save"), const_cast<char*>(save.c_str()), nullptr};
        ::execv(CADHOST_EXE, argv.data());
        ::_exit(127);
    }
    ::close(feed[0]);
    const std::string lines = "TESTLINE\n0,0\n77,0\n";
    ASSERT_EQ(::write(feed[1], lines.data(), lines.size()), ssize_t(lines.size()));
    for (int i = 0; i < 600 && !has(readBytes(out), "Line from 0.0000,0.0000 to 77.0000,0.0000"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(has(readBytes(out), "Line from")) << readBytes(out) << readBytes(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(feed[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status << readBytes(err);
    EXPECT_TRUE(has(readBytes(err), "cadhost: ended by SIGTERM")) << readBytes(err);
    EXPECT_TRUE(holdsTheLine(folder / "plate.recover.dxf"));
    EXPECT_FALSE(fs::exists(save));
}

}  // namespace recovery_file_test
