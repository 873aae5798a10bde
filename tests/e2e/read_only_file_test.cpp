// A read-only file (mode 444) is refused by every writer, with a message, as a file in a read-only folder is: QSAVE,
// SAVEAS (after Yes to the replace question), --save, --svg, NCCreate's program, the registry and the job's Save As.
// Root may write any file, so the runs are made as the user "nobody" in a folder that user may write; the test
// skips where that cannot be. Before, the new file was renamed over the read-only one ("Saved a.dxf"), since a
// rename needs only the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace read_only_file_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::quoted;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;
constexpr const char* kAsNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";

// Whether a command can run as the user nobody here (setpriv there, and the test run by root).
bool canRunAsNobody() { return std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null") == 0; }

// cadhost run as nobody in `folder`, which nobody may write.
RunResult cadhostAsNobody(const std::vector<std::string>& args, const ScratchFolder& folder) {
    std::string command = std::string(kAsNobody) + "env XDG_CONFIG_HOME=" + quoted(folder.path().string()) + " " +
                          quoted(CADHOST_EXE);
    for (const std::string& a : args) command += " " + quoted(a);
    return e2e::runCommand(command, folder);
}

void makeReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

struct WriterCase {
    const char* what;
    std::string script;              // DIR stands for the folder
    std::vector<std::string> more;   // arguments after the script; DIR as well
    const char* file;                // the read-only file, in the folder
};

TEST(ReadOnlyFile, EveryWriterRefusesAReadOnlyFile) {
    if (!canRunAsNobody()) GTEST_SKIP() << "cannot run cadhost as the user nobody here (setpriv, or not root)";
    const std::vector<WriterCase> cases{
        {"QSAVE of a read-only drawing", "TESTLINE\n0,0\n10,10\nQSAVE\n", {}, "plate.dxf"},
        {"SAVEAS onto a read-only file, Yes", "TESTLINE\n0,0\n10,10\nSAVEAS\nDIR/other.dxf\nYes\n", {}, "other.dxf"},
        {"--save onto a read-only file", "TESTLINE\n0,0\n10,10\n", {"--save", "DIR/out.dxf"}, "out.dxf"},
        {"--svg onto a read-only file", "TESTLINE\n0,0\n10,10\n", {"--svg", "DIR/picture.svg"}, "picture.svg"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::permissions(folder.path(), fs::perms::all);
        const fs::path drawing = folder / "plate.dxf";
        fs::copy_file(kSource / "examples/plate.dxf", drawing);
        const fs::path target = folder / c.file;
        if (c.file != std::string("plate.dxf")) writeBytes(target, "the user's own file\n");
        const std::string before = readBytes(target);
        makeReadOnly(target);
        auto dir = [&](std::string text) {
            for (std::size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR"))
                text.replace(at, 3, folder.path().string());
            return text;
        };
        writeBytes(folder / "run.scr", dir(c.script));
        std::vector<std::string> args{drawing.string(), "--load", "testmodule", "--script",
                                      (folder / "run.scr").string()};
        for (const std::string& m : c.more) args.push_back(dir(m));
        const RunResult r = cadhostAsNobody(args, folder);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(has(r.out + r.err, target.string() + ": the file is read-only")) << r.out << r.err;
        EXPECT_FALSE(has(r.out, "Saved " + target.string())) << r.out;
        EXPECT_EQ(readBytes(target), before);
    }
}

// NCCreate's program onto a read-only program of the same name: Yes at the file dialog's replace question, then
// the write is refused and the program stays.
TEST(ReadOnlyFile, NCCreateRefusesAReadOnlyProgram) {
    if (!canRunAsNobody()) GTEST_SKIP() << "cannot run cadhost as the user nobody here (setpriv, or not root)";
    ScratchFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    fs::permissions(registry, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                                  fs::perms::others_write | fs::perms::group_read | fs::perms::group_write);
    fs::copy_file(kSource / "examples/plate.dxf", folder / "plate.dxf");
    writeBytes(folder / "plate.nc", "(the program the machine runs)\n");
    makeReadOnly(folder / "plate.nc");
    writeBytes(folder / "run.scr",
               "ERASE\nC\n23.5,29.9\n24.5,30.1\nC\n34.9,18.5\n35.1,19.5\nC\n23.5,89.9\n24.5,90.1\nC\n34.9,78.5\n"
               "35.1,79.5\nW\n50,85\n190,115\n\nNCCreateContour\nNCSliceAuto\nNCCreate\nfile Save\nmsgbox Yes\n"
               "dlg ok\n");
    const RunResult r =
        cadhostAsNobody({(folder / "plate.dxf").string(), "--load", "laser", "--install", (kSource / "data").string(),
                         "--registry", registry.string(), "--script", (folder / "run.scr").string()},
                        folder);
    EXPECT_NE(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out + r.err, "plate.nc: the file is read-only")) << r.out << r.err;
    EXPECT_EQ(readBytes(folder / "plate.nc"), "(the program the machine runs)\n");
}

// The registry and the job dialog's Save As onto read-only files: each write is refused with a message naming the
// file, and the file keeps what it held. The job's Save As tells it in a box, which stops a script at the line that
// pressed Save As.
TEST(ReadOnlyFile, TheRegistryAndTheJobsSaveAsRefuseAReadOnlyFile) {
    if (!canRunAsNobody()) GTEST_SKIP() << "cannot run cadhost as the user nobody here (setpriv, or not root)";
    {
        SCOPED_TRACE("the registry");
        ScratchFolder folder;
        fs::permissions(folder.path(), fs::perms::all);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        const std::string before = readBytes(registry);
        makeReadOnly(registry);
        writeBytes(folder / "run.scr", "KestrionLangRU\n");
        const RunResult r =
            cadhostAsNobody({"--load", "laser", "--install", (kSource / "data").string(), "--registry",
                             registry.string(), "--script", (folder / "run.scr").string()},
                            folder);
        EXPECT_TRUE(has(r.out + r.err, registry.string() + ": the file is read-only")) << r.out << r.err;
        EXPECT_EQ(readBytes(registry), before);
    }
    {
        SCOPED_TRACE("the job's Save As");
        ScratchFolder folder;
        fs::permissions(folder.path(), fs::perms::all);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        fs::permissions(registry, fs::perms::all);
        writeBytes(folder / "job.nst", "the notes kept\n");
        makeReadOnly(folder / "job.nst");
        writeBytes(folder / "run.scr",
                   "OpenFileNesting\noptional msgbox OK\ndlg set Width 1000\ndlg set Height 500\n"
                   "dlg press \"Add Stock Rectangle\"\ndlg tab Parts\ndlg set Width 100\ndlg set Height 50\n"
                   "dlg press \"Add Part Rectangle\"\ndlg press \"Save As...\"\nfile " +
                       (folder / "job.nst").string() + "\nmsgbox Yes\ndlg cancel\n");
        const RunResult r =
            cadhostAsNobody({"--load", "nesting", "--install", (kSource / "data").string(), "--registry",
                             registry.string(), "--script", (folder / "run.scr").string()},
                            folder);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(has(r.err, "run.scr, line 10: \"dlg press \"Save As...\"\" is refused by the message box"))
            << r.err;
        EXPECT_TRUE(has(r.err, "job.nst: the file is read-only")) << r.err;
        EXPECT_EQ(readBytes(folder / "job.nst"), "the notes kept\n");
    }
}

}  // namespace read_only_file_test
