// File dialogs: filters, default extensions, the folder listing, the checks of OK (must exist, create prompt,
// replace prompt, missing folder), several files, and the folder chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "host/ui/dialog_driver.h"
#include "host/ui/file_dialog.h"
#include "host/ui/tests/dialog_test_support.h"

namespace host::ui {
namespace {

namespace fs = std::filesystem;
using sys::testing::ScratchFolder;
using sys::testing::writeBytes;
using testing::DialogTest;
using testing::IdleSteps;

// Each parsed filter is flattened to "description: pattern pattern" so a case can list whole
// filters in order. The cases cover a filter text with no "||" terminator, a description left
// without a pattern (it becomes its own pattern), an unpaired trailing pattern (it becomes a
// filter of its own), and empty or bare "||" text, which falls back to a single All Files filter.
TEST(FileFilter, SplitsDescriptionsAndPatterns) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;  // "description: pattern pattern"
    };
    const Case cases[] = {
        {"All Files (*.*)|*.*|*.dwg|*.dwg||", {"All Files (*.*): *.*", "*.dwg: *.dwg"}},
        {"Drawings|*.dxf; *.dwg||", {"Drawings: *.dxf *.dwg"}},
        {"*.nst|*.nst|All Files (*.*)|*.*||", {"*.nst: *.nst", "All Files (*.*): *.*"}},
        {"Jobs|*.nst", {"Jobs: *.nst"}},               // no terminator
        {"*.iso|", {"*.iso: *.iso"}},                   // a description is its own pattern
        {"Programs|*.cnc|*.tap", {"Programs: *.cnc", "*.tap: *.tap"}},
        {"", {"All Files (*.*): *.*"}},
        {"||", {"All Files (*.*): *.*"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        // For "Drawings|*.dxf; *.dwg||" this yields "Drawings: *.dxf *.dwg", so the space after
        // the semicolon does not survive into a pattern.
        for (const FileFilter& f : parseFileFilter(c.text)) {
            std::string s = f.description + ":";
            for (const std::string& p : f.patterns) s += " " + p;
            shown.push_back(s);
        }
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

// The cases show that matching ignores case, must cover the whole name ("plate.dxf.bak" fails
// "*.dxf") and lets "*.*" match a name without a dot. They also show that '?' takes exactly one
// character and that '*' parts must appear in order ("*a*b*" fails on "xxbxxaxx").
TEST(FileFilter, MatchesNamesByPatternAndExtensionsRead) {
    struct Case {
        std::string patterns;
        std::string name;
        bool matches;
    };
    const Case cases[] = {
        {"*.dxf", "plate.dxf", true},   {"*.dxf", "PLATE.DXF", true},      {"*.dxf", "plate.dxf.bak", false},
        {"*.*", "README", true},        {"*", "README", true},             {"p?rt.*", "part.iso", true},
        {"p?rt.*", "paart.iso", false}, {"*.iso;*.cnc", "a.cnc", true},    {"*.iso;*.cnc", "a.tap", false},
        {"*a*b*", "xxaxxbxx", true},    {"*a*b*", "xxbxxaxx", false},
    };
    // Wrapping the patterns as "x|...||" makes the parser return exactly one filter, so front() is
    // the filter under test.
    for (const Case& c : cases)
        EXPECT_EQ(matchesFilter(parseFileFilter("x|" + c.patterns + "||").front(), c.name), c.matches)
            << c.patterns << " " << c.name;

    // extensionOf drops a leading "*." or "." and keeps the case ("MXT"). A pattern made only of
    // wildcards, or empty text, gives no extension.
    const std::pair<std::string, std::string> extensions[] = {{"dxf", "dxf"}, {"*.dxf", "dxf"}, {".MXT", "MXT"},
                                                              {"*.*", ""},    {"*", ""},        {"", ""}};
    for (const auto& [text, extension] : extensions) EXPECT_EQ(extensionOf(text), extension) << text;
}

// A folder with two drawings, a text file and a sub-folder.
struct FileDialogTest : DialogTest {
    // SetUp fills this folder with a.dxf, b.dxf, notes.txt and an empty folder "sub", which the
    // listings below expect.
    ScratchFolder folder;
    void SetUp() override {
        writeBytes(folder / "a.dxf", "0\nEOF\n");
        writeBytes(folder / "b.dxf", "0\nEOF\n");
        writeBytes(folder / "notes.txt", "x");
        fs::create_directory(folder / "sub");
    }
    FileDialogOptions options(FileDialogKind kind, unsigned flags = 0) {
        FileDialogOptions o;
        o.kind = kind;
        o.filter = "Drawings (*.dxf)|*.dxf|All Files (*.*)|*.*||";
        // The default extension is given in pattern form. The tests expect "dxf" to be appended to
        // a bare name, as in "missing" becoming missing.dxf.
        o.defaultExtension = "*.dxf";
        o.initialFolder = folder.path().string();
        o.flags = flags;
        return o;
    }
    // Types a name into the dialog's name box and presses Enter.
    void answer(Dialog& d, const std::string& name) {
        DialogDriver driver(d);
        // The driver finds the name box by its numeric id written as text. The Enter that follows
        // goes to the dialog, so OK runs all its checks.
        EXPECT_TRUE(driver.set(std::to_string(kFileNameEditId), name).done);
        robot.key(VK_RETURN);
    }
    // Builds the absolute path that dialog.path() and the message box texts are compared with.
    std::string in(const std::string& name) const { return (folder.path() / name).string(); }
};

TEST_F(FileDialogTest, OpenListsTheFilterAndWantsAFileThatExists) {
    FileDialog dialog(options(FileDialogKind::Open, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR));
    const fs::path before = fs::current_path();
    // The steps answer, in order, the modal loops that wait. Here they are the dialog, then the
    // "File not found" box it raises, then the dialog again.
    IdleSteps steps(desktop, {[&](Dialog& d) {
                                  EXPECT_EQ(d.text(), "Open");
                                  // The listing puts the parent "[..]" first, then folders in
                                  // brackets, then only the files that the first filter (*.dxf)
                                  // matches.
                                  EXPECT_EQ(dialog.listedNames(),
                                            (std::vector<std::string>{"[..]", "[sub]", "a.dxf", "b.dxf"}));
                                  EXPECT_EQ(d.itemText(kFolderTextId), folder.path().string());
                                  answer(d, "missing");  // missing.dxf, with the default extension
                              },
                              [&](Dialog&) { robot.key(VK_RETURN); },
                              [&](Dialog& d) { answer(d, "b"); }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.path(), in("b.dxf"));
    EXPECT_EQ(dialog.folder(), folder.path().string());
    // filterIndex counts from 1, so 1 is the Drawings filter the dialog opened with.
    EXPECT_EQ(dialog.filterIndex(), 1);
    ASSERT_EQ(messageBoxLog().size(), 1u);
    EXPECT_EQ(messageBoxLog()[0].text, in("missing.dxf") + "\nFile not found.\nCheck the file name and try again.");
    // OFN_NOCHANGEDIR was passed, so picking a file must leave the process's working folder as it
    // was.
    EXPECT_EQ(fs::current_path(), before);
}

// Settings keep folders with a final '\' ("/home/a/post\"): taken as part of the folder's name, the folder did
// not exist and every name picked in it was refused with "Path does not exist".
TEST_F(FileDialogTest, AStoredFolderWithBackslashesIsTheFolderShown) {
    FileDialogOptions o = options(FileDialogKind::Open, OFN_FILEMUSTEXIST);
    // The separator between the folder and "sub" is replaced by a backslash, and one is also
    // appended. For a folder "/tmp/x", index 6 is the '/' before "sub", so the text becomes
    // "/tmp/x\sub\".
    std::string stored = (folder.path() / "sub").string() + "\\";
    stored[folder.path().string().size()] = '\\';
    o.initialFolder = stored;
    writeBytes(folder / "sub" / "c.dxf", "0\nEOF\n");
    FileDialog dialog(std::move(o));
    IdleSteps steps(desktop, {[&](Dialog& d) {
        // The folder shown is the ordinary forward-slash path, so the backslashes were read as
        // separators.
        EXPECT_EQ(d.itemText(kFolderTextId), (folder.path() / "sub").string());
        answer(d, "c.dxf");
    }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.path(), in("sub/c.dxf"));
    EXPECT_TRUE(messageBoxLog().empty());
}

// A module names where its installed files are: the dialog starts there when no folder is remembered, or when the
// one remembered does not exist here ("c:\" of another machine, read as a folder "c:" of the working folder).
TEST_F(FileDialogTest, WithNoRememberedFolderTheDialogStartsInTheFallbackFolder) {
    const struct {
        std::string initial;
        fs::path shown;
    } cases[] = {
        {"", folder / "sub"},
        {"c:\\", folder / "sub"},
        {(folder / "gone").string(), folder / "sub"},
        {folder.path().string(), folder.path()},
    };
    writeBytes(folder / "sub" / "c.dxf", "0\nEOF\n");
    for (const auto& c : cases) {
        // The quotes keep the empty case visible in a failure report.
        SCOPED_TRACE("\"" + c.initial + "\"");
        FileDialogOptions o = options(FileDialogKind::Open, OFN_FILEMUSTEXIST);
        o.initialFolder = c.initial;
        o.fallbackFolder = (folder / "sub").string();
        FileDialog dialog(std::move(o));
        IdleSteps steps(desktop, {[&](Dialog& d) {
            EXPECT_EQ(d.itemText(kFolderTextId), c.shown.string());
            // Only the folder shown is checked, so Esc ends each dialog as cancelled.
            robot.key(VK_ESCAPE);
        }});
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
    }
}

TEST_F(FileDialogTest, AnotherFilterAndFoldersChangeWhatIsListed) {
    FileDialog dialog(options(FileDialogKind::Open, OFN_FILEMUSTEXIST));
    IdleSteps steps(desktop, {[&](Dialog& d) {
                                  // Choosing the second filter through the "Files of type" control
                                  // relists the folder, and notes.txt then sorts last among the
                                  // files.
                                  EXPECT_TRUE(DialogDriver(d).set("Files of type", "All Files (*.*)").done);
                                  EXPECT_EQ(dialog.listedNames().back(), "notes.txt");
                                  // A typed folder name opens that folder instead of ending the
                                  // dialog, and it clears the name box.
                                  answer(d, "sub");  // a folder opens
                              },
                              [&](Dialog& d) {
                                  EXPECT_EQ(dialog.currentFolder(), folder.path() / "sub");
                                  EXPECT_EQ(d.itemText(kFileNameEditId), "");
                                  // "sub" is empty in this test, so only the parent entry is
                                  // listed.
                                  EXPECT_EQ(dialog.listedNames(), std::vector<std::string>{"[..]"});
                                  answer(d, "../notes.txt");
                              }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.path(), in("notes.txt"));
    // The filter chosen earlier stays chosen, so the index reports 2 (All Files).
    EXPECT_EQ(dialog.filterIndex(), 2);
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndNeverWantsTheFileToExist) {
    struct Case {
        std::string typed;
        std::vector<int> boxAnswers;  // keys for the boxes shown, in order (Y = Alt+Y, N = Alt+N, Enter = the default)
        std::string chosen;           // empty: cancelled in the end
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"a", {'N'}, "", {"a.dxf already exists.\nDo you want to replace it?"}},
        {"a.dxf", {'Y'}, "a.dxf", {"a.dxf already exists.\nDo you want to replace it?"}},
        // Enter keeps the file: No is the box's default, as a replace question offers.
        {"a.dxf", {VK_RETURN}, "", {"a.dxf already exists.\nDo you want to replace it?"}},
        {"new", {}, "new.dxf", {}},  // OFN_FILEMUSTEXIST does not hold for saving
        {"new.nc", {}, "new.nc", {}},
        {"nofolder/x", {}, "", {}},
    };
    for (const Case& c : cases) {
        clearMessageBoxLog();
        FileDialog dialog(options(FileDialogKind::Save, OFN_FILEMUSTEXIST));
        std::vector<IdleSteps::Step> list = {[&](Dialog& d) {
            EXPECT_EQ(d.text(), "Save As");
            answer(d, c.typed);
        }};
        for (int key : c.boxAnswers) list.push_back([&, key](Dialog&) { 
            if (key == VK_RETURN)
                robot.key(VK_RETURN);
            else
                robot.key(key, Alt);
        });
        list.push_back([&](Dialog&) { robot.key(VK_ESCAPE); });  // whatever is still open
        // A missing folder raises one box. This extra Enter dismisses it before the closing Esc
        // cancels the dialog.
        if (c.typed == "nofolder/x") list.insert(list.begin() + 1, [&](Dialog&) { robot.key(VK_RETURN); });
        IdleSteps steps(desktop, list);
        const std::intptr_t result = dialog.doModal();
        EXPECT_EQ(result, c.chosen.empty() ? IDCANCEL : IDOK) << c.typed;
        if (!c.chosen.empty()) {
            EXPECT_EQ(dialog.path(), in(c.chosen)) << c.typed;
        }
        std::vector<std::string> boxes;
        for (const MessageBoxRecord& r : messageBoxLog()) boxes.push_back(r.text);
        // This box text holds the absolute scratch path, so it is checked here rather than in the
        // case table.
        if (c.typed == "nofolder/x") {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], in("nofolder/x.dxf") + "\nPath does not exist.\nCheck the path and try again.");
        } else {
            EXPECT_EQ(boxes, c.boxes) << c.typed;
        }
    }
}

// The first try is answered No (Alt+N) and the dialog stays open. On the second try Enter presses
// Yes, which makes Yes the create question's default, unlike the replace question's No.
TEST_F(FileDialogTest, CreatePromptAsksForAFileThatIsNotThere) {
    FileDialog dialog(options(FileDialogKind::Open, OFN_CREATEPROMPT));
    IdleSteps steps(desktop, {[&](Dialog& d) { answer(d, "post.MXT"); },
                              [&](Dialog&) { robot.key('N', Alt); },
                              [&](Dialog& d) { answer(d, "post.MXT"); },
                              [&](Dialog&) { robot.key(VK_RETURN); }});  // Yes
    EXPECT_EQ(dialog.doModal(), IDOK);
    // The name is taken as typed: ".MXT" keeps its case and gets no default extension added.
    EXPECT_EQ(dialog.path(), in("post.MXT"));
    ASSERT_EQ(messageBoxLog().size(), 2u);
    EXPECT_EQ(messageBoxLog()[1].text, in("post.MXT") + "\nThis file does not exist.\nDo you want to create it?");
    EXPECT_EQ(messageBoxLog()[0].answer, IDNO);
}

TEST_F(FileDialogTest, SeveralFilesInQuotesShareTheirFolder) {
    FileDialog dialog(options(FileDialogKind::Open, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST));
    // The names are quoted and share the folder shown. "b" gets the default extension, and paths()
    // keeps the order in which they were typed.
    IdleSteps steps(desktop, {[&](Dialog& d) { answer(d, "\"a.dxf\" \"notes.txt\" \"b\""); }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.paths(), (std::vector<std::string>{in("a.dxf"), in("notes.txt"), in("b.dxf")}));
    EXPECT_EQ(dialog.folder(), folder.path().string());
}

// Before: names apart by spaces without quotes gave "File not found" for the whole text, without saying why.
// Where each word names a file they are the files; where one does not, the message says how to name several.
TEST_F(FileDialogTest, SeveralFilesWithoutQuotesAreTakenOrTheMessageSaysHow) {
    FileDialog dialog(options(FileDialogKind::Open, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST));
    // "nothing.dxf" names no file, so the whole text is refused with a hint on quoting. The second
    // answer shows that runs of several spaces between names are accepted.
    IdleSteps steps(desktop, {[&](Dialog& d) { answer(d, "a.dxf nothing.dxf"); },
                              [&](Dialog&) { robot.key(VK_RETURN); },
                              [&](Dialog& d) { answer(d, "a.dxf  notes.txt b"); }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.paths(), (std::vector<std::string>{in("a.dxf"), in("notes.txt"), in("b.dxf")}));
    ASSERT_EQ(messageBoxLog().size(), 1u);
    EXPECT_EQ(messageBoxLog()[0].text, in("a.dxf nothing.dxf") +
                                           "\nFile not found.\nCheck the file name and try again.\nSeveral files are "
                                           "named each in double quotes: \"a.dxf\" \"b.dxf\".");
}

TEST_F(FileDialogTest, AnInitialNameMayCarryItsFolder) {
    FileDialogOptions o = options(FileDialogKind::Save);
    // With no initial folder, the folder part of the initial name decides the folder shown, and
    // the name box holds only "part.dxf".
    o.initialFolder.clear();
    o.initialName = in("sub/part.dxf");
    FileDialog dialog(o);
    IdleSteps steps(desktop, {[&](Dialog& d) {
                                  EXPECT_EQ(dialog.currentFolder(), folder.path() / "sub");
                                  EXPECT_EQ(d.itemText(kFileNameEditId), "part.dxf");
                                  robot.key(VK_RETURN);
                              }});
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.path(), in("sub/part.dxf"));
}

TEST_F(FileDialogTest, TheFolderChooserWantsAFolderThatExists) {
    struct Case {
        std::string typed;
        std::string chosen;  // empty: refused, then cancelled
    };
    // An empty name accepts the folder shown. "sub/../sub/" is normalised to the sub folder.
    // "nothing" is refused and then cancelled.
    const Case cases[] = {{"sub", "sub"}, {"", ""}, {"nothing", ""}, {"sub/../sub/", "sub"}};
    for (const Case& c : cases) {
        clearMessageBoxLog();
        FolderDialog dialog("Output folder", folder.path().string());
        const bool refused = c.typed == "nothing";
        std::vector<IdleSteps::Step> list = {[&](Dialog& d) {
            // The chooser lists only the parent and the folders, never the files.
            EXPECT_EQ(dialog.listedNames(), (std::vector<std::string>{"[..]", "[sub]"}));
            answer(d, c.typed);
        }};
        if (refused) {
            list.push_back([&](Dialog&) { robot.key(VK_RETURN); });
            list.push_back([&](Dialog&) { robot.key(VK_ESCAPE); });
        }
        IdleSteps steps(desktop, list);
        EXPECT_EQ(dialog.doModal(), refused ? IDCANCEL : IDOK) << c.typed;
        if (refused) {
            ASSERT_EQ(messageBoxLog().size(), 1u);
            EXPECT_EQ(messageBoxLog()[0].text, in("nothing") + "\nThe folder does not exist.");
        } else {
            // An empty chosen value stands for the folder the chooser started in.
            EXPECT_EQ(dialog.path(), c.chosen.empty() ? folder.path().string() : in(c.chosen)) << c.typed;
        }
    }
    // When no steps are left to answer it, chooseFolder returns no folder rather than a path.
    EXPECT_EQ(chooseFolder("Nobody answers", folder.path().string()), std::nullopt);
}

}  // namespace
}  // namespace host::ui
