// The option sheets, the language switch, the tutorial and the About box in cadhost sessions run by scripts as a user
// would: values typed into the system options reach the registry file and the next cutting path and NC program,
// the current drawing's options reach the next program, and the language commands switch the messages, the menu
// and the registry both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/db/dictionary.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/text_case.h"
#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/path_visits.h"
#include "tests/e2e/session.h"

namespace laser_option_sheets_e2e {

namespace fs = std::filesystem;
using e2e::cadhost;
using e2e::RunResult;
using host::sys::testing::readBytes;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;

using e2e::has;

fs::path writeRegistry(const ScratchFolder& folder, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
                       "\"LangMenu\"=\"EN\"\r\n";
    for (const auto& [name, value] : values) text += "\"" + name + "\"=\"" + value + "\"\r\n";
    const fs::path registry = folder / "registry.reg";
    writeBytes(registry, text);
    return registry;
}

// A session on the plate with two holes, with the installation's data and the registry given; the drawing is saved
// as out.dxf.
RunResult runPlate(const ScratchFolder& folder, const fs::path& registry, const std::string& script,
                   std::vector<std::string> extra = {}) {
    const fs::path drawing = folder / "plate.dxf";
    if (!fs::exists(drawing)) fs::copy_file(kSource / "laser/contours/tests/fixtures/plate_two_holes.dxf", drawing);
    std::vector<std::string> args = {"--registry", registry.string(), "--save", (folder / "out.dxf").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::Session{folder, "laser", {drawing}}.run(script, args);
}

// The length of the first lead-in of the saved path: from the end of the first rapid move to the first point on the
// contour.
double firstLeadIn(const fs::path& saved) {
    host::dxf::ReadResult read = host::dxf::readDxfFile(saved);
    EXPECT_TRUE(read) << read.error;
    if (!read) return -1;
    int circles = 0;
    const std::vector<e2e::Visit> path = e2e::pathVisits(*read.database, circles);
    for (std::size_t k = 1; k < path.size(); ++k) {
        if (path[k].cutting && !path[k - 1].cutting) {
            return std::hypot(path[k].at.x - path[k - 1].at.x, path[k].at.y - path[k - 1].at.y);
        }
    }
    return -1;
}

// Scenario: every page of the system options visited; a refused character, a refused clamp count, Apply, and OK.
TEST(LaserOptionSheets, ValuesTypedInTheSystemOptionsReachTheRegistryThePathAndTheProgram) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {{"Nesing_ClampUse", "1"}, {"Nesing_ClampQuantity", "3"}});
    const RunResult r = runPlate(folder, registry,
                                 "NCConfig\n"
                                 "dlg tab Display\ndlg tab Cutting\n"
                                 "dlg set 229 1a\nmsgbox ok\n"
                                 "dlg set 227 9\n"
                                 "dlg set Clockwise on\n"
                                 "dlg press Apply\n"
                                 "dlg tab \"Cut corner\"\ndlg tab Profile\ndlg tab Options\n"
                                 "dlg tab Machine\ndlg set 232 450\n"
                                 "dlg tab Nesting\ndlg tab Unload\n"
                                 "dlg tab Clamp\ndlg set 474 33\nmsgbox ok\n"
                                 "dlg press OK\n"
                                 "NCCreateContour\nNCSliceAuto\n"
                                 "NCCreate\ndlg ok\ndlg set 249 Plate\ndlg press OK\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "Invalid symbol in the string - 1a")) << r.out;
    EXPECT_TRUE(has(r.out, "Wrong number of clamps - 33")) << r.out;
    // The nesting module is not loaded: its command is not run (it printed Unknown command "LOADNESTOPTIONS").
    EXPECT_FALSE(has(r.out, "Unknown command")) << r.out;

    const std::string stored = readBytes(registry);
    // "1a" is refused whole: the "1" before the letter no longer reaches the registry as the angle.
    EXPECT_FALSE(has(stored, "\"Angle\"=\"1.000000\"")) << stored;
    EXPECT_TRUE(has(stored, "\"LeadInSpan\"=\"9.000000\"")) << stored;
    EXPECT_TRUE(has(stored, "\"CutLineDirection\"=\"1\"")) << stored;
    EXPECT_TRUE(has(stored, "\"FeedCut\"=\"450.000000\"")) << stored;
    EXPECT_TRUE(has(stored, "\"Nesing_ClampQuantity\"=\"3\"")) << stored;

    EXPECT_NEAR(firstLeadIn(folder / "out.dxf"), 9.0, 1e-3);
    const std::string program = readBytes(folder / "plate.nc");
    EXPECT_TRUE(has(program, " F450")) << program;
    // Clockwise cutting: every circle is a G02 block.
    EXPECT_TRUE(has(program, "G02")) << program;
    EXPECT_FALSE(has(program, "G03")) << program;
}

// The colour indices of the cut members (lines and arcs drawn "CONTINUOUS") of the saved path groups.
std::set<int> cutColours(const fs::path& saved) {
    std::set<int> colours;
    host::dxf::ReadResult read = host::dxf::readDxfFile(saved);
    EXPECT_TRUE(read) << read.error;
    if (!read) return colours;
    const host::db::Database& db = *read.database;
    const auto* groups = dynamic_cast<const host::db::Dictionary*>(db.peek(db.groupDictionaryId()));
    if (groups == nullptr) return colours;
    for (int n = 1;; ++n) {
        const host::db::ObjectId id = groups->getAt("DOROZ_" + std::to_string(n));
        if (id.isNull()) break;
        for (host::db::ObjectId m : dynamic_cast<const host::db::Group*>(db.peek(id))->allEntityIds()) {
            const auto* e = dynamic_cast<const host::db::Entity*>(db.peek(m));
            if (e != nullptr && host::sys::equalsNoCase(e->linetype(), "CONTINUOUS")) colours.insert(e->colorIndex());
        }
    }
    return colours;
}

// The colour of cut moves chosen on the Display page never reached a cut line (the path draws each side in its
// own colour setting), and after a path the next OK of the sheet stored the old colour again.
TEST(LaserOptionSheets, TheCutColourChosenOnTheDisplayPageDrawsTheNextPathAndStaysChosen) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    const RunResult r = runPlate(folder, registry,
                                 "NCConfig\ndlg tab Display\ndlg set \"Line Feed move\" Green\ndlg press OK\n"
                                 "NCCreateContour\nNCSliceAuto\n"
                                 "NCConfig\ndlg press OK\n"
                                 "NCSliceAuto\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // OK with only the laser module loaded tells the nesting module nothing: it printed Unknown command
    // "LOADNESTOPTIONS" before.
    EXPECT_FALSE(has(r.out, "Unknown command")) << r.out;
    const std::string stored = readBytes(registry);
    for (const char* name : {"ColorFeed", "ColorFeed_G40", "ColorFeed_G41", "ColorFeed_G42"}) {
        EXPECT_TRUE(has(stored, "\"" + std::string(name) + "\"=\"3\"")) << name << "\n" << stored;
    }
    EXPECT_EQ(cutColours(folder / "out.dxf"), std::set<int>{3});
}

// A cutting feed of 0 is refused where it is typed, and the feed stored stays; NCCreate refused it only later.
TEST(LaserOptionSheets, ACuttingFeedOfZeroIsRefused) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    for (const char* zero : {"0", "0.0", "0.000"}) {
        SCOPED_TRACE(zero);
        const RunResult r = runPlate(folder, registry,
                                     "NCConfig\ndlg tab Machine\ndlg set \"Cutting feed\" " + std::string(zero) +
                                         "\ndlg press OK\nmsgbox OK\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(has(r.out, "\"" + std::string(zero) + "\" is not a number above 0")) << r.out;
        EXPECT_FALSE(has(readBytes(registry), "\"FeedCut\"=\"0.0")) << readBytes(registry);
    }
}

// The Machine and Material pages keep the folder of a chosen file with a final '\'. The file dialog took that
// character as part of the folder's name, so the next pick by name failed with ".../post\/NAME.MXT Path does not
// exist", in the same session and in the next, which reads the folder back from the registry.
TEST(LaserOptionSheets, AFileIsPickedByNameInTheRememberedFolderOfTheMachineAndMaterialPages) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    const fs::path data = kSource / "data";
    const RunResult first = runPlate(folder, registry,
                                     "NCConfig\n"
                                     "dlg tab Machine\ndlg press Select...\nfile " + (data / "post" / "FANUC.MXT").string() +
                                         "\ndlg press Select...\nfile LINUXCNC_PLASMA.MXT\n"
                                         "dlg tab Material\ndlg press Select...\nfile " +
                                         (data / "material" / "STEEL.MAT").string() +
                                         "\ndlg press Select...\nfile STAINLESS.MAT\n"
                                         "dlg press OK\n"
                                         "NCConfig\n"
                                         "dlg tab Machine\ndlg press Select...\nfile LINUXCNC_WATERJET.MXT\n"
                                         "dlg tab Material\ndlg press Select...\nfile STEEL.MAT\n"
                                         "dlg press OK\n");
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    EXPECT_FALSE(has(first.out, "Path does not exist")) << first.out;
    std::string stored = readBytes(registry);
    EXPECT_TRUE(has(stored, "\"Postprocessor\"=\"LINUXCNC_WATERJET.MXT\"")) << stored;
    EXPECT_TRUE(has(stored, "\"Material\"=\"STEEL.MAT\"")) << stored;
    EXPECT_TRUE(has(stored, "post\\\\\"")) << "the folder is kept with its final backslash\n" << stored;

    const RunResult next = runPlate(folder, registry,
                                    "NCConfig\n"
                                    "dlg tab Machine\ndlg press Select...\nfile FANUC.MXT\n"
                                    "dlg tab Material\ndlg press Select...\nfile STAINLESS.MAT\n"
                                    "dlg press OK\n");
    ASSERT_EQ(next.status, 0) << next.err << next.out;
    EXPECT_FALSE(has(next.out, "Path does not exist")) << next.out;
    stored = readBytes(registry);
    EXPECT_TRUE(has(stored, "\"Postprocessor\"=\"FANUC.MXT\"")) << stored;
    EXPECT_TRUE(has(stored, "\"Material\"=\"STAINLESS.MAT\"")) << stored;
}

TEST(LaserOptionSheets, CancelAfterApplyKeepsWhatApplyStoredAndTheNestingModuleIsToldEitherWay) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    const RunResult r = runPlate(folder, registry,
                                 "NCConfig\ndlg tab Cutting\ndlg set Clockwise on\ndlg press Apply\n"
                                 "dlg set 227 12\ndlg cancel\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string stored = readBytes(registry);
    EXPECT_TRUE(has(stored, "\"CutLineDirection\"=\"1\"")) << stored;
    // Apply stores what was changed; the lead-in typed after it was cancelled and is not written at all.
    EXPECT_FALSE(has(stored, "\"LeadInSpan\"")) << stored;
    // Only the laser module is loaded: the nesting module's command is not run (before, it printed Unknown
    // command "LOADNESTOPTIONS").
    EXPECT_FALSE(has(r.out, "LOADNESTOPTIONS")) << r.out;
    EXPECT_FALSE(has(r.out, "Unknown command")) << r.out;
}

TEST(LaserOptionSheets, TheCurrentDrawingsMaterialAndThicknessReachTheNextProgram) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    const RunResult r = runPlate(folder, registry,
                                 "IniKestrion\nmsgbox ok\n"
                                 "NCCreateContour\nNCSliceAuto\n"
                                 "IniKestrion\ndlg set 228 ALU.MAT\ndlg set 240 3.5\ndlg set 238 inc\ndlg press OK\n"
                                 "NCCreate\ndlg ok\ndlg set 249 Plate\ndlg press OK\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "Contours are not created")) << r.out;
    const std::string program = readBytes(folder / "plate.nc");
    EXPECT_TRUE(has(program, "(PLATE ALU T=3.500)")) << program;
    // The system's own material is not touched by the drawing's options.
    const std::string stored = readBytes(registry);
    EXPECT_FALSE(has(stored, "ALU.MAT")) << stored;
}

// Scenario: Russian, then English again; the tutorial of each language; the About box.
TEST(LaserOptionSheets, TheLanguageCommandsSwitchMessagesMenuAndRegistryBothWays) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    const fs::path opened = folder / "opened.txt";
    const RunResult r = runPlate(folder, registry,
                                 "NCCreateContour\n"
                                 "KestrionLangRU\n"
                                 "NCSliceAuto\n"
                                 "TutorialKestrion\n"
                                 "AboutKestrion\ndlg ok\n"
                                 "KestrionLangEN\n"
                                 "NCSliceAuto\n"
                                 "TutorialKestrion\n"
                                 "HelpKestrion\n",
                                 {"--open-with", "sh -c 'echo \"$0\" >> " + opened.string() + "'"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::size_t switchedBack = r.out.find("KestrionLangEN");
    ASSERT_NE(switchedBack, std::string::npos) << r.out;
    const std::string russian = r.out.substr(0, switchedBack);
    const std::string english = r.out.substr(switchedBack);
    EXPECT_TRUE(has(russian, "Время  0 мин")) << russian;
    EXPECT_TRUE(has(russian, "Dialog \"О программе\"")) << russian;
    EXPECT_TRUE(has(english, "Time  0 min")) << english;
    EXPECT_FALSE(has(english, "Время")) << english;
    // Each switch loads the product menu of its language.
    EXPECT_TRUE(has(russian, "Menu group \"Kestrion\" loaded.")) << russian;
    EXPECT_TRUE(has(english, "Menu group \"Kestrion\" loaded.")) << english;
    EXPECT_FALSE(has(r.out, "could not be loaded")) << r.out;
    const std::string stored = readBytes(registry);
    EXPECT_TRUE(has(stored, "\"LangMenu\"=\"EN\"")) << stored;

    std::string paths;
    for (int i = 0; i < 50 && paths.size() < 3; ++i) {
        paths = readBytes(opened);
        if (std::count(paths.begin(), paths.end(), '\n') >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(has(paths, "Tutorial_RU.md")) << paths;
    EXPECT_TRUE(has(paths, "Tutorial.md")) << paths;
    EXPECT_TRUE(has(paths, "Help.md")) << paths;
    for (const char* document : {"Tutorial.md", "Tutorial_RU.md", "help/Help.md", "help/Help_RU.md"}) {
        EXPECT_TRUE(fs::exists(kSource / "data" / document)) << document;
    }
}

TEST(LaserOptionSheets, AfterTheSwitchToRussianTheRegistryHoldsItAndIniKestrionRefusesInRussian) {
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {});
    writeBytes(folder / "run.scr", "KestrionLangRU\nIniKestrion\nmsgbox OK\n");
    const RunResult r = cadhost({"--load", "laser", "--install", (kSource / "data").string(), "--registry",
                                 registry.string(), "--script", (folder / "run.scr").string()},
                                folder);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "Ошибка - Контуры не созданы.")) << r.out;
    EXPECT_TRUE(has(readBytes(registry), "\"LangMenu\"=\"RU\"")) << readBytes(registry);
}

// The value a registry file holds for `name`, or "" when it holds none.
std::string storedValue(const std::string& registry, const std::string& name) {
    const std::string key = "\"" + name + "\"=\"";
    const std::size_t at = registry.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    return registry.substr(start, registry.find('"', start) - start);
}

// Every length setting switched to inches in one run and back to millimetres in the next comes back to the digit
// it had. Before, the second run converted the inches' rounded texts: Thin 1.0 came back 0.991, DiameterTool 0.2
// as 0.2007, Clamp1PozX 400 as 398.8 (the clamp page showed inches with one decimal), and the next job wrote
// T=0.991.
TEST(LaserOptionSheets, EveryLengthComesBackExactlyAfterAUnitSwitchAcrossTwoRuns) {
    const std::vector<std::pair<std::string, std::string>> lengths = {
        {"Thin", "1.000000"},
        {"DiameterTool", "0.200000"},
        {"LeadInSpan", "6.123457"},
        {"LeadOutSpan", "3.000000"},
        {"MarkingLineLength", "0.0200"},
        {"Nesing_Clamp1PozX", "400.000000"},
        {"Nesing_ClampingDistance", "1110.000000"},
        {"Nesing_ClampHeight", "110.000000"},
        {"Nesing_ClampWidth", "320.000000"},
        {"StockPointOriginX", "-12.345678"},
        {"StockPointOriginY", "7.654321"},
        {"StockPointOriginZ", "0.500000"},
        {"ZoneMaxDistOffset", "100.000000"},
        {"LoopLength", "2.5400"},
        {"LoopRadius", "0.7500"},
        {"PowerLength1", "1.2345"},
        {"PowerLength2", "9.8765"},
        {"BridgeWidth", "0.300000"},
        {"JamperLenOut", "1.500000"},
        {"JamperLenIn", "2.250000"},
        {"JamperWidth", "0.400000"},
        {"DistZAxisTrackingSensorON", "5.000000"},
        {"DistZAxisTrackingSensorOFF", "3.333333"},
        {"AutoDelSementMinSize", "0.0500"},
        {"AutoDelSementMinChord", "0.0123"},
        {"UnloadWindowSizeX", "250.000000"},
        {"UnloadWindowSizeY", "125.500000"},
        {"PointHome", "10.000000 20.500000 0.000000"},
    };
    ScratchFolder folder;
    std::vector<std::pair<std::string, std::string>> values = lengths;
    values.push_back({"AutoDelSementStatus", "1"});
    values.push_back({"Unit", "mm"});
    const fs::path registry = writeRegistry(folder, values);
    const RunResult toInches = runPlate(folder, registry, "NCConfig\ndlg set 238 inc\ndlg press OK\n");
    ASSERT_EQ(toInches.status, 0) << toInches.err << toInches.out;
    const std::string inches = readBytes(registry);
    EXPECT_EQ(storedValue(inches, "Unit"), "inc");
    EXPECT_EQ(storedValue(inches, "Thin"), "0.03937008");
    const RunResult back = runPlate(folder, registry,
                                    "NCConfig\ndlg tab Clamp\ndlg show\ndlg tab Material\ndlg set 238 mm\n"
                                    "dlg press OK\n");
    ASSERT_EQ(back.status, 0) << back.err << back.out;
    EXPECT_TRUE(has(back.out, "Distance A: \"15.748\"")) << back.out;
    const std::string millimetres = readBytes(registry);
    EXPECT_EQ(storedValue(millimetres, "Unit"), "mm");
    for (const auto& [name, text] : lengths) {
        EXPECT_EQ(storedValue(millimetres, name), text) << name << " in inches: " << storedValue(inches, name);
    }
    // The next program's head holds the thickness as it was.
    const RunResult job = runPlate(folder, registry, "NCCreateContour\nNCSliceAuto\nNCCreate\ndlg ok\ndlg press OK\n");
    ASSERT_EQ(job.status, 0) << job.err << job.out;
    EXPECT_TRUE(has(readBytes(folder / "plate.nc"), "T=1.000")) << readBytes(folder / "plate.nc");
}


// A registry value out of its range is told as it is read, with the value used instead, and NCConfig's OK with
// nothing changed writes nothing: before, the values were replaced at OK without a word, a thickness or density
// of 0 was kept though a job refuses it, and a registry of two values came back holding 135.
TEST(LaserOptionSheets, ValuesOutOfRangeAreToldAndAnUntouchedOkWritesNothing) {
    struct Case {
        const char* name;
        const char* stored;
        std::string told;
    };
    const Case cases[] = {
        {"Nesing_Quality", "99", "The setting \"Nesing_Quality\" holds \"99\", which is not a number from 3 to 9: 3 is "
                                 "used instead."},
        {"Nesing_ClampQuantity", "33", "The setting \"Nesing_ClampQuantity\" holds \"33\", which is not a number from 0 "
                                       "to 5: 0 is used instead."},
        {"UnloadOption", "7", "The setting \"UnloadOption\" holds \"7\", which is not a number from 0 to 3: 0 is used "
                              "instead."},
        {"Density", "0", "The setting \"Density\" holds \"0\", which is not a number above 0 and at most 100000, as a "
                         "job takes it: 7.85e-06 is used instead."},
        {"Thin", "0", "The setting \"Thin\" holds \"0\", which is not a number above 0 and at most 1e+06, as a job takes "
                      "it: 1 is used instead."},
        {"Thin", "-2", "The setting \"Thin\" holds \"-2\", which is not a number above 0 and at most 1e+06, as a job "
                       "takes it: 1 is used instead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.stored);
        ScratchFolder folder;
        const fs::path registry = writeRegistry(folder, {{"Nesing_ClampUse", "1"}, {c.name, c.stored}});
        const std::string before = readBytes(registry);
        const RunResult r = runPlate(folder, registry, "NCConfig\ndlg press OK\nNCConfig\ndlg tab Clamp\ndlg press OK\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(has(r.out, c.told)) << r.out;
        EXPECT_EQ(readBytes(registry), before) << "an OK with nothing changed writes nothing";
    }
    // A change writes that value alone beside the ones there.
    ScratchFolder folder;
    const fs::path registry = writeRegistry(folder, {{"Thin", "2.5"}});
    const RunResult r = runPlate(folder, registry, "NCConfig\ndlg tab Cutting\ndlg set Clockwise on\ndlg press OK\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string stored = readBytes(registry);
    EXPECT_EQ(e2e::count(stored, "\n\""), 3u) << "LangMenu, Thin and the change: " << stored;
    EXPECT_TRUE(has(stored, "\"CutLineDirection\"=\"1\"")) << stored;
    EXPECT_TRUE(has(stored, "\"Thin\"=\"2.5\"")) << stored;
}

}  // namespace laser_option_sheets_e2e
