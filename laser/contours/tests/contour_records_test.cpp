// Contour kinds from layer names, entity type codes from data lists, and the records' starting values.
#include <gtest/gtest.h>

#include <memory>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/db/entity_data.h"
#include "laser/contours/contour_records.h"
#include "laser/contours/tests/contour_stage_fixture.h"

namespace {

using host::db::ResBuf;
using host::db::ResBufList;

// Layer names are matched exactly, case included, so "noleadin" gets no kind; the entity type
// matters too, as "JumperLine" gives a jumper point for a point and a jumper line for a line; only
// the single digits "1" to "9" map to numbered kinds, so "10" is unset.
TEST(ContourKinds, DrawnPiecesTakeTheExactLayerName) {
    struct Case {
        const char* layer;
        int type;
        ContourKind kind;
    };
    const Case cases[] = {
        {"0", kEntityLine, ContourKind::KindBase},
        {"JumperLine", kEntityPoint, ContourKind::KindJumperPoint},
        {"JumperLine", kEntityLine, ContourKind::JumperLine},
        {"NoLeadIn", kEntityArc, ContourKind::NoLeadIn},
        {"noleadin", kEntityLine, ContourKind::KindUnset},
        {"MarkPoint", kEntityPoint, ContourKind::MarkPoint},
        {"CutT2Line", kEntityCircle, ContourKind::CutT2Line},
        {"EngraveAndMarkLine", kEntityLine, ContourKind::EngraveAndMarkLine},
        {"MarkLine", kEntityLine, ContourKind::MarkLine},
        {"InsideCutLine", kEntityLine, ContourKind::InsideCutLine},
        {"1", kEntityLine, ContourKind::KindLayer1},
        {"9", kEntityLine, ContourKind::KindLayer9},
        {"10", kEntityLine, ContourKind::KindUnset},
        {"Parts", kEntityLine, ContourKind::KindUnset},
    };
    // Streaming the layer name marks which row failed, since the loop runs every case inside one
    // test.
    for (const Case& c : cases) EXPECT_EQ(KindFromLayerName(c.layer, c.type), c.kind) << c.layer;
}

// ContourTableKind ignores case for pieces that are not points and gives KindBase to any layer it
// does not know, such as "Parts"; points get a kind only on "MarkPoint" or "JumperLine" spelt
// exactly, and are unset otherwise.
TEST(ContourKinds, FinishedContoursIgnoreCaseAndPointsNeedTheirLayer) {
    struct Case {
        const char* layer;
        bool point;
        ContourKind kind;
    };
    const Case cases[] = {
        {"noleadin", false, ContourKind::NoLeadIn},
        {"JUMPERLINE", false, ContourKind::JumperLine},
        {"0", false, ContourKind::KindBase},
        {"Parts", false, ContourKind::KindBase},
        {"heattreatmentline", false, ContourKind::HeatTreatmentLine},
        {"5", false, ContourKind::KindLayer5},
        {"MarkPoint", true, ContourKind::MarkPoint},
        {"JumperLine", true, ContourKind::KindJumperPoint},
        {"markpoint", true, ContourKind::KindUnset},
        {"Parts", true, ContourKind::KindUnset},
    };
    for (const Case& c : cases) EXPECT_EQ(ContourTableKind(c.layer, c.point), c.kind) << c.layer;
}

// Each row gives the code from the type alone, and then the code when the layer is also read;
// "POLYLINE" and "TEXT" are known only in the second form, the "NC_Laser" layers turn a piece into
// kEntityOnJobLayer, and type names are case-sensitive.
TEST(EntityTypeCodes, FromDataLists) {
    struct Case {
        const char* type;
        const char* layer;
        int code;
        int codeWithLayer;
    };
    const Case cases[] = {
        {"LINE", "0", kEntityLine, kEntityLine},
        {"ARC", "0", kEntityArc, kEntityArc},
        {"LWPOLYLINE", "0", kEntityPolyline, kEntityPolyline},
        {"POLYLINE", "0", kEntityOther, kEntityPolyline},
        {"CIRCLE", "0", kEntityCircle, kEntityCircle},
        {"POINT", "0", kEntityPoint, kEntityPoint},
        {"TEXT", "0", kEntityOther, kEntityText},
        {"TEXT", "NC_Laser", kEntityOther, kEntityOnJobLayer},
        {"LINE", "NC_Laser_Off", kEntityLine, kEntityOnJobLayer},
        {"line", "0", kEntityOther, kEntityOther},
        {"SPLINE", "0", kEntityOther, kEntityOther},
    };
    for (const Case& c : cases) {
        // Group 0 carries the entity type name and group 8 the layer, as in DXF data lists.
        const ResBufList data = {ResBuf(0, c.type), ResBuf(8, c.layer)};
        EXPECT_EQ(GetEntityTypeCode(data), c.code) << c.type;
        // Starting from "old" shows that GetEntityTypeAndLayer writes the list's layer out in
        // every case.
        std::string layer = "old";
        EXPECT_EQ(GetEntityTypeAndLayer(data, layer), c.codeWithLayer) << c.type << " on " << c.layer;
        EXPECT_EQ(layer, c.layer);
    }
}

// An empty list returns kEntityOther and leaves the layer as it was, but a list with a type and no
// group 8 clears the layer to an empty string; a null name also gives kEntityOther.
TEST(EntityTypeCodes, MissingListsAndLayers) {
    std::string layer = "kept";
    EXPECT_EQ(GetEntityTypeCode({}), kEntityOther);
    EXPECT_EQ(GetEntityTypeAndLayer({}, layer), kEntityOther);
    EXPECT_EQ(layer, "kept");
    EXPECT_EQ(GetEntityTypeAndLayer({ResBuf(0, "CIRCLE")}, layer), kEntityCircle);
    EXPECT_EQ(layer, "");
    EXPECT_EQ(GetEntityTypeCodeByName(host::db::EntityName{}), kEntityOther);
}

// A real entity is needed here, so the test makes its own database the working one and puts the
// previous one back at the end.
TEST(EntityTypeCodes, ByEntityName) {
    host::db::Database db;
    host::db::Database* before = host::db::workingDatabase();
    host::db::setWorkingDatabase(&db);
    host::db::ObjectId id;
    {
        host::db::ObjectPtr<host::db::BlockTableRecord> ms(db.modelSpaceId(), host::db::OpenMode::Write);
        ASSERT_EQ(ms->appendEntity(std::make_unique<host::db::Circle>(host::ge::Point3d{0, 0, 0}, 2.0), &id),
                  host::db::Status::Ok);
    }
    EXPECT_EQ(GetEntityTypeCodeByName(host::db::idToName(id)), kEntityCircle);
    host::db::setWorkingDatabase(before);
}

// The walks of the whole drawing read the type and layer from the entity; its data list must give the same code
// and layer for every kind of entity, on the job layers, in paper space and once erased.
class EntityTypeFromEntity : public contour_testing::DrawingTest {};

// Every entity kind is covered, on job layers and plain layers, along with an empty polyline, an
// erased line and a circle in paper space; for each, the walk that reads the entity must agree
// with its data list.
TEST_F(EntityTypeFromEntity, AnswersAsItsDataListDoes) {
    using host::ge::Point3d;
    std::vector<host::db::ObjectId> ids = {
        Line(Point3d(0, 0, 0), Point3d(5, 0, 0)),
        Arc(Point3d(0, 0, 0), 3.0, 0.0, 1.0, "NoLeadIn"),
        Circle(Point3d(9, 9, 0), 2.0, "NC_Laser"),
        Point(Point3d(1, 1, 0), "NC_Laser_Off"),
        Add(std::make_unique<host::db::Text>(Point3d(0, 0, 0), "A", 2.0), "EngraveLine"),
        Add(std::make_unique<host::db::LwPolyline>(), "MarkLine"),
        Add(std::make_unique<host::db::Polyline2d>(), "1"),
        Add(std::make_unique<host::db::Spline>(), "0"),
    };
    // The line is erased after it is drawn, so the drawing still holds its id, which is pushed
    // onto the list below.
    const host::db::ObjectId erased = Line(Point3d(0, 0, 0), Point3d(0, 4, 0), "CutT2Line");
    {
        host::db::ObjectPtr<host::db::Entity> line(erased, host::db::OpenMode::Write);
        ASSERT_EQ(line->erase(), host::db::Status::Ok);
    }
    ids.push_back(erased);
    host::db::ObjectId inPaper;
    {
        auto circle = std::make_unique<host::db::Circle>(Point3d(0, 0, 0), 1.0);
        // The flag and the paper-space layout are both set, so the circle is outside model space
        // in both respects.
        circle->setPaperSpace(true);
        host::db::ObjectPtr<host::db::BlockTableRecord> layout(db().paperSpaceId(), host::db::OpenMode::Write);
        ASSERT_EQ(layout->appendEntity(std::move(circle), &inPaper), host::db::Status::Ok);
    }
    ids.push_back(inPaper);

    for (const host::db::ObjectId id : ids) {
        const host::db::EntityName name = host::db::idToName(id);
        const ResBufList data = host::db::entGet(name);
        std::string fromList = "before", fromEntity = "before";
        // For paper space the expected code is kEntityOther and fromList keeps "before", so the
        // check below also proves that ModelSpaceTypeAndLayer leaves the layer untouched there.
        const int listCode = InPaperSpace(data) ? kEntityOther : GetEntityTypeAndLayer(data, fromList);
        EXPECT_EQ(ModelSpaceTypeAndLayer(name, fromEntity), listCode) << fromList;
        EXPECT_EQ(fromEntity, fromList);
    }
    std::string layer = "before";
    // The NC_Laser circle sets the layer to "NC_Laser", and the three calls that follow must keep
    // it: an erased entity, a paper-space entity and a null name all give kEntityOther without
    // writing the layer.
    EXPECT_EQ(ModelSpaceTypeAndLayer(host::db::idToName(ids[2]), layer), kEntityOnJobLayer);
    EXPECT_EQ(layer, "NC_Laser");
    EXPECT_EQ(ModelSpaceTypeAndLayer(host::db::idToName(erased), layer), kEntityOther);
    EXPECT_EQ(ModelSpaceTypeAndLayer(host::db::idToName(inPaper), layer), kEntityOther);
    EXPECT_EQ(ModelSpaceTypeAndLayer(host::db::EntityName{}, layer), kEntityOther);
    EXPECT_EQ(layer, "NC_Laser");
}

// A default record has no kind, a zero handle and counts as closed; the empty stock is a polyline
// stock with no placement, handle or area; a default piece is marked dropped until a type is
// assigned.
TEST(ContourRecords, StartValuesAndTheEmptyStock) {
    const ContourRecord fresh;
    EXPECT_EQ(fresh.kind, ContourKind::KindUnset);
    EXPECT_EQ(fresh.handle, 0u);
    EXPECT_EQ(fresh.closure, kClosureClosed);
    const ContourRecord stock = EmptyStockRecord();
    EXPECT_EQ(stock.role, kRoleStock);
    EXPECT_EQ(stock.shape, kShapePolyline);
    EXPECT_EQ(stock.placement, kPlacementNone);
    EXPECT_EQ(stock.handle, 0u);
    EXPECT_DOUBLE_EQ(stock.area, 0.0);
    const ContourEntity piece;
    EXPECT_EQ(piece.type, kEntityDropped);
    EXPECT_EQ(piece.kind, ContourKind::KindUnset);
}

// Releasing must clear the entity table, its count and both node arrays together, whatever sizes
// they had.
TEST(ContourEntityStage, ReleaseEmptiesTheTables) {
    ContourEntityStage stage;
    stage.ContourEntityTable.resize(4);
    stage.ContourEntityCount = 3;
    stage.NodeList = {1, 2};
    stage.NodeMembers = {0, 1};
    stage.ReleaseEntityTables();
    EXPECT_TRUE(stage.ContourEntityTable.empty());
    EXPECT_EQ(stage.ContourEntityCount, 0);
    EXPECT_TRUE(stage.NodeList.empty());
    EXPECT_TRUE(stage.NodeMembers.empty());
}

}  // namespace
