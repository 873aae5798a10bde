// Entity properties: layer and line type by name, colour, line-type scale, lineweight, and the write-enable
// contract of every setter.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "host/db/database.h"
#include "host/db/entity_geometry.h"

namespace host::db {
namespace {

using testing::addLayer;
using testing::addToModelSpace;

// Makes `db` the working database for one test and puts the previous one back.
class WorkingDatabase {
public:
    // The previous working database is read before the switch, so the destructor can put it back;
    // a guard in an inner scope restores first, since locals are destroyed in reverse order.
    explicit WorkingDatabase(Database* db) : previous_(workingDatabase()) { setWorkingDatabase(db); }
    ~WorkingDatabase() { setWorkingDatabase(previous_); }

private:
    Database* previous_;
};

TEST(EntityProperties, LayerByNameIgnoresCaseAndAnswersTheStoredName) {
    Database db;
    addLayer(db, "Contour");
    const ObjectId id = addToModelSpace(db, std::make_unique<Line>(ge::Point3d{0, 0}, ge::Point3d{1, 0}));
    ObjectPtr<Line> line(id, OpenMode::Write);
    ASSERT_TRUE(line);
    // The name matches "Contour" ignoring case, and layer() answers the spelling stored in the
    // table, not the spelling given.
    EXPECT_EQ(line->setLayer("CONTOUR"), Status::Ok);
    EXPECT_EQ(line->layer(), "Contour");
    // The lookup by "contour" in recordId also ignores case and must find the same record the
    // entity now points to.
    EXPECT_EQ(line->layerId(), db.recordId(TableKind::Layer, "contour"));
    // An unknown name changes nothing.
    EXPECT_EQ(line->setLayer("NoSuchLayer"), Status::KeyNotFound);
    // The refused name leaves the layer set before it in place.
    EXPECT_EQ(line->layer(), "Contour");
}

TEST(EntityProperties, LinetypesThatAlwaysExist) {
    Database db;
    const ObjectId id = addToModelSpace(db, std::make_unique<Line>(ge::Point3d{0, 0}, ge::Point3d{1, 0}));
    ObjectPtr<Line> line(id, OpenMode::Write);
    struct Case {
        const char* given;
        const char* stored;
    };
    // Each given name differs in case from the stored one. The last case leaves the line type at
    // "ByBlock", which the check after the refused "HIDDEN" relies on.
    const Case cases[] = {{"CONTINUOUS", "Continuous"}, {"bylayer", "ByLayer"}, {"ByBlock", "ByBlock"}};
    for (const Case& c : cases) {
        EXPECT_EQ(line->setLinetype(c.given), Status::Ok) << c.given;
        EXPECT_EQ(line->linetype(), c.stored) << c.given;
    }
    EXPECT_EQ(line->setLinetype("HIDDEN"), Status::KeyNotFound);  // not loaded
    EXPECT_EQ(line->linetype(), "ByBlock");
    // A layer id given where a line type is wanted.
    EXPECT_EQ(line->setLinetype(db.recordId(TableKind::Layer, "0")), Status::WrongObjectType);
}

TEST(EntityProperties, NewEntityLooksNamesUpInTheWorkingDatabase) {
    // The line is in no database, so setLayer and setLinetype must look names up in whatever
    // database is working at the time of the call.
    Line line({0, 0}, {1, 0});
    EXPECT_EQ(line.layer(), "0");  // none set yet
    EXPECT_EQ(line.linetype(), "ByLayer");
    {
        // The inner scope restores the previous working database before `db` is made working; with
        // none working, the lookup has nowhere to go.
        WorkingDatabase none(nullptr);
        EXPECT_EQ(line.setLayer("0"), Status::NotInDatabase);
    }
    Database db;
    addLayer(db, "Marks");
    // The guard is declared after `db`, so it is destroyed first and the working database is
    // restored before `db` goes away.
    WorkingDatabase working(&db);
    EXPECT_EQ(line.setLayer("marks"), Status::Ok);
    EXPECT_EQ(line.layer(), "Marks");
    EXPECT_EQ(line.setLinetype("continuous"), Status::Ok);
    EXPECT_EQ(line.linetype(), "Continuous");
}

TEST(EntityProperties, LayerOfAnotherDrawingIsRefused) {
    Database a, b;
    const ObjectId id = addToModelSpace(a, std::make_unique<Circle>(ge::Point3d{0, 0}, 1.0));
    ObjectPtr<Circle> circle(id, OpenMode::Write);
    // addLayer answers the id of a layer in `b`, while the circle belongs to `a`.
    EXPECT_EQ(circle->setLayer(addLayer(b, "Other")), Status::WrongDatabase);
    EXPECT_EQ(circle->setLayer(ObjectId()), Status::NullObjectId);
}

TEST(EntityProperties, ValuesAreCheckedBeforeTheyAreStored) {
    PointEntity p({1, 2, 3});
    struct ColorCase {
        Color color;
        Status status;
    };
    // Indexes 0 through 256 pass and 257 or -1 are refused. Index 257 carries a packed value, and
    // the two such cases differ only in that value.
    const ColorCase colors[] = {
        {Color::fromIndex(0), Status::Ok},     {Color::fromIndex(7), Status::Ok},
        {Color::fromIndex(256), Status::Ok},   {Color::fromIndex(257), Status::InvalidInput},
        {Color::fromIndex(-1), Status::InvalidInput},
        {Color{257, 0x00FF8000u}, Status::Ok}, {Color{257, 0x01000000u}, Status::InvalidInput},
    };
    for (const ColorCase& c : colors) EXPECT_EQ(p.setColor(c.color), c.status) << c.color.index;
    // The last accepted case was the true colour; the refused case after it left it stored.
    EXPECT_EQ(p.color(), (Color{257, 0x00FF8000u}));
    EXPECT_EQ(p.setColorIndex(3), Status::Ok);
    // setColorIndex replaces the whole colour, packed value included.
    EXPECT_EQ(p.color(), Color::fromIndex(3));  // the true colour is gone
    EXPECT_EQ(p.setColorIndex(257), Status::InvalidInput);

    // Only a scale above zero is accepted; zero and negatives are refused.
    EXPECT_EQ(p.setLinetypeScale(0.0), Status::InvalidInput);
    EXPECT_EQ(p.setLinetypeScale(-2.0), Status::InvalidInput);
    EXPECT_EQ(p.setLinetypeScale(2.5), Status::Ok);
    EXPECT_DOUBLE_EQ(p.linetypeScale(), 2.5);

    // The accepted values are not one range: 0 and 25 pass while 1 and 24 between them are
    // refused.
    for (int w : {-3, -2, -1, 0, 25, 211}) EXPECT_EQ(p.setLineWeight(w), Status::Ok) << w;
    for (int w : {-4, 1, 24, 212}) EXPECT_EQ(p.setLineWeight(w), Status::InvalidInput) << w;
    // 211 was the last accepted weight; the refused ones after it changed nothing.
    EXPECT_EQ(p.lineWeight(), 211);

    EXPECT_EQ(p.setVisible(false), Status::Ok);
    EXPECT_FALSE(p.isVisible());
}

TEST(EntityProperties, NewEntitiesTakeTheCurrentProperties) {
    Database db;
    const ObjectId layer = addLayer(db, "Cut");
    // Asserted, because the checks below assume the new line picks up this layer when it is added.
    ASSERT_EQ(db.setCurrentLayer(layer), Status::Ok);
    db.header().ceColor = Color::fromIndex(5);
    db.header().celtScale = 3.0;
    const ObjectId id = addToModelSpace(db, std::make_unique<Line>(ge::Point3d{0, 0}, ge::Point3d{1, 0}));
    ObjectPtr<Line> line(id, OpenMode::Read);
    EXPECT_EQ(line->layer(), "Cut");
    EXPECT_EQ(line->colorIndex(), 5);
    EXPECT_DOUBLE_EQ(line->linetypeScale(), 3.0);
}

using EntityPropertiesDeathTest = ::testing::Test;

TEST_F(EntityPropertiesDeathTest, ChangingAReadOpenEntityStopsWithAMessage) {
    // In the "threadsafe" style the child process reruns the test from its start, so the database
    // and line are built again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Database db;
    const ObjectId id = addToModelSpace(db, std::make_unique<Line>(ge::Point3d{0, 0}, ge::Point3d{1, 0}));
    ObjectPtr<Line> line(id, OpenMode::Read);
    ASSERT_TRUE(line);
    // Each EXPECT_DEATH dies in a child process, so the parent's line stays unchanged for the next
    // call.
    EXPECT_DEATH(line->setStart({5, 5}), "not open for write");
    EXPECT_DEATH(line->setColorIndex(1), "not open for write");
    EXPECT_DEATH(line->transformBy(ge::Matrix3d::translation({1, 0, 0})), "not open for write");
}

// A point remembered in its object coordinates goes with a copy (what undo keeps) and stays there when the
// entity forgets it; an entity that never had one copies none.
TEST(EntityObjectPoints, ACopyRemembersWhatTheEntityRememberedThen) {
    Line line({0, 0, 0}, {10, 0, 0});
    const ge::Vector3d tilted(0, 1, 1);
    const ge::Point3d object(3, 4, 5), world(1, 2, 3);
    EXPECT_FALSE(line.rememberedObjectPoint(10, ge::Vector3d(0, 0, 1), world));
    // Cloned before any point is remembered; the last check expects this copy to hold none.
    const std::unique_ptr<DbObject> before = line.clone();
    line.rememberObjectPoint(10, tilted, object, world);
    const std::unique_ptr<DbObject> copy = line.clone();
    // The point is remembered under the raw tilted normal but asked for under its unit normal, and
    // the two are expected to match.
    const ge::Vector3d unit = *detail::unitNormal(tilted);
    ASSERT_EQ(static_cast<const Line&>(*copy).rememberedObjectPoint(10, unit, world), object);
    // A zero normal clears the point in `line` alone; the copy made earlier still answers it, so a
    // clone does not share this state.
    line.rememberObjectPoint(10, ge::Vector3d(0, 0, 0), object, world);  // no plane: forgotten
    EXPECT_FALSE(line.rememberedObjectPoint(10, unit, world));
    EXPECT_EQ(static_cast<const Line&>(*copy).rememberedObjectPoint(10, unit, world), object);
    EXPECT_FALSE(static_cast<const Line&>(*before).rememberedObjectPoint(10, unit, world));
}

}  // namespace
}  // namespace host::db
