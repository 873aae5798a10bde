// The open-contour check: which contours it lists, its browser driven by answers on the command line (zoom,
// stepping, closing, deleting one or all), contours that can no longer be opened, the list's limit, and the
// contour creation run after a deletion.
#include "laser/contours/open_contour_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/ed/display.h"
#include "host/ed/documents.h"
#include "host/ed/input.h"
#include "laser/contours/tests/creation_drawing_fixture.h"
#include "laser/job/drawing_slot.h"
#include "laser/job/job_life_cycle.h"

namespace {

using contour_testing::CreationTest;
using host::db::LwPolyline;
using host::db::ObjectId;
using host::ge::Point2d;

const std::filesystem::path kFixtures =
    std::filesystem::path(KESTRION_SOURCE_DIR) / "laser" / "contours" / "tests" / "fixtures";

int openCheckRecreations = 0;
int CountOpenCheckRecreation() {
    ++openCheckRecreations;
    return 0;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class OpenContourCheck : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        openCheckRecreations = 0;
        host::ed::clearDisplayLog();
    }
    void Answer(std::vector<std::string> lines) {
        host::ed::setInput(host::ed::ScriptInput::fromLines(std::move(lines), "answers.scr"));
    }
    // A record of the table for a polyline drawn by the test.
    static ContourRecord RecordOf(ObjectId polyline, ContourKind kind, std::uint8_t closure) {
        ContourRecord r;
        r.kind = kind;
        r.role = kRolePart;
        r.shape = kShapePolyline;
        r.closure = closure;
        r.handle = polyline.handle().value;
        return r;
    }
    // Makes `records` the job's contour table, with the empty stock after them.
    void SetTable(std::vector<ContourRecord> records) {
        CuttingJob& job = Job();
        job.contourCount = static_cast<int>(records.size());
        records.push_back(EmptyStockRecord());
        job.contours = std::move(records);
    }
    ObjectId OpenPolyline(std::vector<contour_testing::Vertex> vertices, const std::string& layer = "0") {
        return Polyline(vertices, false, layer);
    }
    bool Closed(ObjectId id) { return Open<LwPolyline>(id)->isClosed(); }
    std::vector<std::string> Zooms() {
        std::vector<std::string> out;
        for (const host::ed::DisplayEvent& e : host::ed::displayLog()) {
            if (e.kind == host::ed::DisplayEvent::Kind::Zoom) out.push_back(host::ed::describe(e));
        }
        return out;
    }
    int ChangeCounter() { return CurrentSlot(settings())->changeCounter; }
    // The entity of record `index` of the job, in the working drawing.
    ObjectId IdOfRecord(int index) {
        const std::uint64_t handle = Job().contours[static_cast<std::size_t>(index)].handle;
        return host::db::workingDatabase()->idFromHandle(host::db::Handle(handle));
    }
};

// Which records are listed: the cut kinds whose polyline is open; NoLeadIn records carry closure 2 ("no leads")
// once the job is written, so their polyline decides.
TEST_F(OpenContourCheck, ListsOpenPolylinesOfTheCutKindsOnly) {
    const ObjectId open = OpenPolyline({{0, 0}, {10, 0}, {10, 10}});
    const ObjectId closed = Polyline({{20, 0}, {30, 0}, {30, 10}}, true);
    const ObjectId erased = OpenPolyline({{40, 0}, {50, 0}});
    {
        host::db::ObjectPtr<host::db::Entity> e(erased, host::db::OpenMode::Write);
        ASSERT_EQ(e->erase(), host::db::Status::Ok);
    }
    struct Case {
        const char* what;
        ContourKind kind;
        std::uint8_t closure;
        ObjectId polyline;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"base, open", ContourKind::KindBase, kClosureOpen, open, true},
        {"base, closed record", ContourKind::KindBase, kClosureClosed, open, false},
        {"base, closed by Connect since", ContourKind::KindBase, kClosureOpen, closed, false},
        {"base, polyline gone: the browser reports it", ContourKind::KindBase, kClosureOpen, erased, true},
        {"jumper line, open", ContourKind::JumperLine, kClosureOpen, open, true},
        {"no lead-in, open as classified", ContourKind::NoLeadIn, kClosureOpen, open, true},
        {"no lead-in, stored with no leads, open", ContourKind::NoLeadIn, kClosureNoLeads, open, true},
        {"no lead-in, stored with no leads, closed", ContourKind::NoLeadIn, kClosureNoLeads, closed, false},
        {"no lead-in, stored with no leads, gone", ContourKind::NoLeadIn, kClosureNoLeads, erased, false},
        {"common line", ContourKind::CommonLine, kClosureOpen, open, false},
        {"open cut line", ContourKind::NoCloseLine, kClosureOpen, open, false},
        {"engraving", ContourKind::EngraveLine, kClosureNoLeads, open, false},
        {"numbered layer", ContourKind::KindLayer1, kClosureOpen, open, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsListedOpenContour(RecordOf(c.polyline, c.kind, c.closure)), c.listed) << c.what;
    }
    ContourRecord circle = RecordOf(open, ContourKind::KindBase, kClosureOpen);
    circle.shape = kShapeCircle;
    EXPECT_FALSE(IsListedOpenContour(circle)) << "only polylines can be open";
}

TEST_F(OpenContourCheck, ZoomWindowAddsTheEndsExtentOnEverySide) {
    struct Case {
        Point2d a, b;
        double scale;
        Point2d low, high;
    };
    const std::vector<Case> cases = {
        // A gap of 99.5 along y: twice that on each side; the x margin is raised to the y margin.
        {{10, 110}, {10, 10.5}, 2.0, {-189, -188.5}, {209, 309}},
        // Wider than high: the y margin keeps its own value.
        {{100, 1}, {0, 0}, 2.0, {-200, -2}, {300, 3}},
        // Ends that coincide still get the smallest margin.
        {{5, 5}, {5, 5}, 2.0, {5 - 0.00001, 5 - 0.00001}, {5 + 0.00001, 5 + 0.00001}},
        // The scale sets the factor: 1.5 adds the extent once.
        {{0, 0}, {10, 4}, 1.5, {-10, -4}, {20, 8}},
    };
    for (const Case& c : cases) {
        const ZoomWindow w = OpenContourZoomWindow(c.a, c.b, c.scale);
        EXPECT_DOUBLE_EQ(w.low.x, c.low.x);
        EXPECT_DOUBLE_EQ(w.low.y, c.low.y);
        EXPECT_DOUBLE_EQ(w.high.x, c.high.x);
        EXPECT_DOUBLE_EQ(w.high.y, c.high.y);
    }
}

TEST_F(OpenContourCheck, WithoutOpenContoursTheJobIsStillCountedAndWritten) {
    Rectangle(10, 10, 210, 110);
    ASSERT_EQ(CreateContours(), 0);
    host::ed::transcript().clear();
    const int before = ChangeCounter();
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("\n\rOpen contours are not present"), std::string::npos) << Transcript();
    EXPECT_EQ(Transcript().find("Open-ended contours"), std::string::npos);
    EXPECT_EQ(openCheckRecreations, 0);
    EXPECT_EQ(ChangeCounter(), before + 1);

    SetLanguageFlag(1);
    host::ed::transcript().clear();
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("\n\rНезамкнутых контуров нет"), std::string::npos) << Transcript();
}

// The plate whose left edge stops 0.5 short: creation warns, Connect closes the polyline without making the
// contours again and brings its record up to date, and the closed polyline is not listed a second time.
TEST_F(OpenContourCheck, ConnectClosesTheGapWithoutMakingContoursAgain) {
    Line({10, 10}, {210, 10});
    Line({210, 10}, {210, 110});
    Line({210, 110}, {10, 110});
    Line({10, 110}, {10, 10.5});
    ASSERT_EQ(CreateContours(), 0);
    ASSERT_EQ(Job().unclosedCount, 1u);
    const ObjectId plate = IdOfRecord(0);
    host::ed::transcript().clear();
    const int before = ChangeCounter();

    Answer({"c"});
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("\n\rOpen-ended contours  = 1"), std::string::npos) << Transcript();
    EXPECT_NE(Transcript().find("\n\rHighlight contour [1/1]  Clearance = 0.50000000"), std::string::npos);
    EXPECT_NE(Transcript().find("\n\rSelect [Zoom/Next/Previous/Delete/delete All/Connect/Exit] "),
              std::string::npos);
    EXPECT_NE(Transcript().find("\n\rOpen contours are not present"), std::string::npos);
    EXPECT_TRUE(Closed(plate));
    EXPECT_EQ(openCheckRecreations, 0);
    // The record follows at once: the contour is closed, outer, and no longer counted as unclosed.
    EXPECT_EQ(Job().contours[0].closure, kClosureClosed);
    EXPECT_EQ(Job().contours[0].placement, kPlacementOuter);
    EXPECT_EQ(Job().unclosedCount, 0u);
    EXPECT_EQ(Job().baseOuter, 1u);
    EXPECT_EQ(ChangeCounter(), before + 1);
    EXPECT_TRUE(host::ed::highlightedEntities(db()).empty());

    host::ed::transcript().clear();
    Answer({});
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("\n\rOpen contours are not present"), std::string::npos) << Transcript();
}

// Erased since the contours were made, or on a locked layer: reported and left out, never used; the next contour
// is shown. Ends that coincide show a gap of 0.
TEST_F(OpenContourCheck, ContoursThatCannotBeOpenedAreReportedAndLeftOut) {
    const ObjectId gone = OpenPolyline({{0, 0}, {10, 0}});
    const ObjectId locked = OpenPolyline({{20, 0}, {30, 0}}, "Locked");
    const ObjectId loop = OpenPolyline({{40, 0}, {50, 0}, {50, 10}, {40, 0}});
    SetTable({RecordOf(gone, ContourKind::KindBase, kClosureOpen),
              RecordOf(locked, ContourKind::KindBase, kClosureOpen),
              RecordOf(loop, ContourKind::KindBase, kClosureOpen)});
    {
        host::db::ObjectPtr<host::db::Entity> e(gone, host::db::OpenMode::Write);
        ASSERT_EQ(e->erase(), host::db::Status::Ok);
    }
    Layer("Locked", false, false, true);

    // The erased one is met first and its place goes to the loop; Next then meets the locked one.
    Answer({"n", "a"});
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("\n\rOpen-ended contours  = 3"), std::string::npos) << Transcript();
    EXPECT_NE(Transcript().find("\n\rHighlight contour [1/2]  Clearance = 0.00000000"), std::string::npos);
    EXPECT_EQ(Occurrences(Transcript(), "cannot be opened"), 2u) << Transcript();
    EXPECT_NE(Transcript().find("The open contour " + gone.handle().text() + " cannot be opened"),
              std::string::npos);
    EXPECT_NE(Transcript().find("The open contour " + locked.handle().text() + " cannot be opened"),
              std::string::npos);
    EXPECT_NE(Transcript().find("\n\rHighlight contour [1/1]  Clearance = 0.00000000"), std::string::npos);
    // "delete All" reaches only what is still listed: the locked contour stays.
    EXPECT_TRUE(loop.isErased());
    EXPECT_FALSE(locked.isErased());
    EXPECT_EQ(openCheckRecreations, 1);
}

TEST_F(OpenContourCheck, TheListHoldsSixThousandAndSaysThereAreMore) {
    const ObjectId open = OpenPolyline({{0, 0}, {10, 0}});
    SetTable(std::vector<ContourRecord>(kOpenContourListCapacity + 1,
                                        RecordOf(open, ContourKind::KindBase, kClosureOpen)));
    int more = 0;
    EXPECT_EQ(ListOpenContours(Job(), &more).size(), static_cast<std::size_t>(kOpenContourListCapacity));
    EXPECT_EQ(more, 1);

    Answer({"e"});
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_NE(Transcript().find("The drawing has 6001 open contours: only the first 6000 are listed."),
              std::string::npos)
        << Transcript().substr(0, 400);
    EXPECT_NE(Transcript().find("\n\rOpen-ended contours  = 6000"), std::string::npos);
    EXPECT_NE(Transcript().find("[1/6000]"), std::string::npos);
}

// The drawing of the fixture file, read as a user opens it, with its own job.
class OpenContourFixture : public OpenContourCheck {
protected:
    void SetUp() override {
        OpenContourCheck::SetUp();
        OnUnloadDrawing(settings());
        std::string error;
        host::ed::Document* doc = host::ed::documents().open(kFixtures / "open_contours.dxf", &error);
        ASSERT_NE(doc, nullptr) << error;
        drawing_ = &doc->database();
        ASSERT_EQ(OnLoadDrawing(settings()), 0);
        PrepareDrawingJob(settings());
        ASSERT_EQ(CreateContours(), 0);
        host::ed::transcript().clear();
        host::ui::clearMessageBoxLog();
        host::ed::clearDisplayLog();
    }
    host::db::Database& Drawing() { return *drawing_; }
    std::vector<ObjectId> Listed() {
        std::vector<ObjectId> ids;
        for (int i : ListOpenContours(Job())) ids.push_back(IdOfRecord(i));
        return ids;
    }

private:
    host::db::Database* drawing_ = nullptr;
};

// Creation warns about three unclosed contours (the plate, the NoLeadIn L and the jumper-layer polyline); the
// check must find all three, although the NoLeadIn record is stored with closure 2. It once printed "Open
// contours are not present" for the NoLeadIn contour it had just warned about.
TEST_F(OpenContourFixture, ListsEveryContourCreationWarnedAbout) {
    EXPECT_EQ(Job().unclosedCount, 3u);
    std::vector<ContourKind> kinds;
    for (int i : ListOpenContours(Job())) {
        const ContourRecord& r = Job().contours[static_cast<std::size_t>(i)];
        kinds.push_back(r.kind);
        if (r.kind == ContourKind::NoLeadIn) {
            EXPECT_EQ(r.closure, kClosureNoLeads);
        }
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<ContourKind>{ContourKind::KindBase, ContourKind::NoLeadIn, ContourKind::JumperLine}));
}

// Stepping wraps round both ways, Enter takes the next contour, an unknown answer shows the box and the same
// contour again, Z zooms, Connect on the last position shows the one before, and Esc ends like Exit.
TEST_F(OpenContourFixture, StepsZoomsComplainsConnectsAndEndsOnEsc) {
    const std::vector<ObjectId> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    const int before = ChangeCounter();
    Answer({"n", "P", "p", "", "", "zebra", "?", "msgbox OK", "Connect", "<Esc>"});
    CheckOpenContours(CountOpenCheckRecreation);

    const std::string t = Transcript();
    std::vector<std::string> positions;
    for (std::size_t at = t.find("Highlight contour ["); at != std::string::npos;
         at = t.find("Highlight contour [", at + 1)) {
        positions.push_back(t.substr(at + 19, 3));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"1/3", "2/3", "1/3", "3/3", "1/3", "2/3", "2/3", "2/3", "2/2"})) << t;
    // The three gaps: the plate's 0.5, the L's ends (300,10) and (400,60), the jumper polyline's ends.
    EXPECT_NE(t.find("Clearance = 0.50000000"), std::string::npos) << t;
    EXPECT_NE(t.find("Clearance = 111.80339887"), std::string::npos) << t;
    EXPECT_NE(t.find("Clearance = 70.71067812"), std::string::npos) << t;
    EXPECT_EQ(host::ui::messageBoxLog().size(), 1u);
    for (const auto& box : host::ui::messageBoxLog()) {
        EXPECT_EQ(box.text, "Invalid symbol\n\nEnter one of the symbol - Z,N,P,D,A,C,E");
        EXPECT_EQ(box.caption, "");
    }
    EXPECT_EQ(Zooms().size(), 1u);
    EXPECT_NE(Zooms()[0].find("zoom window"), std::string::npos) << Zooms()[0];
    EXPECT_TRUE(Closed(listed[1]));
    EXPECT_FALSE(Closed(listed[0]));
    EXPECT_FALSE(Closed(listed[2]));
    EXPECT_EQ(openCheckRecreations, 0);
    EXPECT_EQ(ChangeCounter(), before + 1);
    EXPECT_TRUE(host::ed::highlightedEntities(Drawing()).empty());
}

// D deletes the shown contour and its place goes to the last one; the contours are made again at the end.
TEST_F(OpenContourFixture, DeleteTakesTheContourOutAndMakesContoursAgainAtTheEnd) {
    const std::vector<ObjectId> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    Answer({"d", "e"});
    CheckOpenContours(CountOpenCheckRecreation);
    EXPECT_TRUE(listed[0].isErased());
    EXPECT_FALSE(listed[1].isErased());
    EXPECT_FALSE(listed[2].isErased());
    // The last entry moved into the first place.
    const std::string t = Transcript();
    EXPECT_NE(t.find("Highlight contour [1/2]"), std::string::npos) << t;
    EXPECT_EQ(openCheckRecreations, 1);
}

// delete All removes every listed contour, and the real contour creation then finds only the hole and the open
// cuts that are open by design.
TEST_F(OpenContourFixture, DeleteAllLeavesTheClosedAndTheOpenByDesignContours) {
    const std::vector<ObjectId> listed = Listed();
    Answer({"a"});
    CheckOpenContours();
    for (ObjectId id : listed) EXPECT_TRUE(id.isErased());
    const std::string t = Transcript();
    EXPECT_NE(t.find("\n\rOpen contours are not present"), std::string::npos) << t;
    EXPECT_NE(t.find("All contours = 1, Unclose = 0, Inside = 0, Outside = 1"), std::string::npos) << t;
    EXPECT_EQ(Job().unclosedCount, 0u);
    EXPECT_EQ(Job().commonCount, 1u);
    EXPECT_EQ(Job().noCloseCount, 1u);
    EXPECT_TRUE(ListOpenContours(Job()).empty());
}

}  // namespace
