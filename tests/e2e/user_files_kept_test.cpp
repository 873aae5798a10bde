// The files a user has are replaced only when the user says so. Before, ImportCNCDWG saved each program's drawing
// over the drawing of the same name beside it (the nested sheet "sheet1.dxf" beside its program "sheet1.nc", the
// drawing a program was made from) and over its backup (prog.bak held the old prog.dxf, the user's notes gone; a
// second import put the first import there, so the original drawing was gone too), and wrote Import_ISO_DWG.log
// among the programs unasked; "--svg victim.dxf" and "--play-svg victim.dxf" turned a drawing into a picture with
// exit status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace user_files_kept_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;
constexpr const char* kProgram = "G90\nG00 X0 Y0\nG01 X10 Y0\nX10 Y10\nX0 Y10\nX0 Y0\nM30\n";

// Every file of the folder with its bytes, the streams of the runs and the user's folder of the product left out.
std::map<std::string, std::string> FilesOf(const ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with("std") || name == "run.scr" || name == "registry.reg")
            continue;
        files[name] = readBytes(entry.path());
    }
    return files;
}

// ImportCNCDWG of the programs `names` of the folder, with the answers after the three questions.
RunResult Import(const ScratchFolder& folder, const std::vector<std::string>& names, const std::string& answers) {
    const fs::path registry = e2e::writeLanguageRegistry(folder);
    std::string script = "ImportCNCDWG\nfile";
    for (const std::string& name : names) script += " \"" + (folder / name).string() + "\"";
    writeBytes(folder / "run.scr", script + "\nN\n0\n1\n" + answers);
    return e2e::cadhost({"--load", NESTING_MODULE, "--registry", registry.string(), "--script",
                         (folder / "run.scr").string()},
                        folder);
}

TEST(UserFilesKept, TheImportAsksBeforeItReplacesADrawingAndNeverWritesOverABackup) {
    struct Case {
        const char* what;
        std::vector<std::string> programs;
        std::map<std::string, std::string> before;  // the user's files beside the programs
        std::string answers;
        int status;
        std::map<std::string, std::string> changed;  // file: "new" (made or replaced), "gone"; the rest unchanged
    };
    const std::string drawing = "the user's drawing";
    const std::string notes = "the user's notes";
    const std::vector<Case> cases{
        {"a drawing and its backup, No", {"prog.nc"}, {{"prog.dxf", drawing}, {"prog.bak", notes}}, "No\n", 0,
         {{"prog_2.dxf", "new"}}},
        {"a drawing and its backup, Enter keeps them", {"prog.nc"}, {{"prog.dxf", drawing}, {"prog.bak", notes}},
         "\n", 0, {{"prog_2.dxf", "new"}}},
        {"a drawing and its backup, Esc stops the import there", {"prog.nc"},
         {{"prog.dxf", drawing}, {"prog.bak", notes}}, "^C\n", 0, {}},
        {"a drawing and its backup, Yes: the backup the user has stays", {"prog.nc"},
         {{"prog.dxf", drawing}, {"prog.bak", notes}}, "Yes\n", 0, {{"prog.dxf", "new"}}},
        {"a drawing without a backup, Yes: it becomes the backup", {"prog.nc"}, {{"prog.dxf", drawing}}, "Yes\n",
         0, {{"prog.dxf", "new"}, {"prog.bak", drawing}}},
        {"a script that does not answer stops, nothing written", {"prog.nc"},
         {{"prog.dxf", drawing}, {"prog.bak", notes}}, "", 1, {}},
        {"the nested sheet beside its program, No", {"sheet1.nc"}, {{"sheet1.dxf", drawing}}, "No\n", 0,
         {{"sheet1_2.dxf", "new"}}},
        {"a free name is free of the user's files too", {"prog.nc"},
         {{"prog.dxf", drawing}, {"prog_2.dxf", notes}}, "No\n", 0, {{"prog_3.dxf", "new"}}},
        {"no drawing there: nothing asked", {"prog.nc"}, {{"prog.bak", notes}}, "", 0, {{"prog.dxf", "new"}}},
        {"a file named like the log among the programs stays", {"prog.nc"},
         {{"Import_ISO_DWG.log", notes}}, "", 0, {{"prog.dxf", "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        for (const std::string& program : c.programs) writeBytes(folder / program, kProgram);
        for (const auto& [name, bytes] : c.before) writeBytes(folder / name, bytes);
        const std::map<std::string, std::string> before = FilesOf(folder);
        const RunResult r = Import(folder, c.programs, c.answers);
        EXPECT_EQ(r.status, c.status) << r.err << r.out;
        const std::map<std::string, std::string> after = FilesOf(folder);
        for (const auto& [name, bytes] : before) {
            const auto change = c.changed.find(name);
            if (change == c.changed.end()) {
                EXPECT_EQ(after.count(name) ? after.at(name) : "<gone>", bytes) << name << "\n" << r.out;
            } else if (change->second == "new") {
                EXPECT_NE(after.count(name) ? after.at(name) : bytes, bytes) << name << "\n" << r.out;
            } else {
                EXPECT_EQ(after.count(name) ? after.at(name) : "<gone>", change->second) << name << "\n" << r.out;
            }
        }
        for (const auto& [name, bytes] : after) {
            if (before.count(name)) continue;
            const auto change = c.changed.find(name);
            EXPECT_TRUE(change != c.changed.end()) << name << " was written unasked\n" << r.out;
            if (change != c.changed.end() && change->second != "new") {
                EXPECT_EQ(bytes, change->second) << name;
            }
        }
        if (c.status == 0) {
            EXPECT_TRUE(has(r.out, "The import's log is " + (folder / "kestrion" / "Import_ISO_DWG.log").string()))
                << r.out;
        }
    }
}

// Two imports of one program, Yes each time: the drawing the user had is still the backup after the second.
TEST(UserFilesKept, ASecondImportKeepsTheOriginalDrawingAsTheBackup) {
    ScratchFolder folder;
    writeBytes(folder / "prog.nc", kProgram);
    writeBytes(folder / "prog.dxf", "the user's drawing");
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = Import(folder, {"prog.nc"}, "Yes\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
    }
    EXPECT_EQ(readBytes(folder / "prog.bak"), "the user's drawing");
    EXPECT_TRUE(has(readBytes(folder / "prog.dxf"), "LINE"));
}

// A picture target that is a drawing is refused before anything runs, and the drawing stays as it was.
TEST(UserFilesKept, APictureIsNeverWrittenOverADrawing) {
    struct Case {
        const char* option;
        const char* target;     // DRAWING: the drawing opened; OTHER: another DXF file; SAVED: the --save target
        const char* contents;   // what a target of its own holds first ("" : none)
        bool refused;
    };
    const Case cases[] = {
        {"--svg", "DRAWING", "", true},          {"--play-svg", "DRAWING", "", true},
        {"--svg", "OTHER", "", true},            {"--play-svg", "OTHER", "", true},
        {"--svg", "new.dxf", "", true},          {"--play-svg", "NEW.DXF", "", true},
        {"--svg", "plate.bak", "", true},        {"--svg", "SAVED", "", true},
        {"--svg", "drawing.svg", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n", true},
        {"--svg", "old.svg", "<svg/>", false},   {"--play-svg", "out.svg", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target);
        ScratchFolder folder;
        const fs::path plate = folder / "plate.dxf";
        fs::copy_file(kSource / "laser/contours/tests/fixtures/plate_two_holes.dxf", plate);
        fs::copy_file(plate, folder / "other.dxf");
        const std::string target = c.target;
        fs::path path = target == "DRAWING" ? plate
                        : target == "OTHER" ? folder / "other.dxf"
                        : target == "SAVED" ? folder / "saved.svg"
                                            : folder / target;
        if (*c.contents) writeBytes(path, c.contents);
        const std::map<std::string, std::string> before = FilesOf(folder);
        std::vector<std::string> args{plate.string(), c.option, path.string()};
        if (target == "SAVED") args.insert(args.end(), {"--save", path.string()});
        const RunResult r = e2e::cadhost(args, folder);
        if (c.refused) {
            EXPECT_EQ(r.status, 2) << r.err << r.out;
            EXPECT_TRUE(has(r.err, "give the picture a name of its own")) << r.err;
            EXPECT_EQ(FilesOf(folder), before);
        } else {
            EXPECT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_TRUE(has(readBytes(path), "<svg")) << r.out;
            EXPECT_EQ(readBytes(plate), before.at("plate.dxf"));
        }
    }
}

// Every other command that writes a file the user may have asks first, and Enter (or No) keeps the file: the
// program of NCCreate, a material saved from NCConfig, a job saved from the job dialog, a drawing by SAVEAS.
TEST(UserFilesKept, EveryCommandThatWritesAFileAsksAndEnterKeepsIt) {
    struct Case {
        const char* what;
        const char* modules;
        const char* kept;    // the file there before, under the run's folder ("data/..." is the installation)
        std::string script;  // DIR stands for the run's folder
    };
    const std::vector<Case> cases{
        {"NCCreate onto a program", "laser", "plate.nc",
         "NCCreateContour\nNCSliceAuto\nNCCreate\nfile DIR/plate.nc\n\nfile cancel\n"},
        {"NCConfig's material Save As onto a material", "laser", "data/material/STEEL.MAT",
         "NCConfig\ndlg press \"Save As...\"\nfile DIR/data/material/STEEL.MAT\n\nfile cancel\ndlg cancel\n"},
        {"the job dialog's Save As onto a job", NESTING_MODULE, "job.nst",
         "StartNestingAdv\nmsgbox OK\ndlg press \"Save As...\"\nfile DIR/job.nst\n\nfile cancel\ndlg cancel\n"},
        {"SAVEAS onto another drawing", "laser", "other.dxf", "SAVEAS\nDIR/other.dxf\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::copy(kSource / "data", folder / "data", fs::copy_options::recursive);
        fs::copy_file(kSource / "laser/contours/tests/fixtures/plate_two_holes.dxf", folder / "plate.dxf");
        const std::string before = "the user's own file";
        writeBytes(folder / c.kept, before);
        std::string script = c.script;
        for (std::size_t at = script.find("DIR"); at != std::string::npos; at = script.find("DIR"))
            script.replace(at, 3, folder.path().string());
        writeBytes(folder / "run.scr", script);
        const fs::path registry = e2e::writeLanguageRegistry(folder);
        const RunResult r = e2e::cadhost({(folder / "plate.dxf").string(), "--load", c.modules, "--install",
                                          (folder / "data").string(), "--registry", registry.string(), "--script",
                                          (folder / "run.scr").string()},
                                         folder);
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(has(r.out, "already exists")) << r.out;
        EXPECT_EQ(readBytes(folder / c.kept), before) << r.out;
    }
}

}  // namespace user_files_kept_test
