// Loading modules: the messages and their order, each document current while it is told, a module's own statics
// and hidden symbols, its commands going with it, and every way a load is refused leaving nothing behind.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/app/module.h"
#include "host/dxf/dxf_file.h"
#include "host/ed/command.h"
#include "host/ed/answers.h"
#include "host/ed/command_stack.h"
#include "host/ed/documents.h"
#include "host/ed/transcript.h"
#include "host/sys/tests/scoped_environment.h"
#include "host/sys/tests/scratch_folder.h"

namespace host::app {
namespace {

namespace fs = std::filesystem;
using sys::testing::ScopedEnvironment;
using sys::testing::ScratchFolder;

// The fixture modules' folder comes from the KESTRION_FIXTURE_MODULES macro; kRecording is the
// module most tests load, and the tests expect its name to be its file stem, fixture_recording.
const fs::path kFixtures = KESTRION_FIXTURE_MODULES;
const fs::path kRecording = kFixtures / "fixture_recording.so";

// Every test starts with no module, no document and an empty transcript, and leaves it so.
class ModuleLoading : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Modules are unloaded before the documents close, so the messages they write for each open
    // document are written now and then cleared with the transcript; the module folder is reset so
    // that a folder set by one test cannot override the variable in the next.
    static void reset() {
        unloadAllModules();
        ed::documents().closeAll();
        setModuleFolder({});
        ed::transcript().clear();
    }
    // The transcript's whole text; each line the fixture writes starts with a newline, so expected
    // strings are built by concatenating those lines.
    static const std::string& said() { return ed::transcript().text(); }
};

TEST_F(ModuleLoading, MessagesGoToEachDocumentWithThatDocumentCurrent) {
    // New drawings are numbered on through the session ("Drawing1.dxf", "Drawing2.dxf", ...), other tests' too.
    const std::string one = ed::documents().newDocument()->title();
    ed::Document* second = ed::documents().newDocument();
    const std::string two = second->title();
    std::string error;
    Module* module = loadModule(kRecording.string(), &error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->name, "fixture_recording");
    // Both documents were open before the load, so after the single message 1 (sent with two, the
    // newest, current) each document gets message 3 in opening order while it is the current one.
    EXPECT_EQ(said(),
              "\n[fixture_recording] message 1 current " + two +
              "\n[fixture_recording] message 3 " + one + " current " + one +
              "\n[fixture_recording] message 3 " + two + " current " + two);
    EXPECT_EQ(ed::documents().current(), second) << "the current document is current again afterwards";
    // The working database follows the current document, so it must be back on the second
    // drawing's database as well.
    EXPECT_EQ(db::workingDatabase(), &second->database());

    // Documents opened, saved and closed later are told too.
    ed::transcript().clear();
    ed::Document* third = ed::documents().newDocument();
    const std::string three = third->title();
    EXPECT_EQ(said(), "\n[fixture_recording] message 3 " + three + " current " + three);

    ed::transcript().clear();
    ScratchFolder folder;
    // Saving the second document makes it current for message 9 only; the check after the save
    // expects the third to be current again.
    ASSERT_TRUE(ed::documents().save(*second, folder / "second.dxf", &error)) << error;
    EXPECT_EQ(said(), "\n[fixture_recording] message 9 " + two + " current " + two);
    EXPECT_EQ(ed::documents().current(), third);
    dxf::ReadResult saved = dxf::readDxfFile(folder / "second.dxf");
    ASSERT_TRUE(saved) << saved.error;
    // The fixture puts this project name into the header while handling message 9; finding it in
    // the file read back shows that the message came before the write.
    EXPECT_EQ(saved.database->header().projectName, "written at save")
        << "the save message comes before the file is written";

    ed::transcript().clear();
    ed::documents().close(*second);
    // The save gave the document the file's name, so message 4 now calls it second.dxf rather than
    // two.
    EXPECT_EQ(said(), "\n[fixture_recording] message 4 second.dxf current second.dxf");
    EXPECT_EQ(ed::documents().current(), third);

    ed::transcript().clear();
    ASSERT_TRUE(unloadModule(*module, &error)) << error;
    // Unloading sends message 4 to each document still open, one and then three, before the single
    // message 2, which comes with three current.
    EXPECT_EQ(said(),
              "\n[fixture_recording] message 4 " + one + " current " + one +
              "\n[fixture_recording] message 4 " + three + " current " + three +
              "\n[fixture_recording] message 2 current " + three);
    EXPECT_TRUE(loadedModules().empty());
}

TEST_F(ModuleLoading, AMessageHandlerMayRunACommand) {
    ed::Document* doc = ed::documents().newDocument();
    std::vector<std::string> ran;
    // The lambda holds `ran` by reference, so the group is removed right after the load, before
    // `ran` goes out of scope.
    ed::commandStack().add({"LOADHOOKS", "LOADHOOK", "", 0, [&] {
                                // The test expects nextAnswer to give Enter here, and expects
                                // runningCommandNames to show LOADHOOK alone, with no other
                                // command around it.
                                const ed::Answer a = ed::nextAnswer("\nAnswer: ");
                                ran.push_back(ed::runningCommandNames() + " got " +
                                              (a.kind == ed::Answer::Kind::Enter ? "Enter" : "something else"));
                            }});
    std::string error;
    ASSERT_NE(loadModule(kRecording.string(), &error), nullptr) << error;
    ed::commandStack().removeGroup("LOADHOOKS");
    EXPECT_EQ(ran, (std::vector<std::string>{"LOADHOOK got Enter"}));
    EXPECT_NE(said().find("\nLOADHOOK answered 5100"), std::string::npos) << said();
    EXPECT_EQ(doc->database().undoableSteps(), 0) << "the command changed nothing, so it left no step";
    EXPECT_FALSE(ed::isCommandActive());
}

TEST_F(ModuleLoading, CommandsComeAndGoWithTheModule) {
    ed::documents().newDocument();
    std::string error;
    Module* module = loadModule(kRecording.string(), &error);
    ASSERT_NE(module, nullptr) << error;
    const ed::CommandInfo* count = ed::commandStack().lookup("FIXTURE_RECORDING_COUNT");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->module, module) << "a command added during the module's initialisation is the module's";
    // The group is REC_ followed by the module name in capitals, and the command is that name in
    // capitals followed by _COUNT.
    EXPECT_EQ(count->group, "REC_FIXTURE_RECORDING");
    // Typed in lower case the command still runs, so typed names are matched without regard to
    // case.
    EXPECT_EQ(ed::runTypedCommand("fixture_recording_count"), db::RTNORM);
    EXPECT_NE(said().find("\ncount 1"), std::string::npos) << said();

    // A module cannot be unloaded by its own command: its code would be taken from under it.
    ed::transcript().clear();
    // The refusal shows up in the transcript, not in the result: the command itself still ends
    // with RTNORM.
    EXPECT_EQ(ed::runTypedCommand("FIXTURE_RECORDING_UNLOADSELF"), db::RTNORM);
    EXPECT_NE(said().find("cannot unload module \"fixture_recording\" while its command runs"), std::string::npos)
        << said();
    EXPECT_EQ(loadedModules().size(), 1u);

    ASSERT_TRUE(unloadModule(*module, &error)) << error;
    EXPECT_EQ(ed::commandStack().lookup("FIXTURE_RECORDING_COUNT"), nullptr);
    EXPECT_TRUE(ed::commandStack().commands("REC_FIXTURE_RECORDING").empty());
    ed::transcript().clear();
    EXPECT_EQ(ed::runTypedCommand("FIXTURE_RECORDING_COUNT"), db::RTERROR);
    EXPECT_EQ(said(), "\nUnknown command \"FIXTURE_RECORDING_COUNT\".  Press F1 for help.");
}

TEST_F(ModuleLoading, EachModuleHasItsOwnStaticsAndHidesItsSymbols) {
    // Two copies of one module under two names: RTLD_LOCAL gives each its own statics, as each of our modules
    // has its own copy of the helper library's state.
    ScratchFolder folder;
    fs::copy_file(kRecording, folder / "first.so");
    fs::copy_file(kRecording, folder / "second.so");
    std::string error;
    Module* first = loadModule((folder / "first.so").string(), &error);
    ASSERT_NE(first, nullptr) << error;
    Module* second = loadModule((folder / "second.so").string(), &error);
    ASSERT_NE(second, nullptr) << error;
    ed::transcript().clear();
    // Each copy registers its command under its own file stem, FIRST_COUNT and SECOND_COUNT; the
    // counts 1, 2 and then 1 show that the two copies keep separate counters.
    ed::runTypedCommand("FIRST_COUNT");
    ed::runTypedCommand("FIRST_COUNT");
    ed::runTypedCommand("SECOND_COUNT");
    EXPECT_EQ(said(), "\ncount 1\ncount 2\ncount 1");

    // Only the entry point named by kEntryPointName resolves through the handle; the fixture's
    // helper function does not.
    EXPECT_NE(dlsym(first->handle, kEntryPointName), nullptr);
    EXPECT_EQ(dlsym(first->handle, "_Z22recordingFixtureHelperv"), nullptr) << "only the entry point is exported";
}

TEST_F(ModuleLoading, RefusedLoadsSayWhyAndLeaveNothing) {
    ScratchFolder folder;
    sys::testing::writeBytes(folder / "text.so", "this is not a shared object\n");
    const std::string missing = (folder / "missing.so").string();
    struct Case {
        const char* what;
        std::string nameOrPath;
        std::string message;
    };
    // Each case checks only part of the error, so paths that differ between machines need not be
    // spelled out: the folder case checks only the tail and the non-object case only the prefix.
    const Case cases[] = {
        {"missing file", missing, "cannot load module \"missing\": " + missing + " does not exist"},
        {"a folder", folder.path().string() + "/", " is not a file"},
        {"not a shared object", (folder / "text.so").string(), "cannot load module \"text\": "},
        {"no entry point", (kFixtures / "fixture_no_entry.so").string(),
         "is not a module (it has no kestrion_module_entry)"},
        {"initialisation fails", (kFixtures / "fixture_refusing.so").string(),
         "cannot load module \"fixture_refusing\": its initialisation failed (it answered 3)"},
        {"no name", "", "cannot load a module without a name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(loadModule(c.nameOrPath, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(loadedModules().empty()) << c.what;
    }
    // fixture_refusing adds HALFWAY during its initialisation and then answers 3; the command must
    // have been removed along with the module.
    EXPECT_EQ(ed::commandStack().lookup("HALFWAY"), nullptr)
        << "the command registered before the initialisation failed went with the module";

    std::string error;
    ASSERT_NE(loadModule(kRecording.string(), &error), nullptr) << error;
    // A second load of the same path is refused because a module of that name is already loaded,
    // and the first stays the only one.
    EXPECT_EQ(loadModule(kRecording.string(), &error), nullptr);
    EXPECT_NE(error.find("module \"fixture_recording\" is loaded already"), std::string::npos) << error;
    EXPECT_EQ(loadedModules().size(), 1u);
}

TEST_F(ModuleLoading, NamesAreFoundInTheModuleFolder) {
    std::string error;
    {
        // With no folder set, the variable names the module folder, and a bare name is looked up
        // there as the name plus .so.
        ScopedEnvironment variable(kModuleFolderVariable, kFixtures.c_str());
        EXPECT_EQ(moduleFolder(), kFixtures);
        Module* module = loadModule("fixture_recording", &error);
        ASSERT_NE(module, nullptr) << error;
        EXPECT_EQ(module->path, kFixtures / "fixture_recording.so");
        ASSERT_TRUE(unloadModule(*module));
    }
    ScratchFolder empty;
    // A folder set in code must override the variable, so the bare name now misses in the empty
    // folder.
    setModuleFolder(empty.path());
    {
        ScopedEnvironment variable(kModuleFolderVariable, kFixtures.c_str());
        EXPECT_EQ(loadModule("fixture_recording", &error), nullptr) << "the folder set wins over the variable";
        EXPECT_NE(error.find((empty / "fixture_recording.so").string() + " does not exist"), std::string::npos)
            << error;
    }
    setModuleFolder({});
    // With no folder set and the variable unset, the module folder falls back to the modules
    // folder under KESTRION_BINARY_DIR.
    ScopedEnvironment unset(kModuleFolderVariable, nullptr);
    EXPECT_EQ(moduleFolder(), fs::path(KESTRION_BINARY_DIR) / "modules");
}

}  // namespace
}  // namespace host::app
