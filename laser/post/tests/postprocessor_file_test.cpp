// The postprocessor file: round trips of the keyed layout, the positional layout, the line rules and damaged
// files.
#include <gtest/gtest.h>

#include <unistd.h>

#include "laser/post/postprocessor_file.h"
#include "laser/post/tests/post_test_support.h"

using namespace post_test;

namespace {

// Fixture for the read and write tests. Each test begins with English messages, an empty
// message-box log and a directory in which all of its files are written, so `MessageBoxTexts()`
// holds only the boxes from that test.
class PostprocessorFile : public ::testing::Test {
protected:
    // The language flag is set to 0 because the expected messages are English. Tests that check
    // the other language set it to 1 and then back to 0 before comparing.
    void SetUp() override {
        SetLanguageFlag(0);
        host::ui::clearMessageBoxLog();
        dir_ = TempDir();
    }
    // Every file a test writes goes under `dir_`, so the tests never touch the shipped files.
    std::filesystem::path Path(const char* name) const { return dir_ / name; }
    // Writes `lines` (CR LF ends) and reads them into `settings`.
    int ReadLinesAs(const std::vector<std::string>& lines, PostprocessorSettings& settings, const char* end = "\r\n") {
        // Every call writes the same file, `case.MXT`, overwriting the previous case. The
        // damaged-file test relies on that path appearing in each error message. Passing "\n" as
        // `end` produces a file whose lines end in line feeds alone.
        WriteBytes(Path("case.MXT"), JoinLines(lines, end));
        return ReadPostprocessorFile(settings, Path("case.MXT"));
    }

    // Set in `SetUp`. `WriteIntoAMissingFolderIsReported` builds a path under it that does not
    // exist.
    std::filesystem::path dir_;
};

// Every key with a value of its own: texts named after their key, blocks of three lines, numbers, flags set.
PostprocessorSettings DistinctSettings() {
    // Each key gets a value built from its 1-based position `n` in `PostKeys()` order, so a value
    // read under the wrong key shows up as a mismatch.
    PostprocessorSettings s;
    int n = 0;
    for (const PostKey& key : PostKeys()) {
        ++n;
        switch (key.kind) {
            case PostValueKind::Text:
            case PostValueKind::Template:
                // For example, a key named CompLeftStr at n = 7 gets "CompLeftSt<EOB>7", which is
                // the first ten characters of the name, then "<EOB>", then n.
                s.*key.text = std::string(key.name).substr(0, 10) + "<EOB>" + std::to_string(n);
                // Keys whose limit is 20 get the short "v" + n, for example "v3". This stays
                // within the 18 characters the writer accepts for such a field.
                if (key.limit == 20) s.*key.text = "v" + std::to_string(n);
                break;
            // Values like "5.25" are not whole numbers. A key of this kind that was read as an
            // integer would fail.
            case PostValueKind::Number: s.*key.text = std::to_string(n) + ".25"; break;
            case PostValueKind::Integer: s.*key.text = std::to_string(n); break;
            case PostValueKind::Block:
                // Three lines with an empty middle line, joined by CR LF. The writer must store
                // the count 3 and keep the empty line, and `EveryKeySurvivesAWriteAndARead` checks
                // both.
                s.*key.text = std::string(key.name) + " first\r\n\r\n<N-CODE>last line " + std::to_string(n);
                break;
            // Flags are stored through the integer member pointer. Setting 1 differs from the 0
            // that most flags hold in a new record.
            case PostValueKind::Flag: s.*key.integer = 1; break;
            case PostValueKind::Mode: break;
        }
    }
    // The two arc modes get values that differ from each other, together with their matching shown
    // texts. The writer stores the mode of the shown text, so a mode and a text that disagree
    // would not survive a round trip.
    s.CenterArcAbsolute = 2;
    s.CenterArcIncremental = 1;
    s.CenterArcAbsoluteText = kCenterArcModeNames[2];
    s.CenterArcIncrementalText = kCenterArcModeNames[1];
    return s;
}

// Compares every key through its member pointer, using the text pointer when the key has one and
// the integer pointer otherwise. The key name is streamed so a failure names its key. The two
// shown arc texts are not keys and are checked separately.
void ExpectSameValues(const PostprocessorSettings& a, const PostprocessorSettings& b) {
    for (const PostKey& key : PostKeys()) {
        if (key.text != nullptr) {
            EXPECT_EQ(a.*key.text, b.*key.text) << key.name;
        } else {
            EXPECT_EQ(a.*key.integer, b.*key.integer) << key.name;
        }
    }
    EXPECT_EQ(a.CenterArcAbsoluteText, b.CenterArcAbsoluteText);
    EXPECT_EQ(a.CenterArcIncrementalText, b.CenterArcIncrementalText);
}

// Writing every key with a distinct value and reading it back must give every value again, and the
// read must show no message.
TEST_F(PostprocessorFile, EveryKeySurvivesAWriteAndARead) {
    const PostprocessorSettings written = DistinctSettings();
    ASSERT_EQ(WritePostprocessorFile(written, Path("all.MXT")), 0);
    PostprocessorSettings read;
    // Set before the read so the test can show that reading leaves this field alone.
    read.PostprocessorPath = "kept";
    ASSERT_EQ(ReadPostprocessorFile(read, Path("all.MXT")), 0);
    ExpectSameValues(read, written);
    EXPECT_EQ(read.CenterArcAbsolute, 2);
    EXPECT_EQ(read.CenterArcIncremental, 1);
    EXPECT_EQ(read.PostprocessorPath, "kept") << "the path fields belong to the caller";
    EXPECT_TRUE(MessageBoxTexts().empty());

    // The file itself: CR LF ends, head lines, a block as its count and lines, the end line.
    const std::string bytes = ReadBytes(Path("all.MXT"));
    // `rfind(..., 0) == 0` tests for a prefix: the mark line, version 4.2, the General section and
    // its first key, in that order.
    EXPECT_EQ(bytes.rfind("CFG POST\r\n4.2\r\n###General\r\n####MachineType\r\n", 0), 0u);
    // A block is stored as its line count followed by its lines. The empty middle line stays in
    // place.
    EXPECT_NE(bytes.find("####CircleStr\r\n3\r\nCircleStr first\r\n\r\n<N-CODE>last line "), std::string::npos);
    // 12 is the length of "###EndFile\r\n", which is 10 characters plus CR LF. The file must end
    // exactly there.
    EXPECT_EQ(bytes.substr(bytes.size() - 12), "###EndFile\r\n");
    // No "\n\n" anywhere means the empty block line was also written with a CR before its line
    // feed.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << "every line feed follows a CR";
}

// Each shipped .MXT file, read and written again, must give identical bytes. `shipped` counts the
// files so that an empty folder cannot pass.
TEST_F(PostprocessorFile, ShippedPostprocessorsAreWrittenBackByteForByte) {
    PostprocessorSettings settings;
    ASSERT_EQ(ReadPostprocessorFile(settings, ShippedLaser()), 0);
    EXPECT_EQ(settings.MachineType, "Laser");
    EXPECT_EQ(settings.StartPrgStr, "%<EOB>\r\n(<NAME-PROGRAM> <MATERIAL> T=<THIN>)<EOB>\r\n<N-CODE>G21 G90 G40<EOB>");
    // The value line is kept as it stands. Trimming it would lose the blank that separates words
    // in the output.
    EXPECT_EQ(settings.XCode, " X") << "a leading blank is part of the value";
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "data/post")) {
        if (entry.path().extension() != ".MXT") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++shipped;
        PostprocessorSettings read;
        ASSERT_EQ(ReadPostprocessorFile(read, entry.path()), 0);
        ASSERT_EQ(WritePostprocessorFile(read, Path("copy.MXT")), 0);
        EXPECT_EQ(ReadBytes(Path("copy.MXT")), ReadBytes(entry.path()));
    }
    EXPECT_GE(shipped, 1);
}

TEST_F(PostprocessorFile, LegacyCyrillicFilesAreReadAsText) {
    // A file written by an older system in Windows Cyrillic: the name is read as the same letters.
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    lines[IndexOf(lines, "####NamePostprocessor") + 1] = "\xCB\xE0\xE7\xE5\xF0";  // "Лазер" in CP1251
    PostprocessorSettings settings;
    ASSERT_EQ(ReadLinesAs(lines, settings), 0);
    EXPECT_EQ(settings.NamePostprocessor, "Лазер");
}

// An empty template is written as a count of 1 followed by one empty line, not as a count of 0.
TEST_F(PostprocessorFile, EmptyTemplateIsACountOfOneAndAnEmptyLine) {
    PostprocessorSettings settings = DistinctSettings();
    settings.EndFileStr.clear();
    ASSERT_EQ(WritePostprocessorFile(settings, Path("empty.MXT")), 0);
    const std::vector<std::string> lines = ReadLines(Path("empty.MXT"));
    const int at = IndexOf(lines, "####EndFileStr");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], "1");
    EXPECT_EQ(lines[at + 2], "");
    // The read starts from nonempty values, so the empty result shows the reader cleared
    // `EndFileStr` instead of leaving it.
    PostprocessorSettings read = DistinctSettings();
    ASSERT_EQ(ReadPostprocessorFile(read, Path("empty.MXT")), 0);
    EXPECT_EQ(read.EndFileStr, "");
}

// The same file with CR LF ends and with line feeds alone must give identical values.
TEST_F(PostprocessorFile, FilesWithLineFeedsAloneReadAsWithCrLf) {
    PostprocessorSettings crlf, lf;
    const std::vector<std::string> lines = ReadLines(ShippedLaser());
    ASSERT_EQ(ReadLinesAs(lines, crlf, "\r\n"), 0);
    ASSERT_EQ(ReadLinesAs(lines, lf, "\n"), 0);
    ExpectSameValues(crlf, lf);
    // The shipped `StartPrgStr` begins with "%<EOB>", which is six characters, so its first CR LF
    // is found at index 6.
    EXPECT_EQ(lf.StartPrgStr.find("\r\n"), 6u) << "block lines are joined by CR LF in memory";
}

// A file in the older positional layout, which has no keys. Values that layout lacks are filled
// from related texts or left empty.
TEST_F(PostprocessorFile, PositionalLayoutFillsTheKindsItDoesNotStore) {
    PostprocessorSettings settings;
    // A value set before the read, to show that fields the positional layout does not store become
    // empty rather than staying.
    settings.CPW_Edit_80 = "stale";
    ASSERT_EQ(ReadPostprocessorFile(settings, Fixture("positional_41.MXT")), 0);
    EXPECT_EQ(settings.NamePostprocessor, "Old positional laser");
    EXPECT_EQ(settings.MoveRapidStr, "<N-CODE><MOTION><COMP><X-COORD><Y-COORD><EOB>");
    EXPECT_EQ(settings.CutOnStr, "<N-CODE>M03<EOB>");
    EXPECT_EQ(settings.CutT2OnStr, "<N-CODE>M03<EOB>") << "the second tool takes the cutting texts";
    EXPECT_EQ(settings.CutT2OffStr, "<N-CODE>M05<EOB>");
    EXPECT_EQ(settings.MarkOnStr, settings.EngraveOnStr) << "marking takes the engraving texts";
    EXPECT_EQ(settings.EngraveAndMarkOffStr, settings.EngraveOffStr);
    EXPECT_EQ(settings.CPW_Edit_80, "") << "the power values are not stored and become empty";
    EXPECT_EQ(settings.CenterArcAbsolute, 2);
    EXPECT_EQ(settings.CenterArcAbsoluteText, kCenterArcModeNames[2]);
    EXPECT_EQ(settings.EndPrgStr, "<N-CODE>M30<EOB>");
    EXPECT_EQ(settings.ProfMinHoleDiam, "0");

    // Written again, it is the current layout and reads back the same.
    ASSERT_EQ(WritePostprocessorFile(settings, Path("from41.MXT")), 0);
    // Index 1 is the version line. Writing always produces the current keyed layout.
    EXPECT_EQ(ReadLines(Path("from41.MXT"))[1], "4.2");
    PostprocessorSettings again;
    ASSERT_EQ(ReadPostprocessorFile(again, Path("from41.MXT")), 0);
    ExpectSameValues(again, settings);
}

// The first line only has to contain the mark. None of these version texts selects the positional
// layout, so each file is still read by its keys.
TEST_F(PostprocessorFile, HeadLinesSelectTheLayout) {
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    PostprocessorSettings settings;
    lines[0] = "##CFG POST##";
    EXPECT_EQ(ReadLinesAs(lines, settings), 0) << "the mark may stand among other characters";
    for (const char* version : {"4.10", "4.1 ", "", "5"}) {
        lines[1] = version;
        EXPECT_EQ(ReadLinesAs(lines, settings), 0) << "version '" << version << "' is the keyed layout";
    }
}

// The keyed reader accepts sections in any order, skips blank lines, and passes over an unknown
// key together with its value line.
TEST_F(PostprocessorFile, KeyedReaderPassesOverWhatItDoesNotKnow) {
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    // Move the Profile section to the front, add blank lines, an unknown key with its value, and write the key
    // of EXTFile with a trailing blank: that key is unknown, so its value line is passed over.
    const int profile = IndexOf(lines, "###Profile");
    const int end = IndexOf(lines, "###EndFile");
    std::vector<std::string> moved(lines.begin() + profile, lines.begin() + end);
    lines.erase(lines.begin() + profile, lines.begin() + end);
    lines.insert(lines.begin() + 2, moved.begin(), moved.end());
    const int ext = IndexOf(lines, "####EXTFile");
    // A key must match exactly, so the trailing blank makes this an unknown key and its value
    // "ignored" is skipped.
    lines[ext] = "####EXTFile ";
    lines[ext + 1] = "ignored";
    lines.insert(lines.begin() + ext, {"", "####NoSuchKey", "its value", ""});
    // General must still hold 12 key lines: give EXTFile once more, properly, at the section's end.
    lines.insert(lines.begin() + IndexOf(lines, "###Code"), {"####EXTFile", "cnc"});
    PostprocessorSettings settings;
    // "before" is replaced by "cnc", showing the proper key line was read.
    settings.EXTFile = "before";
    ASSERT_EQ(ReadLinesAs(lines, settings), 0) << (MessageBoxTexts().empty() ? "" : MessageBoxTexts()[0]);
    EXPECT_EQ(settings.EXTFile, "cnc");
    // A Profile value read from the section that now stands first in the file.
    EXPECT_EQ(settings.ProfCutDist1, "0");
}

TEST_F(PostprocessorFile, ALineLongerThanItsRoomIsCutAndItsRestPassedOver) {
    // MachineType is read with room for 19 characters: a line of 19 reads whole, a longer one is cut after 19,
    // and its rest comes back as a line of its own, which the keyed reader passes over.
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    const int at = IndexOf(lines, "####MachineType");
    PostprocessorSettings settings;
    lines[at + 1] = std::string(19, 'a');
    ASSERT_EQ(ReadLinesAs(lines, settings), 0);
    // Exactly 19 characters fit the room and are kept whole.
    EXPECT_EQ(settings.MachineType, std::string(19, 'a'));
    lines[at + 1] = std::string(19, 'b') + "REST";
    ASSERT_EQ(ReadLinesAs(lines, settings), 0);
    // A 23-character line keeps its first 19 characters. "REST" becomes a line of its own, and the
    // reader passes over it.
    EXPECT_EQ(settings.MachineType, std::string(19, 'b'));
    EXPECT_EQ(settings.Unit, "mm") << "the next key is still read";
}

// A key missing from Profile empties its field. A key missing from another section leaves its
// field as it was.
TEST_F(PostprocessorFile, KeysMissingFromProfileAreEmptyElsewhereKept) {
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    for (const char* key : {"####ProfCutDist1", "####HomeZ"}) {
        const int at = IndexOf(lines, key);
        lines.erase(lines.begin() + at, lines.begin() + at + 2);
    }
    // HomeX given twice keeps General at 12 key lines. Duplicates count toward the total, as the
    // "a General key twice" case shows with 13.
    lines.insert(lines.begin() + IndexOf(lines, "###Code"), {"####HomeX", "0"});  // General keeps 12 key lines
    PostprocessorSettings settings;
    // Values set before the read, so the test can tell apart a field that was emptied from one
    // that was kept.
    settings.ProfCutDist1 = "7";
    settings.HomeZ = "9";
    ASSERT_EQ(ReadLinesAs(lines, settings), 0);
    EXPECT_EQ(settings.ProfCutDist1, "");
    EXPECT_EQ(settings.HomeZ, "9");
}

TEST_F(PostprocessorFile, RepeatedSectionStandsInForTheEndLine) {
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    // With the end line gone, the repeated section heading is the only thing that closes the file.
    lines.pop_back();  // "###EndFile"
    lines.push_back("###ChangePower");
    PostprocessorSettings settings;
    EXPECT_EQ(ReadLinesAs(lines, settings), 0) << "nine sections, one of them twice, and no end line";
}

// A mode number with no shown text is kept as read, while the shown text stays at the value it had
// before. Writing stores the mode of the shown text, so 2 is written, not 5.
TEST_F(PostprocessorFile, UnknownArcModeIsKeptWhileTheShownTextStays) {
    std::vector<std::string> lines = ReadLines(ShippedLaser());
    lines[IndexOf(lines, "####CenterArcAbsolute") + 1] = "5";
    PostprocessorSettings settings;
    settings.CenterArcAbsoluteText = kCenterArcModeNames[2];
    ASSERT_EQ(ReadLinesAs(lines, settings), 0);
    EXPECT_EQ(settings.CenterArcAbsolute, 5);
    EXPECT_EQ(settings.CenterArcAbsoluteText, kCenterArcModeNames[2]);
    ASSERT_EQ(WritePostprocessorFile(settings, Path("mode.MXT")), 0);
    const std::vector<std::string> written = ReadLines(Path("mode.MXT"));
    EXPECT_EQ(written[IndexOf(written, "####CenterArcAbsolute") + 1], "2") << "the shown text's mode is stored";
}

// A damaged file: where it is damaged and what the message says. The settings must come back untouched.
struct DamagedCase {
    const char* name;
    // Edits the shipped file's lines in place, before they are written to `case.MXT`.
    void (*damage)(std::vector<std::string>& lines);
    const char* reason;  // part of the message
    // Negative codes select a line computed in `DamagedFilesAreReportedAndChangeNothing`.
    int line;            // the line named, 0 for the last line + 1
};

const DamagedCase kDamagedCases[] = {
    {"no end line", [](auto& l) { l.pop_back(); }, "the line \"###EndFile\" is missing.", 0},
    {"section missing",
     [](auto& l) { l.erase(l.begin() + IndexOf(l, "###Profile"), l.begin() + IndexOf(l, "###EndFile")); },
     "the section ###Profile is missing.", -1},
    {"eleven General keys",
     [](auto& l) { l.erase(l.begin() + IndexOf(l, "####HomeZ"), l.begin() + IndexOf(l, "####HomeZ") + 2); },
     "###General holds 11 key lines", -2},
    {"a General key twice",
     [](auto& l) { l.insert(l.begin() + IndexOf(l, "###Code"), {"####HomeZ", "0"}); },
     "###General holds 13 key lines", -2},
    {"block longer than the file",
     [](auto& l) {
         // Keeps everything up to and including the key, its count line and one value line, then
         // ends the file.
         l.resize(IndexOf(l, "####EndFileStr") + 3);
         // The count becomes 50 while one value line remains, which gives "50 lines, but the file
         // ends after 1 of them".
         l[IndexOf(l, "####EndFileStr") + 1] = "50";
     },
     "the value of EndFileStr has 50 lines, but the file ends after 1 of them.", -3},
    {"block count no number", [](auto& l) { l[IndexOf(l, "####CircleStr") + 1] = "three"; },
     "the line count of CircleStr is not a number: \"three\".", -4},
    {"flag no number", [](auto& l) { l[IndexOf(l, "####DefaultAbsolute") + 1] = "yes"; },
     "the value of DefaultAbsolute is not a whole number.", -5},
    {"mode no number", [](auto& l) { l[IndexOf(l, "####CenterArcIncremental") + 1] = "1.5"; },
     "the value of CenterArcIncremental is not a whole number.", -6},
    {"number no number", [](auto& l) { l[IndexOf(l, "####RapidFeed") + 1] = "fast"; },
     "the value of RapidFeed is not a number.", -7},
    {"key without its value", [](auto& l) { l.resize(IndexOf(l, "####HomeZ") + 1); },
     "the file ends before the value of HomeZ.", 0},
    {"version only", [](auto& l) { l.resize(2); }, "the section ###General is missing.", 0},
    {"unknown section", [](auto& l) { l.back() = "###Extra"; }, "the line \"###Extra\" is no section of the file.",
     -8},
    {"no version", [](auto& l) { l.resize(1); }, "the file ends before its version line.", 0},
    // A key line doubled, or a value line dropped, puts a key line where a value belongs. Before, the first wrote
    // "G40####XCode31.039" into every block, and the second glued the next key into every block.
    {"a key line doubled", [](auto& l) { l.insert(l.begin() + IndexOf(l, "####XCode"), "####XCode"); },
     "the value of XCode is missing: the line \"####XCode\" stands in its place", -9},
    {"a value line dropped", [](auto& l) { l.erase(l.begin() + IndexOf(l, "####XCode") + 1); },
     "the value of XCode is missing: the line \"####XFormat\" stands in its place", -9},
    {"a flag's value line dropped", [](auto& l) { l.erase(l.begin() + IndexOf(l, "####DefaultAbsolute") + 1); },
     "the value of DefaultAbsolute is missing: the line \"####CutCompensation\"", -5},
    {"a block's line dropped", [](auto& l) { l.erase(l.begin() + IndexOf(l, "####CircleStr") + 2); },
     "the value of CircleStr is missing: the line \"###CutCommand\"", -10},
};

// Every damaged file must return -1, leave the settings equal to a fresh `DistinctSettings()`, and
// show exactly one error box. That box must name the file path, the reason and the 1-based line.
TEST_F(PostprocessorFile, DamagedFilesAreReportedAndChangeNothing) {
    const std::vector<std::string> good = ReadLines(ShippedLaser());
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = good;
        c.damage(lines);
        // Cleared for each case, so the size check sees only this case's box.
        host::ui::clearMessageBoxLog();
        PostprocessorSettings settings = DistinctSettings();
        EXPECT_EQ(ReadLinesAs(lines, settings), -1);
        // The settings are compared with a fresh `DistinctSettings()`, so any partial read of the
        // damaged file shows as a difference.
        ExpectSameValues(settings, DistinctSettings());
        ASSERT_EQ(host::ui::messageBoxLog().size(), 1u);
        const host::ui::MessageBoxRecord& box = host::ui::messageBoxLog()[0];
        EXPECT_EQ(box.style & host::ui::MB_ICONMASK, host::ui::MB_ICONERROR);
        EXPECT_NE(box.text.find(Path("case.MXT").string()), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
        int line = 0;
        switch (c.line) {
            case 0: line = static_cast<int>(lines.size()) + 1; break;
            // `IndexOf` gives a 0-based index, so +1 names that line itself. A missing section is
            // reported at the end line.
            case -1: line = IndexOf(lines, "###EndFile") + 1; break;
            // The General count is checked where the next section, ###Code, begins.
            case -2: line = IndexOf(lines, "###Code") + 1; break;
            // +2 is the line after the key, here the count line that holds 50.
            case -3: line = IndexOf(lines, "####EndFileStr") + 2; break;
            case -4: line = IndexOf(lines, "####CircleStr") + 2; break;
            case -5: line = IndexOf(lines, "####DefaultAbsolute") + 2; break;
            case -6: line = IndexOf(lines, "####CenterArcIncremental") + 2; break;
            case -7: line = IndexOf(lines, "####RapidFeed") + 2; break;
            // The unknown heading replaced the last line, so the last line is the one named.
            case -8: line = static_cast<int>(lines.size()); break;
            case -9: line = IndexOf(lines, "####XCode") + 2; break;
            // +3 is the line after the count, where a block line was expected but the next section
            // heading stands.
            case -10: line = IndexOf(lines, "####CircleStr") + 3; break;
        }
        EXPECT_NE(box.text.find("at line " + std::to_string(line) + ":"), std::string::npos) << box.text;
    }
}

// Dropping the last three Profile values makes the reader run out at ProfCutDist3.
TEST_F(PostprocessorFile, TruncatedPositionalFileIsDamaged) {
    std::vector<std::string> lines = ReadLines(Fixture("positional_41.MXT"));
    lines.resize(lines.size() - 3);  // the last three Profile values
    PostprocessorSettings settings;
    EXPECT_EQ(ReadLinesAs(lines, settings), -1);
    ASSERT_EQ(MessageBoxTexts().size(), 1u);
    EXPECT_NE(MessageBoxTexts()[0].find("the file ends before the value of ProfCutDist3."), std::string::npos);
}

TEST_F(PostprocessorFile, OverlongPositionalLineShiftsTheValuesAndIsCaught) {
    // Without keys, the rest of a cut line becomes the next value and every later value moves down one place:
    // the first number that receives a text shows the damage.
    std::vector<std::string> lines = ReadLines(Fixture("positional_41.MXT"));
    // 19 'L' plus "aser" is 23 characters. The line is cut after 19, and "aser" becomes the next
    // value.
    lines[2] = std::string(19, 'L') + "aser";
    PostprocessorSettings settings;
    EXPECT_EQ(ReadLinesAs(lines, settings), -1);
    ASSERT_EQ(MessageBoxTexts().size(), 1u);
    EXPECT_NE(MessageBoxTexts()[0].find("at line 5:\n\rthe value of RapidFeed is not a number."), std::string::npos)
        << MessageBoxTexts()[0];
}

// Missing, foreign and empty files each give one message and return -1. The last read repeats the
// missing file with the language flag set to 1.
TEST_F(PostprocessorFile, MissingAndForeignFilesGiveTheirMessages) {
    PostprocessorSettings settings = DistinctSettings();
    const std::filesystem::path missing = Path("missing.MXT");
    EXPECT_EQ(ReadPostprocessorFile(settings, missing), -1);
    WriteBytes(Path("foreign.MXT"), "MATERIAL\r\nDENSITY=1\r\n");
    EXPECT_EQ(ReadPostprocessorFile(settings, Path("foreign.MXT")), -1);
    WriteBytes(Path("empty.MXT"), "");
    EXPECT_EQ(ReadPostprocessorFile(settings, Path("empty.MXT")), -1);
    SetLanguageFlag(1);
    EXPECT_EQ(ReadPostprocessorFile(settings, missing), -1);
    SetLanguageFlag(0);
    const std::vector<std::string> expected = {
        "The file is not found: \n\r" + missing.string(),
        "Bad the file: " + Path("foreign.MXT").string() + "     \n\rSelect other file",
        "Bad the file: " + Path("empty.MXT").string() + "     \n\rSelect other file",
        "Файл не найден: \n\r" + missing.string(),
    };
    EXPECT_EQ(MessageBoxTexts(), expected);
    // None of the four failed reads changed the settings.
    ExpectSameValues(settings, DistinctSettings());
}

// A NUL byte was told as "Bad the file", the message of a file without the mark, so users looked for the mark.
TEST_F(PostprocessorFile, ANulByteIsToldWithItsLine) {
    PostprocessorSettings settings = DistinctSettings();
    const std::filesystem::path file = Fixture("nul_byte.MXT");
    EXPECT_EQ(ReadPostprocessorFile(settings, file), -1);
    SetLanguageFlag(1);
    EXPECT_EQ(ReadPostprocessorFile(settings, file), -1);
    SetLanguageFlag(0);
    const std::vector<std::string> expected = {
        "The postprocessor file " + file.string() +
            " is damaged at line 5:\n\rit holds a NUL byte, so it is no text file (a binary file, or a copy that was "
            "damaged).\n\rSelect other file",
        "Файл постпроцессора " + file.string() +
            " повреждён в строке 5:\n\rв нём нулевой байт, значит это не текстовый файл (двоичный файл или "
            "повреждённая копия).\n\rВыбери другой файл",
    };
    EXPECT_EQ(MessageBoxTexts(), expected);
    ExpectSameValues(settings, DistinctSettings());
}

// A CR that ends no line stayed inside its value, and the settings read could not be saved back.
TEST_F(PostprocessorFile, AStrayCarriageReturnIsToldWithItsLine) {
    PostprocessorSettings settings = DistinctSettings();
    const std::filesystem::path file = Fixture("stray_carriage_return.MXT");
    // A CR that ends no line is reported at its own line, in both languages.
    EXPECT_EQ(ReadPostprocessorFile(settings, file), -1);
    SetLanguageFlag(1);
    EXPECT_EQ(ReadPostprocessorFile(settings, file), -1);
    SetLanguageFlag(0);
    const std::vector<std::string> expected = {
        "The postprocessor file " + file.string() +
            " is damaged at line 5:\n\rit holds a carriage return that ends no line (line ends of another system, "
            "or a copy that was damaged).\n\rSelect other file",
        "Файл постпроцессора " + file.string() +
            " повреждён в строке 5:\n\rв нём символ возврата каретки, который не завершает строку (концы строк "
            "другой системы или повреждённая копия).\n\rВыбери другой файл",
    };
    EXPECT_EQ(MessageBoxTexts(), expected);
    ExpectSameValues(settings, DistinctSettings());
}

// Each case is a value that the writer must refuse before anything is written. The message names
// the key and the rule it breaks.
TEST_F(PostprocessorFile, WriterRefusesValuesThatWouldNotReadBack) {
    struct Case {
        void (*set)(PostprocessorSettings&);
        const char* message;
    } cases[] = {
        {[](PostprocessorSettings& s) { s.CompLeftStr = "G41\r\nD1"; },
         "The postprocessor file is not written: the value of CompLeftStr holds a line break."},
        {[](PostprocessorSettings& s) { s.MachineType = std::string(19, 'L'); },
         "The postprocessor file is not written: the value of MachineType is longer than 18 characters."},
        {[](PostprocessorSettings& s) { s.CircleStr = "<EOB>\r\n" + std::string(9999, 'x'); },
         "The postprocessor file is not written: the value of CircleStr holds a line longer than 9998 characters."},
        {[](PostprocessorSettings& s) { s.ScaleXYZ = "one"; },
         "The postprocessor file is not written: the value of ScaleXYZ is not a number."},
        {[](PostprocessorSettings& s) { s.NCodeStart = "10.5"; },
         "The postprocessor file is not written: the value of NCodeStart is not a whole number."},
    };
    // The existing file must keep these bytes after every refused write.
    WriteBytes(Path("old.MXT"), "old contents");
    for (const Case& c : cases) {
        host::ui::clearMessageBoxLog();
        PostprocessorSettings settings;
        c.set(settings);
        EXPECT_EQ(WritePostprocessorFile(settings, Path("old.MXT")), -1);
        EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{c.message});
        // A refused write leaves the old file untouched.
        EXPECT_EQ(ReadBytes(Path("old.MXT")), "old contents");
    }
    PostprocessorSettings fine;
    fine.MachineType = std::string(18, 'L');
    // 18 characters is the most the writer accepts here, while 19 is refused by the second case.
    EXPECT_EQ(WritePostprocessorFile(fine, Path("old.MXT")), 0) << "18 characters fit the room of 20";
}

// A path under folders that do not exist fails with -1 and one message beginning with the common
// prefix.
TEST_F(PostprocessorFile, WriteIntoAMissingFolderIsReported) {
    PostprocessorSettings settings;
    EXPECT_EQ(WritePostprocessorFile(settings, dir_ / "no" / "such" / "folder" / "x.MXT"), -1);
    ASSERT_EQ(MessageBoxTexts().size(), 1u);
    EXPECT_EQ(MessageBoxTexts()[0].rfind("The postprocessor file is not written: ", 0), 0u);
}

// A new record returns home, has the four flags at 0, and maps the mode names to their indexes.
// Text that is not a mode name maps to 0.
TEST_F(PostprocessorFile, NewRecordHasTheDocumentedDefaults) {
    const PostprocessorSettings s;
    EXPECT_EQ(s.ReturnToHomePoint, 1);
    EXPECT_EQ(s.DefaultAbsolute + s.CutCompensation + s.UseProfilesCut + s.Output_IJ_Always, 0);
    EXPECT_EQ(CenterArcModeFromText(kCenterArcModeNames[2]), 2);
    EXPECT_EQ(CenterArcModeFromText(kCenterArcModeNames[1]), 1);
    EXPECT_EQ(CenterArcModeFromText("typed text"), 0);
}

}  // namespace
