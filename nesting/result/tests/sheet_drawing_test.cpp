// A nested sheet in the drawing: which stock is sheet k, the marker the cutting-path module reads, the clamp,
// stock and part inserts with their poses, the summary line, the refusals, and the progress view of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "host/db/resbuf.h"
#include "host/dxf/dxf_file.h"
#include "host/ed/selection.h"
#include "nesting/result/sheet_drawing.h"
#include "nesting/result/tests/result_fixture.h"

namespace {

using host::db::ResBuf;
using host::db::ResBufList;
using host::ge::Point3d;
using host::db::ObjectId;
using host::db::ObjectPtr;
using host::db::OpenMode;
using nesting_result_testing::ResultTest;

// Tolerance for rotations only: the angle is written as degrees and read back as radians, so the
// last bits may differ.
constexpr double kExact = 1e-12;

// Builds job states through ResultTest's helpers; each test calls the drawing functions on `state`
// and reads the drawing, transcript and message boxes that result.
class SheetDrawing : public ResultTest {
protected:
    // Two sheets of 1000 x 500, three parts of 100 x 50.
    void TwoSheetsThreeParts() {
        Stock(1000, 500, 2);
        Part(100, 50, 3);
        // Comes after the stock and part types are declared and before any Place call, which
        // refers to the instances it makes.
        MakeInstances();
    }
};

// The "Kstr" list of every text of `db`'s model space that reads "Kstr_ST".
std::vector<ResBufList> MarkerLists(host::db::Database& db) {
    // One list per text whose string is the marker's; the tests expect exactly one, so a second
    // marker left behind would show up here.
    std::vector<ResBufList> lists;
    ObjectPtr<host::db::BlockTableRecord> model(db.modelSpaceId(), OpenMode::Read);
    for (ObjectId id : model->entityIds()) {
        ObjectPtr<host::db::Text> text(id, OpenMode::Read);
        // The `text &&` guard skips the model-space entities that do not open as text (inserts,
        // lines).
        if (text && text->textString() == "Kstr_ST") lists.push_back(text->xData("Kstr"));
    }
    return lists;
}

// With stocks 1 and 3 placed, sheet 0 maps to stock 1 and sheet 1 to stock 3; sheet 2 (past the
// count) and sheet -1 both fall back to stock 1.
TEST_F(SheetDrawing, SheetKIsTheKthPlacedStockAndTheFirstWhenThereAreFewer) {
    Stock(1000, 500, 4);
    Part(100, 50, 1);
    MakeInstances();
    EXPECT_EQ(StockOfSheet(*state, 0), std::nullopt) << "no stock placed: no sheet";
    // Setting Placed by hand marks a stock as used without placing any part on it, which is all
    // StockOfSheet reads.
    state->StockInstances[1].Placed = 1;
    state->StockInstances[3].Placed = 1;
    EXPECT_EQ(StockOfSheet(*state, 0), 1);
    EXPECT_EQ(StockOfSheet(*state, 1), 3);
    EXPECT_EQ(StockOfSheet(*state, 2), 1);
    EXPECT_EQ(StockOfSheet(*state, -1), 1);
}

TEST_F(SheetDrawing, DrawsTheMarkerClampsStockAndPartsOfTheSheet) {
    Stock(1000, 500, 1);
    Part(100, 50, 3);
    Clamps(2);
    MakeInstances();
    state->CurrentJobPath = "/jobs/plates.nst";
    state->MaterialName = "STEEL.MAT";
    state->MaterialNumber = "1.0038";
    state->MaterialDensity = 7.85e-06;
    state->MaterialThickness = 4.0;
    Place(0, 0, 100, 100);
    Place(1, 0, 250, 100, std::numbers::pi / 2);
    // A fractional position, to show that coordinates reach the insert unchanged.
    Place(2, 0, 400.25, 125.5);
    PartInstance& sheet = state->StockInstances[0];
    sheet.ClampFlag = 1;
    sheet.ClampCount = 2;
    // Five slots, but only the first ClampCount become Clamp inserts: two are expected, at 300 and
    // 600.
    sheet.ClampX = {300, 600, 0, 0, 0};
    sheet.ClampY = {0.001, 0.001, 0, 0, 0};
    // This line must be gone after DrawNest: seven entities are expected, and none of them is this
    // line.
    Line({0, 0, 0}, {5, 5, 0});  // what the drawing held before

    ASSERT_EQ(DrawNest(*state, 0, true), 0);

    const std::vector<ObjectId> entities = ModelSpace();
    // The order is fixed: marker first, then the clamps, the stock and the parts in instance
    // order. The indices below rely on it.
    ASSERT_EQ(entities.size(), 7u) << "the marker, 2 clamps, the stock and 3 parts; the old line is gone";
    ObjectPtr<host::db::Text> marker(entities[0], OpenMode::Read);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->textString(), "Kstr_ST");
    EXPECT_EQ(marker->layer(), "NC_Laser");
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(marker->position(), (Point3d{0, 0, 0}));
    EXPECT_EQ(marker->height(), 0.0);
    EXPECT_EQ(marker->rotation(), 0.0);
    // Item 3 is the sheet index; the other tests replace or compare that item when a different
    // sheet is shown.
    const ResBufList expected = {
        ResBuf(1001, "Kstr"),          ResBuf(1040, 2008.0),        ResBuf(1071, 2),
        ResBuf(1071, 0),               ResBuf(1000, "/jobs/plates.nst"), ResBuf(1000, "STEEL.MAT"),
        ResBuf(1000, "1.0038"),        ResBuf(1040, 7.85e-06),      ResBuf(1040, 4.0),
        ResBuf(1071, 0),  // the unit the sheet is drawn in: millimetres
    };
    // and last the page the sheet shows, which UNDO and REDO across paging bring the job back to
    ResBufList written = marker->xData("Kstr");
    // The trailing code-1000 item is the shown page; only its code is checked, and it is popped
    // before the list is compared.
    ASSERT_EQ(written.size(), expected.size() + 1);
    EXPECT_EQ(written.back().code, 1000);
    written.pop_back();
    EXPECT_EQ(written, expected);
    // This is the DXF INSUNITS value, where 4 is millimetres; the inch run below expects 1.
    EXPECT_EQ(Drawing().header().insUnits, 4);
    marker.close();

    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 6u);
    EXPECT_EQ(inserts[0].block, "Clamp");
    EXPECT_EQ(inserts[0].at, (Point3d{300, 0.001, 0}));
    EXPECT_EQ(inserts[1].at, (Point3d{600, 0.001, 0}));
    EXPECT_EQ(inserts[2].block, "Stosk_1000x500");
    EXPECT_EQ(inserts[2].at, (Point3d{0, 0, 0}));
    EXPECT_EQ(inserts[3].block, "Part_100x50");
    EXPECT_EQ(inserts[3].at, (Point3d{100, 100, 0}));
    EXPECT_EQ(inserts[4].at, (Point3d{250, 100, 0}));
    // the angle goes as degrees written "%.16e" and comes back as the same radians
    EXPECT_NEAR(inserts[4].rotation, std::numbers::pi / 2, kExact);
    EXPECT_EQ(inserts[5].at, (Point3d{400.25, 125.5, 0}));
    EXPECT_EQ(inserts[5].rotation, 0.0);

    // Parts 3 × (100 × 50) = 15000 over the stock's 1000 × 500 = 500000 gives the 3.00% here.
    EXPECT_NE(Transcript().find("\n\rStock=1/1 Parts=3/3 Metal recovery=3.00% "), std::string::npos)
        << Transcript();
    EXPECT_EQ(Transcript().find("not registered"), std::string::npos) << "a new drawing gets the application";
    EXPECT_EQ(state->ShownSheet, 0);
    EXPECT_TRUE(MessageBoxTexts().empty());

    // A job in inches draws a sheet in inches, and its marker says so to the module that cuts it.
    state->Unit = kUnitInches;
    // The same sheet is drawn again in inches. The unit item sits just before the trailing page
    // string, hence `size() - 2`.
    ASSERT_EQ(DrawNest(*state, 0, false), 0);
    ObjectPtr<host::db::Text> inches(ModelSpace()[0], OpenMode::Read);
    ASSERT_TRUE(inches);
    const ResBufList inchList = inches->xData("Kstr");
    ASSERT_GE(inchList.size(), 2u);
    EXPECT_EQ(inchList[inchList.size() - 2], ResBuf(1071, 1));
    EXPECT_EQ(Drawing().header().insUnits, 1);
}

TEST_F(SheetDrawing, TheMarkerIsFoundAndReadAsTheCuttingPathModuleFindsANestedSheet) {
    TwoSheetsThreeParts();
    state->CurrentJobPath = "C:\\Nest\\job.nst";
    state->MaterialName = "SHEET.MAT";
    state->MaterialNumber = "77";
    state->MaterialDensity = 8e-06;
    state->MaterialThickness = 3.0;
    Place(0, 0, 100, 100);
    Place(1, 1, 100, 100);
    // Sheet 1 of two sheets is drawn, which is why the reference list's item 3 is set to 1 below.
    ASSERT_EQ(DrawNest(*state, 1, false), 0);

    // The selection by which the cutting-path module finds its stored texts.
    const ResBufList filter = {ResBuf(-4, "<and"), ResBuf(0, "TEXT"),      ResBuf(8, "NC_Laser"),
                               ResBuf(10, Point3d{0, 0, 0}), ResBuf(1, "Kstr_ST"), ResBuf(-4, "and>")};
    host::db::EntityName set;
    // "_X" selects from the whole database without prompting.
    ASSERT_EQ(host::ed::ssGet("_X", nullptr, nullptr, &filter, set), host::db::RTNORM);
    const std::vector<ObjectId> found = host::ed::selectionIds(set);
    host::ed::ssFree(set);
    ASSERT_EQ(found.size(), 1u);

    // Saved and read back, the record is item for item that of a sheet the cutting-path module's own tests take
    // over (its fixture), the sheet index aside, and followed by the unit the sheet is drawn in.
    const std::filesystem::path file =
        std::filesystem::path(KESTRION_BINARY_DIR) / "nesting_result_marker_sheet.dxf";
    std::string error;
    ASSERT_TRUE(host::dxf::writeDxfFile(Drawing(), file, &error)) << error;
    host::dxf::ReadResult saved = host::dxf::readDxfFile(file);
    ASSERT_TRUE(saved) << saved.error;
    host::dxf::ReadResult reference = host::dxf::readDxfFile(std::filesystem::path(KESTRION_SOURCE_DIR) /
                                                            "laser/job/tests/fixtures/nest_2008.dxf");
    ASSERT_TRUE(reference) << reference.error;
    const std::vector<ResBufList> ours = MarkerLists(*saved.database);
    const std::vector<ResBufList> theirs = MarkerLists(*reference.database);
    ASSERT_EQ(ours.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    ResBufList expected = theirs[0];
    // The reference marker has nine items; ours matches it, then adds the unit and the page.
    ASSERT_EQ(expected.size(), 9u);
    expected[3] = ResBuf(1071, 1);
    expected.push_back(ResBuf(1071, 0));
    // the page the sheet shows comes last
    ResBufList written = ours[0];
    ASSERT_EQ(written.size(), expected.size() + 1);
    EXPECT_EQ(written.back().code, 1000);
    written.pop_back();
    EXPECT_EQ(written, expected);
    std::filesystem::remove(file);
}

TEST_F(SheetDrawing, AFirstStockWithoutPartsIsSkippedAndTheSheetTakesItsOwnClamps) {
    TwoSheetsThreeParts();
    Clamps(1);
    MakeInstances();
    // The only part goes on stock 1, so stock 0 has no parts and sheet 0 resolves to stock 1.
    Place(0, 1, 100, 100);
    state->StockInstances[1].ClampFlag = 1;
    state->StockInstances[1].ClampCount = 1;
    state->StockInstances[1].ClampX[0] = 777;
    ASSERT_EQ(DrawNest(*state, 0, false), 0);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 3u);
    EXPECT_EQ(inserts[0].block, "Clamp");
    // The clamp comes from stock 1's own clamp data (x 777), not from the skipped stock 0.
    EXPECT_EQ(inserts[0].at.x, 777);
    EXPECT_EQ(inserts[2].at, (Point3d{100, 100, 0}));
    // One part of 5000 on a 500000 stock gives 1.00%.
    EXPECT_NE(Transcript().find("Stock=1/1 Parts=1/3 Metal recovery=1.00% "), std::string::npos) << Transcript();
}

TEST_F(SheetDrawing, WithoutASheetAnInformationBoxSaysSoAndNothingChanges) {
    const struct {
        Language language;
        const char* text;
    } cases[] = {
        {Language::English, "There are no placed details\n\rCheck up the initial data"},
        {Language::Russian, "Детали не размещены\n\rПроверьте исходные данные"},
    };
    TwoSheetsThreeParts();  // loaded, never run
    const ObjectId kept = Line({0, 0, 0}, {5, 5, 0});
    // A value no real draw would set, so the test can see that a refused draw leaves it untouched.
    state->ShownSheet = 4;
    for (const auto& c : cases) {
        SetLibraryLanguage(c.language);
        host::ui::clearMessageBoxLog();
        // Sheet -1 with nothing placed fails with -1 and exactly one information box per call, in
        // the library's current language.
        EXPECT_EQ(DrawNest(*state, -1, true), -1);
        ASSERT_EQ(host::ui::messageBoxLog().size(), 1u);
        EXPECT_EQ(host::ui::messageBoxLog()[0].text, c.text);
        EXPECT_EQ(host::ui::messageBoxLog()[0].style, host::ui::MB_OK | host::ui::MB_ICONINFORMATION);
    }
    EXPECT_EQ(ModelSpace(), std::vector<ObjectId>{kept});
    EXPECT_EQ(state->ShownSheet, 4);
    EXPECT_EQ(Transcript().find("Stock="), std::string::npos);
}

// Previous from sheet 0 wraps to the last sheet (2), and next from 2 wraps to 0.
TEST_F(SheetDrawing, PagingWrapsAroundTheSheets) {
    Stock(1000, 500, 3);
    Part(100, 50, 3);
    MakeInstances();
    for (int i = 0; i < 3; ++i) Place(i, i, 100, 100);
    state->CurrentJobPath = "job.nst";
    // From sheet 0: back to the last, forward to the first, on to the second.
    const struct {
        bool next;
        int sheet;
    } steps[] = {{false, 2}, {true, 0}, {true, 1}, {false, 0}};
    for (const auto& step : steps) {
        // Cleared each step, so the find below only sees this step's summary.
        host::ed::transcript().clear();
        ASSERT_EQ(step.next ? ShowNextSheet(*state) : ShowPreviousSheet(*state), 0);
        EXPECT_EQ(state->ShownSheet, step.sheet);
        const std::vector<ResBufList> markers = MarkerLists(Drawing());
        ASSERT_EQ(markers.size(), 1u);
        // The marker's item 3 follows the shown sheet, and the summary's stock number is that
        // sheet plus one.
        EXPECT_EQ(markers[0][3], ResBuf(1071, step.sheet));
        EXPECT_NE(Transcript().find("Stock=" + std::to_string(step.sheet + 1) + "/3 Parts=1/3"), std::string::npos)
            << Transcript();
    }
}

TEST_F(SheetDrawing, PagingBeforeAnyRunOnlyTellsThereIsNoSheet) {
    TwoSheetsThreeParts();
    const ObjectId kept = Line({0, 0, 0}, {5, 5, 0});
    // Even though no sheet exists, paging still moves ShownSheet: previous lands on -1 and next on
    // 0. Each call shows one box and draws nothing.
    EXPECT_EQ(ShowPreviousSheet(*state), -1);
    EXPECT_EQ(state->ShownSheet, -1);
    EXPECT_EQ(ShowNextSheet(*state), -1);
    EXPECT_EQ(state->ShownSheet, 0);
    EXPECT_EQ(MessageBoxTexts().size(), 2u);
    EXPECT_EQ(ModelSpace(), std::vector<ObjectId>{kept});
}

TEST_F(SheetDrawing, APartWhoseBlockCannotBeInsertedIsToldAndNotCounted) {
    Stock(1000, 500, 1);
    Part(100, 50, 2);
    Part(30, 30, 2, /*defineBlock=*/false);  // its block was never made
    MakeInstances();
    // The parts land at x 100, 250, 400 and 550. Instances 2 and 3 are the 30 × 30 type, whose
    // block is missing.
    for (int i = 0; i < 4; ++i) Place(i, 0, 100 + 150 * i, 100);
    ASSERT_EQ(DrawNest(*state, 0, false), 0);
    EXPECT_EQ(Inserts().size(), 3u) << "the stock and the two parts that have a block";
    EXPECT_NE(Transcript().find("The block 'Part_30x30' could not be inserted: 2 part(s) are not drawn"),
              std::string::npos)
        << Transcript();
    // Only the two drawn 100 × 50 parts count: 10000 / 500000 is 2.00%, and Parts is 2/4.
    EXPECT_NE(Transcript().find("Stock=1/1 Parts=2/4 Metal recovery=2.00% "), std::string::npos) << Transcript();
}

TEST_F(SheetDrawing, ABlockNamedWithADecimalSizeIsInserted) {
    Stock(1000, 500, 1);
    const int t = Part(100.5, 50, 1, /*defineBlock=*/false);
    // The block name is set by hand to one with a decimal point, and that block is then defined,
    // so only the name's form is under test.
    state->PartTypes[static_cast<std::size_t>(t)].BlockName = "Part_100.5x50";
    Define("Part_100.5x50", 100.5, 50, kAnchorCentre);
    MakeInstances();
    Place(0, 0, 100, 100);
    ASSERT_EQ(DrawNest(*state, 0, false), 0);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 2u) << Transcript();
    EXPECT_EQ(inserts[1].block, "Part_100.5x50");
}

TEST_F(SheetDrawing, TheProgressViewDrawsTheStockAndThePartsOfThePlacementOrderOnIt) {
    TwoSheetsThreeParts();
    Place(0, 0, 100, 100);
    Place(1, 1, 200, 100, std::numbers::pi);
    Place(2, 1, 300, 100);
    // Only placement-order entries on the requested stock are drawn, in this order: part 2 (x
    // 300), then part 1 (x 200, turned by pi). Part 0 is on stock 0 and is left out.
    state->PartOrder = {2, 1, 0};
    state->OrderCount = 3;
    Line({0, 0, 0}, {5, 5, 0});
    ShowSheetProgress(*state, 1);
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 3u);
    // The earlier line is erased and no marker is written, so model space holds exactly the three
    // inserts.
    EXPECT_EQ(ModelSpace().size(), 3u) << "no marker, nothing of before";
    EXPECT_EQ(inserts[0].block, "Stosk_1000x500");
    EXPECT_EQ(inserts[1].at.x, 300);
    EXPECT_EQ(inserts[2].at.x, 200);
    EXPECT_NEAR(inserts[2].rotation, std::numbers::pi, kExact);

    // Stock 7 does not exist, so nothing is drawn and the previous view stays.
    ShowSheetProgress(*state, 7);  // no such stock: nothing happens
    EXPECT_EQ(Inserts().size(), 3u);
}

}  // namespace
