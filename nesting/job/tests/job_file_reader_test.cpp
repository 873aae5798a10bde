// Reading nesting job files: the sample as the dialog writes it, the older layout, drawing paths and block names,
// the lenient quantity and grain lines, and damaged files, which are refused with their line and change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cadlib/numbers.h"
#include "nesting/job/job_file_reader.h"
#include "nesting/job/job_instances.h"
#include "nesting/job/tests/job_test_support.h"

namespace {

using nesting_job_testing::JobTest;
using nesting_job_testing::JoinCrLf;
using nesting_job_testing::kFixtures;
using nesting_job_testing::SampleLines;

// Fixture that builds damaged jobs from the sample by changing single lines. Parse goes through
// ParseNestingJob alone, so a case checks the reader's result and its JobFileProblem without an
// engine, message boxes or block names being involved.
class JobFileReader : public JobTest {
protected:
    // The sample with line `number` (from 1) replaced.
    static std::vector<std::string> SampleWith(int number, const std::string& text) {
        // The line is counted from 1, so SampleWith(37, ...) changes index 36, part 1's quantity.
        // at() throws for a number outside the sample, including 0, which wraps to the largest
        // size_t.
        std::vector<std::string> lines = SampleLines();
        lines.at(static_cast<std::size_t>(number - 1)) = text;
        return lines;
    }
    bool Parse(const std::vector<std::string>& lines, JobFileContents& job, JobFileProblem& problem) {
        // Each call writes "job.nst" again, so every case reads only its own lines.
        return ParseNestingJob(Write("job.nst", JoinCrLf(lines)), job, problem);
    }
};

// The whole path through ReadNestingJob into a fresh engine. Success is 0 with no message box, and
// LastBox shows the reason when it fails.
TEST_F(JobFileReader, ReadsEveryValueOfTheSample) {
    CNestingEngine engine;
    // The sample holds two stocks and two parts. Each is checked field by field below.
    ASSERT_EQ(ReadNestingJob(engine, (kFixtures / "sample_job.nst").string()), 0) << LastBox();
    EXPECT_TRUE(host::ui::messageBoxLog().empty());
    ASSERT_EQ(engine.StockTypeCount, 2);
    ASSERT_EQ(engine.PartTypeCount, 2);
    // One spare record each; the part array's takes the clamp type.
    ASSERT_EQ(engine.StockTypes.size(), 3u);
    ASSERT_EQ(engine.PartTypes.size(), 3u);

    const PartType& sheet = engine.StockTypes[0];
    // Stock 1 is a rectangle. Its Path is the rectangle name as the file gives it, and its
    // BlockName comes from the file-name line that follows.
    EXPECT_EQ(sheet.JobFileType, kJobFileRectangle);
    EXPECT_EQ(sheet.Path, "Stosk_2500x1250");
    EXPECT_EQ(sheet.BlockName, "SheetA");
    EXPECT_EQ(sheet.Kind, kKindStock);
    // TypeIndex runs on from the stocks into the parts: stocks 0 and 1, then parts 2 and 3.
    EXPECT_EQ(sheet.TypeIndex, 0);
    EXPECT_EQ(sheet.Quantity, 2);
    EXPECT_EQ(sheet.Grain, 0.0);
    EXPECT_EQ(sheet.Priority, 2);

    const PartType& remnant = engine.StockTypes[1];
    EXPECT_EQ(remnant.JobFileType, kJobFileDrawing);
    // A Windows path names nothing here; the ".dwg" is looked up as the DXF beside it.
    EXPECT_EQ(remnant.Path, "C:/Jobs/Stock/REMNANT.dxf");
    EXPECT_EQ(remnant.BlockName, "REMNANT");
    EXPECT_EQ(remnant.TypeIndex, 1);
    EXPECT_EQ(remnant.Quantity, 1);
    EXPECT_EQ(remnant.Priority, 0);

    const PartType& flange = engine.PartTypes[0];
    EXPECT_EQ(flange.JobFileType, kJobFileDrawing);
    EXPECT_EQ(flange.Path, "C:/Jobs/Parts/FLANGE.dxf");
    EXPECT_EQ(flange.BlockName, "FLANGE");
    EXPECT_EQ(flange.Kind, kKindPart);
    // Part 1's index is 2 because the two stocks come first.
    EXPECT_EQ(flange.TypeIndex, 2);
    EXPECT_EQ(flange.Quantity, 12);
    EXPECT_EQ(flange.RotationMode, kRotateSector);
    // Delta index 5 gives a RotationStep of 15, and the half sector 12 is mirrored into SectorMin
    // -12.
    EXPECT_EQ(flange.DeltaIndex, 5.0);
    EXPECT_EQ(flange.RotationStep, 15.0);
    EXPECT_EQ(flange.SectorMax, 12.0);
    EXPECT_EQ(flange.SectorMin, -12.0);
    EXPECT_EQ(flange.Priority, 4);
    EXPECT_EQ(flange.DrawingFlags, 0);

    const PartType& plate = engine.PartTypes[1];
    EXPECT_EQ(plate.JobFileType, kJobFileRectangle);
    EXPECT_EQ(plate.Path, "Part_300x200");
    // With no separate name given, the rectangle part's block is named after its rectangle name.
    EXPECT_EQ(plate.BlockName, "Part_300x200");
    EXPECT_EQ(plate.TypeIndex, 3);
    EXPECT_EQ(plate.Quantity, 20);
    EXPECT_EQ(plate.Grain, 90.0);
    EXPECT_EQ(plate.RotationMode, kRotateNone);
    // "No Rotate" writes an empty delta line: index 0, "Any", half a degree.
    EXPECT_EQ(plate.DeltaIndex, 0.0);
    EXPECT_EQ(plate.RotationStep, 0.5);
    EXPECT_EQ(plate.Priority, 2);
}

// Same sample, but with bare line feeds and a leading UTF-8 byte-order mark. Neither may move a
// line or change a value.
TEST_F(JobFileReader, KeepsTheHeaderTextsAndReadsLineFeedFilesAlike) {
    std::string lf;
    for (const std::string& line : SampleLines()) lf += line + "\n";
    JobFileContents job;
    JobFileProblem problem;
    ASSERT_TRUE(ParseNestingJob(Write("lf.nst", "\xEF\xBB\xBF" + lf), job, problem)) << problem.Reason;
    EXPECT_FALSE(job.Header.OlderLayout);
    // Header values stay as the texts of their lines ("7.85e-06" is not reformatted), so they can
    // be shown or written back unchanged.
    EXPECT_EQ(job.Header.MaterialText, "St37");
    EXPECT_EQ(job.Header.MaterialNumText, "1.0037");
    EXPECT_EQ(job.Header.DensityText, "7.85e-06");
    EXPECT_EQ(job.Header.ThicknessText, "3");
    EXPECT_EQ(job.Header.EdgeOffsetText, "10");
    EXPECT_EQ(job.Header.PartGapText, "4");
    ASSERT_EQ(job.Stocks.size(), 2u);
    ASSERT_EQ(job.Parts.size(), 2u);
    // These are the file lines that gave each entry its block name. For a rectangle that is the
    // file-name line (17, 50); for a drawing it is the path line (25, 36). The refusal messages
    // use these numbers.
    EXPECT_EQ(job.StockNameLines, (std::vector<int>{17, 25}));
    EXPECT_EQ(job.PartNameLines, (std::vector<int>{36, 50}));
}

// The unit line (line 7): files written before the unit was kept leave it empty, and their lengths are then the
// Unit setting's; a file that names its unit keeps its lengths in it whatever the setting.
TEST_F(JobFileReader, TheUnitLineNamesTheUnitOfTheJobsLengths) {
    struct Case {
        const char* line;
        std::optional<std::int32_t> unit;
    };
    // Blank or space-only lines give no unit. Case and surrounding spaces do not matter for "mm"
    // and "inc".
    const Case cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"mm", kUnitMillimetres},
                          {"inc", kUnitInches},   {" INC ", kUnitInches}, {"MM", kUnitMillimetres}};
    for (const Case& c : cases) {
        JobFileContents job;
        JobFileProblem problem;
        ASSERT_TRUE(Parse(SampleWith(7, c.line), job, problem)) << c.line << ": " << problem.Reason;
        EXPECT_EQ(job.Header.Unit, c.unit) << "'" << c.line << "'";
        // the lengths themselves are read as they stand
        EXPECT_EQ(job.Header.EdgeOffsetText, "10");
        EXPECT_EQ(job.Stocks[0].Path, "Stosk_2500x1250");
    }
}

// The older layout is recognised by its first line. It drops the rectangle file-name lines, so the
// block name falls back to the rectangle name.
TEST_F(JobFileReader, OlderLayoutHasNoFileNameLineAndNamesTheRectangleByItsSize) {
    std::vector<std::string> lines = SampleLines();
    lines[0] = "Kestrion Nesting TQ440";
    // Index 49 is erased before index 16 so that the first erase does not shift the second line.
    lines.erase(lines.begin() + 49);  // part 2's file-name line
    lines.erase(lines.begin() + 16);  // stock 1's file-name line
    JobFileContents job;
    JobFileProblem problem;
    // Line and Reason are printed only to explain a failure.
    ASSERT_TRUE(Parse(lines, job, problem)) << problem.Line << " " << problem.Reason;
    EXPECT_TRUE(job.Header.OlderLayout);
    EXPECT_EQ(job.Stocks[0].BlockName, "Stosk_2500x1250");
    EXPECT_EQ(job.Stocks[0].Quantity, 2);
    EXPECT_EQ(job.Parts[1].BlockName, "Part_300x200");
    EXPECT_EQ(job.Parts[1].Grain, 90.0);
}

// A relative path is resolved against the job file's folder, and backslashes are taken as
// separators. The DXF is written first so that the ".dwg" line finds its file beside it.
TEST_F(JobFileReader, RelativeDrawingPathsAreTakenFromTheJobFolderAndDwgReadsTheDxfBeside) {
    nesting_job_testing::WriteBytes(Dir() / "parts" / "flange.dxf", "0\nEOF\n");
    std::vector<std::string> lines = SampleWith(36, "parts\\flange.dwg");
    JobFileContents job;
    JobFileProblem problem;
    ASSERT_TRUE(Parse(lines, job, problem)) << problem.Reason;
    EXPECT_EQ(job.Parts[0].Path, (Dir() / "parts" / "flange.dxf").string());
    // The block name is the file title in the case the path line gave, not the case of the written
    // file.
    EXPECT_EQ(job.Parts[0].BlockName, "flange");
}

// Quantity and grain are read leniently: leading spaces are skipped, the leading number is taken,
// and trailing text is dropped. Text with no number, an empty line or an overflowing grain such as
// "1e999" gives 0. "-0" is not refused as negative.
TEST_F(JobFileReader, QuantityAndGrainReadAsTheDialogWroteThem) {
    struct Case {
        const char* quantity;
        const char* grain;
        int expectedQuantity;
        double expectedGrain;
    };
    const Case cases[] = {
        {"12", "45.5", 12, 45.5},  {"-0", "-90", 0, -90.0},   {"abc", "x", 0, 0.0},
        {"  7 pcs", " 30deg", 7, 30.0}, {"", "", 0, 0.0},     {"0", "1e999", 0, 0.0},
        {"10000", "0", 10000, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SampleWith(37, c.quantity);
        lines[37] = c.grain;
        JobFileContents job;
        JobFileProblem problem;
        ASSERT_TRUE(Parse(lines, job, problem)) << c.quantity << ": " << problem.Reason;
        EXPECT_EQ(job.Parts[0].Quantity, c.expectedQuantity) << c.quantity;
        EXPECT_EQ(job.Parts[0].Grain, c.expectedGrain) << c.grain;
    }
}

TEST_F(JobFileReader, DamagedFilesNameTheLineAtFault) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int line;
        const char* where;
        const char* reason;
    };
    std::vector<std::string> cutShort = SampleLines();
    cutShort.resize(40);
    std::vector<std::string> textAfterEnd = SampleLines();
    textAfterEnd.push_back("");
    textAfterEnd.push_back("5");
    const Case cases[] = {
        {"empty file", {}, 1, "header", "the file ends where the signature was expected"},
        {"not a job file", SampleWith(1, "Kestrion Nesting TQ999"), 1, "header", "not a nesting job file"},
        {"cut short", cutShort, 41, "part 1", "the file ends where the half sector was expected"},
        {"stock count not a number", SampleWith(14, "two"), 14, "header", "stock count must be a whole number"},
        {"stock count beyond the bound", SampleWith(14, "1001"), 14, "header", "from 0 to 1000, not \"1001\""},
        {"stock count too high", SampleWith(14, "3"), 32, "stock 3", "the type must be 0"},
        {"stock count too low", SampleWith(14, "1"), 24, "part count", "an empty line was expected, not \"2\""},
        {"part count too high", SampleWith(34, "3"), 62, "part 3", "the type must be 0"},
        {"part count too low", SampleWith(34, "1"), 48, "end of the job", "an empty line was expected, not \"0\""},
        {"type 1", SampleWith(15, "1"), 15, "stock 1", "the type must be 0 (a rectangle) or 2 (a drawing), not \"1\""},
        {"rectangle without size", SampleWith(16, "Stosk_x"), 16, "stock 1", "\"Stosk_x\" gives no size"},
        {"rectangle of width 0", SampleWith(49, "Part_0x200"), 49, "part 2", "gives no size"},
        {"empty drawing path", SampleWith(25, " "), 25, "stock 2", "the path of the drawing is empty"},
        {"quantity 20,000", SampleWith(37, "20000"), 37, "part 1", "the quantity 20000 is more than the 10000"},
        {"quantity beyond any integer", SampleWith(37, "99999999999999999999"), 37, "part 1",
         "the quantity 99999999999999999999 is more than"},
        {"quantity with a unit", SampleWith(37, "20000 pcs"), 37, "part 1", "the quantity 20000 pcs is more than"},
        // A negative quantity was read as 0 without a word.
        {"quantity -3", SampleWith(37, "-3"), 37, "part 1", "the quantity -3 is below 0"},
        {"stock quantity -1", SampleWith(18, " -1"), 18, "stock 1", "the quantity -1 is below 0"},
        {"quantity below any integer", SampleWith(37, "-99999999999999999999"), 37, "part 1",
         "the quantity -99999999999999999999 is below 0"},
        {"priority 9", SampleWith(43, "9"), 43, "part 1", "priority index must be a whole number from 0 to 8"},
        {"priority of letters", SampleWith(20, "high"), 20, "stock 1", "not \"high\""},
        {"rotation type 4", SampleWith(39, "4"), 39, "part 1",
         "rotation type index must be a whole number from 0 to 3"},
        {"delta index 12", SampleWith(40, "12"), 40, "part 1", "delta angle index must be a whole number from 0 to 11"},
        {"delta index negative", SampleWith(40, "-1"), 40, "part 1", "delta angle index"},
        {"flags beyond a byte", SampleWith(44, "256"), 44, "part 1", "flags line must be a whole number from 0 to 255"},
        {"closing line not empty", SampleWith(21, "x"), 21, "stock 1", "an empty line was expected, not \"x\""},
        {"end mark missing", SampleWith(64, "1"), 64, "end of the job", "the end mark \"0\" was expected"},
        {"text after the end", textAfterEnd, 66, "end of the job", "text follows the end of the job: \"5\""},
        {"line too long", SampleWith(3, std::string(5000, 'M')), 3, "file", "longer than 4096 characters"},
        {"edge offset below 0", SampleWith(9, "-1000"), 9, "header",
         "the stock-edge offset must be a number from 0 to 10000, not \"-1000\""},
        {"edge offset 1e11", SampleWith(9, "1e11"), 9, "header", "stock-edge offset must be a number"},
        {"part gap 1e20", SampleWith(10, "1e20"), 10, "header", "the part gap must be a number from 0 to 10000"},
        {"part gap 2^64", SampleWith(10, "18446744073709551616"), 10, "header", "the part gap must be a number"},
        {"second part gap", SampleWith(11, "-4"), 11, "header", "the part gap must be a number"},
        {"part gap not a number", SampleWith(10, "4mm"), 10, "header", "not \"4mm\""},
        {"thickness below 0", SampleWith(6, "-3"), 6, "header", "the thickness must be a number from 0 to 100000"},
        {"density of letters", SampleWith(5, "heavy"), 5, "header", "the density must be a number"},
        {"rectangle too large", SampleWith(16, "Stosk_2500x1000000"), 16, "stock 1",
         "the rectangle \"Stosk_2500x1000000\" has a side longer than 100000"},
        {"grain beyond a turn", SampleWith(38, "400"), 38, "part 1",
         "the grain angle must be a number from -360 to 360, not \"400\""},
        {"half sector 1e300", SampleWith(41, "1e300"), 41, "part 1", "the half sector must be a number"},
        {"unit of another name", SampleWith(7, "inch"), 7, "header",
         "the unit of the job's lengths must be \"mm\", \"inc\" or an empty line, not \"inch\""},
    };
    // Only a part of each reason is compared, so the message can carry more text after it.
    for (const Case& c : cases) {
        JobFileContents job;
        JobFileProblem problem;
        EXPECT_FALSE(Parse(c.lines, job, problem)) << c.what;
        EXPECT_EQ(problem.Line, c.line) << c.what << ": " << problem.Reason;
        EXPECT_EQ(problem.Where, c.where) << c.what;
        EXPECT_NE(problem.Reason.find(c.reason), std::string::npos) << c.what << ": " << problem.Reason;
    }
}

// A refused or missing file must leave the earlier job loaded as it was: counts, quantities and
// block names are all unchanged. The refusal is shown once, in an error-icon box, with the file's
// path and the line's location in the reader's words.
TEST_F(JobFileReader, RefusedFileShowsFileAndLineAndKeepsTheLoadedJob) {
    CNestingEngine engine;
    ASSERT_EQ(ReadNestingJob(engine, (kFixtures / "sample_job.nst").string()), 0);
    const auto bad = Write("bad.nst", JoinCrLf(SampleWith(37, "20000")));
    // Part 1's quantity 20000 is over the per-job copy limit, so the second read fails and must
    // not touch the engine.
    EXPECT_EQ(ReadNestingJob(engine, bad.string()), -1);
    ASSERT_EQ(host::ui::messageBoxLog().size(), 1u);
    const host::ui::MessageBoxRecord& box = host::ui::messageBoxLog()[0];
    EXPECT_NE(box.style & host::ui::MB_ICONERROR, 0u);
    EXPECT_NE(box.text.find(bad.string()), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Line 37, part 1: the quantity 20000 is more than the 10000 copies"), std::string::npos)
        << box.text;
    EXPECT_EQ(engine.StockTypeCount, 2);
    EXPECT_EQ(engine.PartTypeCount, 2);
    EXPECT_EQ(engine.PartTypes[0].Quantity, 12);

    EXPECT_EQ(ReadNestingJob(engine, (Dir() / "missing.nst").string()), -1);
    EXPECT_NE(LastBox().find("cannot be opened"), std::string::npos) << LastBox();
    EXPECT_EQ(engine.PartTypes[1].BlockName, "Part_300x200");

    // After the language is switched, the same refusal is worded in Russian, down to the line and
    // section labels.
    SetLibraryLanguage(Language::Russian);
    EXPECT_EQ(ReadNestingJob(engine, bad.string()), -1);
    EXPECT_NE(LastBox().find("Строка 37, деталь 1: количество 20000"), std::string::npos) << LastBox();
}

// These checks run in ReadNestingJob after parsing, on the whole job. Names are compared without
// regard to case ("sheeta" clashes with "SheetA", and "CLAMP" with "Clamp"). A refused job leaves
// the fresh engine with no types at all.
TEST_F(JobFileReader, BlockNamesMustBeValidUniqueAndLeaveClampToTheClamps) {
    struct Case {
        const char* what;
        int line;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"a part named like a stock", 50, "sheeta",
         "stock 1 (line 17) and part 2 (line 50) both take the block name \"sheeta\""},
        {"the clamps' name", 17, "CLAMP",
         "stock 1 (line 17) takes the block name \"CLAMP\", which is kept for the clamps"},
        {"an empty name", 50, "", "part 2 (line 50) has no block name"},
        {"a separator in a name", 50, "a;b", "the block name \"a;b\" of part 2 (line 50) holds a character"},
    };
    for (const Case& c : cases) {
        host::ui::clearMessageBoxLog();
        CNestingEngine engine;
        // Each case overwrites the same file, so only the one changed line differs from the
        // sample.
        const auto file = Write("names.nst", JoinCrLf(SampleWith(c.line, c.text)));
        EXPECT_EQ(ReadNestingJob(engine, file.string()), -1) << c.what;
        EXPECT_NE(LastBox().find(c.message), std::string::npos) << c.what << ": " << LastBox();
        EXPECT_EQ(engine.StockTypeCount, 0) << c.what;
        EXPECT_TRUE(engine.StockTypes.empty()) << c.what;
    }

    // Two drawings of one file name in different folders are two types: the later one's block takes a name of its
    // own (a shop keeps flange.dwg in two customers' folders). Before, they were refused as one block name twice.
    host::ui::clearMessageBoxLog();
    CNestingEngine engine;
    // Stock 2's path becomes another folder's flange.dwg. Because stocks come first, part 1's
    // FLANGE is the later entry and is the one renamed.
    const auto file = Write("names.nst", JoinCrLf(SampleWith(25, "D:\\Other\\flange.dwg")));
    ASSERT_EQ(ReadNestingJob(engine, file.string()), 0) << LastBox();
    EXPECT_EQ(engine.StockTypes[1].BlockName, "flange");
    EXPECT_EQ(engine.PartTypes[0].BlockName, "FLANGE_2");
}

// The copy limit counts part copies plus the clamps. Here 9980 copies of part 1 and 20 of part 2
// make 10000, and 5 clamps push the total to 10005, one over the limit.
TEST_F(JobFileReader, PartCopiesWithClampsStayWithinTheEngineLimit) {
    std::vector<std::string> lines = SampleWith(37, "9980");  // 9980 + 20 parts
    const auto file = Write("limit.nst", JoinCrLf(lines));
    CNestingEngine engine;
    engine.ClampUse = 1;
    engine.ClampQuantity = 5;
    EXPECT_EQ(ReadNestingJob(engine, file.string()), -1);
    EXPECT_NE(LastBox().find("the job asks for 10005 part copies, clamps included; at most 10000"), std::string::npos)
        << LastBox();
    // Without clamps the same 10000 copies fit exactly, so the load succeeds.
    engine.ClampUse = 0;
    engine.ClampQuantity = 0;
    EXPECT_EQ(ReadNestingJob(engine, file.string()), 0) << LastBox();

    // Stock 1's quantity of 10000 and stock 2's 1 make 10001 sheets. SampleWith starts again from
    // the sample, so part 1 is back at 12.
    lines = SampleWith(18, "10000");  // 10000 + 1 sheets
    EXPECT_EQ(ReadNestingJob(engine, Write("sheets.nst", JoinCrLf(lines)).string()), -1);
    EXPECT_NE(LastBox().find("the job asks for 10001 sheets"), std::string::npos) << LastBox();
}

// Instances point into the type arrays that a new read replaces. Reading again must therefore
// clear the instances, the counts, the current stock and the placed count.
TEST_F(JobFileReader, ANewJobReleasesThePreviousInstances) {
    CNestingEngine engine;
    ASSERT_EQ(ReadNestingJob(engine, (kFixtures / "sample_job.nst").string()), 0);
    BuildInstances(engine);
    // 12 copies of FLANGE and 20 of the plate give 32 part instances.
    ASSERT_EQ(engine.PartInstanceCount, 32);
    // A current sheet and a placed count are set so the check below can see the read reset them.
    engine.CurrentStockInstance = &engine.StockInstances[0];
    engine.PlacedPartCount = 3;
    ASSERT_EQ(ReadNestingJob(engine, (kFixtures / "sample_job.nst").string()), 0);
    // The old instances pointed into the replaced type arrays: none may be left.
    EXPECT_TRUE(engine.StockInstances.empty());
    EXPECT_TRUE(engine.PartInstances.empty());
    EXPECT_EQ(engine.StockInstanceCount, 0);
    EXPECT_EQ(engine.PartInstanceCount, 0);
    EXPECT_EQ(engine.CurrentStockInstance, nullptr);
    EXPECT_EQ(engine.PlacedPartCount, 0);
}

// Each character the host refuses in a block name gets a fixed replacement: < > become ( ), |
// becomes !, a comma a period, = a hyphen, and the rest become an underscore. Spaces and non-Latin
// letters stay.
TEST(BlockNames, SanitizeBlockNameReplacesWhatTheHostRefuses) {
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>c|d,e=f'g", "a(b)c!d.e-f_g"},
        {"x/y\\z\"w:v;u?t*s", "x_y_z_w_v_u_t_s"},
        {"tab\there`q", "tab_here_q"},
        {"Фланец 1", "Фланец 1"},
    };
    for (const auto& [title, expected] : cases) {
        std::string name = title;
        SanitizeBlockName(name);
        EXPECT_EQ(name, expected) << title;
    }
}

// The block name is the file title without its folder. Only ".dwg" or ".dxf" is dropped, in any
// case, and only when something comes before it. The result is sanitized, and a path that ends in
// a separator gives an empty name, which the name check then refuses.
TEST(BlockNames, DrawingBlockNameIsTheFileTitle) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Jobs\\PART.DWG", "PART"}, {"/home/a/plate.dxf", "plate"}, {"flange.Dwg", "flange"},
        {".dwg", ".dwg"},               {"a.dwg.bak", "a.dwg.bak"},    {"C:\\x\\a<b>.dwg", "a(b)"},
        {"noext", "noext"},             {"folder\\", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(DrawingBlockName(path), expected) << path;
    }
}

}  // namespace
