// Extended data: per registered application, the item codes it holds, long lists, and refusals.
#include <gtest/gtest.h>

#include "db_test_support.h"

namespace host::db {
namespace {

using testing::addProbe;
using testing::Probe;
using testing::registerApp;

// A batch as the job data writes it: 201 entries of 10 items after the application name, 2,011 items in all.
ResBufList contourBatch() {
    // The application name comes first and owns every item after it: 1 name plus 201 entries of 10
    // items gives the 2,011 checked below.
    ResBufList list{{1001, "Kstr"}};
    for (int i = 0; i < 201; ++i) {
        list.emplace_back(1000, "contour " + std::to_string(i));
        // Handles go in as text, the form code 1005 is checked for when a list is set.
        list.emplace_back(1005, Handle(0x1000 + std::uint64_t(i)).text());
        list.emplace_back(1010, ge::Point3d(i, -i, 0.5));
        list.emplace_back(1040, i * 0.25);
        // At most 100,000 × 200 = 20,000,000, inside the 32-bit range code 1071 is held to.
        list.emplace_back(1071, std::int64_t(100000) * i);
        // i % 7 keeps code 1070 between 0 and 6, well inside its 16-bit range.
        list.emplace_back(1070, i % 7);
        // Each entry opens and closes one brace pair, so the list stays balanced; a brace left
        // open or closed first is refused below.
        list.emplace_back(1002, "{");
        list.emplace_back(1041, 1.5);
        list.emplace_back(1002, "}");
        list.emplace_back(1042, -2.0);
    }
    return list;
}

TEST(ExtendedData, RoundTripOfTwoThousandItems) {
    Database db;
    ASSERT_EQ(registerApp(db, "Kstr"), Status::Ok);
    const ObjectId id = addProbe(db);
    const ResBufList batch = contourBatch();
    // Guards the builder itself, so that a wrong count cannot pass as a round-trip failure.
    ASSERT_EQ(batch.size(), 2011u);
    {
        ObjectPtr<Probe> p(id, OpenMode::Write);
        ASSERT_EQ(p->setXData(batch), Status::Ok);
    }
    ObjectPtr<Probe> p(id, OpenMode::Read);
    // With a single application, reading by its name, by another spelling of it, or with no name
    // at all gives the same whole list.
    EXPECT_EQ(p->xData("Kstr"), batch);
    EXPECT_EQ(p->xData("KSTR"), batch);  // application names are not case-sensitive
    EXPECT_EQ(p->xData(), batch);
    EXPECT_EQ(p->xDataApplications(), std::vector<std::string>{"Kstr"});
}

TEST(ExtendedData, ApplicationsAreKeptApartAndReplacedOneByOne) {
    Database db;
    registerApp(db, "Kstr");
    registerApp(db, "Other");
    ObjectPtr<Probe> p(addProbe(db), OpenMode::Write);
    ASSERT_EQ(p->setXData({{1001, "Kstr"}, {1000, "a"}, {1001, "Other"}, {1040, 2.0}}), Status::Ok);
    // A list that starts with an application already held replaces only that application's items;
    // Other stays as it was.
    ASSERT_EQ(p->setXData({{1001, "kstr"}, {1000, "b"}}), Status::Ok);  // replaces Kstr only
    // The stored name reads back as Kstr, not the kstr spelling passed in.
    EXPECT_EQ(p->xData("Kstr"), (ResBufList{{1001, "Kstr"}, {1000, "b"}}));
    EXPECT_EQ(p->xData("Other"), (ResBufList{{1001, "Other"}, {1040, 2.0}}));
    // With no name the lists of all applications come back one after another, Kstr first, even
    // after its items were replaced.
    EXPECT_EQ(p->xData(), (ResBufList{{1001, "Kstr"}, {1000, "b"}, {1001, "Other"}, {1040, 2.0}}));

    // A list of only the application name empties that application and drops it from
    // xDataApplications.
    ASSERT_EQ(p->setXData({{1001, "Kstr"}}), Status::Ok);  // the name alone removes the application's data
    EXPECT_TRUE(p->xData("Kstr").empty());
    EXPECT_EQ(p->xDataApplications(), std::vector<std::string>{"Other"});
    // An application the object never held answers an empty list, not an error.
    EXPECT_TRUE(p->xData("Missing").empty());
}

TEST(ExtendedData, UnregisteredApplicationIsRefusedAndNothingChanges) {
    Database db;
    registerApp(db, "Kstr");
    ObjectPtr<Probe> p(addProbe(db), OpenMode::Write);
    ASSERT_EQ(p->setXData({{1001, "Kstr"}, {1000, "kept"}}), Status::Ok);
    // The refusal covers the whole list: the Kstr items before the unregistered name are not
    // stored either, as the next line checks.
    EXPECT_EQ(p->setXData({{1001, "Kstr"}, {1000, "lost"}, {1001, "Nobody"}, {1000, "x"}}),
              Status::RegAppNotFound);
    EXPECT_EQ(p->xData("Kstr"), (ResBufList{{1001, "Kstr"}, {1000, "kept"}}));
}

// An object in no database checks application names against the working database; with none set,
// any name is taken.
TEST(ExtendedData, ObjectOutsideADatabaseChecksTheWorkingDatabase) {
    Probe loose;
    setWorkingDatabase(nullptr);
    EXPECT_EQ(loose.setXData({{1001, "Anything"}, {1000, "x"}}), Status::Ok);  // nothing to check against

    Database db;
    setWorkingDatabase(&db);
    EXPECT_EQ(loose.setXData({{1001, "Kstr"}, {1000, "x"}}), Status::RegAppNotFound);
    registerApp(db, "Kstr");
    EXPECT_EQ(loose.setXData({{1001, "Kstr"}, {1000, "x"}}), Status::Ok);
    // Puts the working database back to null so it does not outlive the local db.
    setWorkingDatabase(nullptr);
}

TEST(ExtendedData, MalformedListsAreRefused) {
    Database db;
    registerApp(db, "Kstr");
    ObjectPtr<Probe> p(addProbe(db), OpenMode::Write);
    const struct {
        const char* what;
        ResBufList list;
    } cases[] = {
        {"no application first", {{1000, "x"}}},
        {"an empty application name", {{1001, ""}, {1000, "x"}}},
        {"a code extended data cannot hold", {{1001, "Kstr"}, {1, "x"}}},
        {"a closing brace first", {{1001, "Kstr"}, {1002, "}"}}},
        {"a brace left open", {{1001, "Kstr"}, {1002, "{"}, {1000, "x"}}},
        {"a control string other than a brace", {{1001, "Kstr"}, {1002, "("}}},
        {"a handle that is not hexadecimal", {{1001, "Kstr"}, {1005, "XYZ"}}},
        {"a handle of 17 digits", {{1001, "Kstr"}, {1005, "10000000000000000"}}},
        {"a 16-bit integer out of range", {{1001, "Kstr"}, {1070, 40000}}},
        {"a 32-bit integer out of range", {{1001, "Kstr"}, {1071, std::int64_t(1) << 40}}},
        {"a real held as text", {{1001, "Kstr"}, {1040, "1.5"}}},
        {"a point held as a real", {{1001, "Kstr"}, {1010, 1.0}}},
        {"a real that is not a number", {{1001, "Kstr"}, {1040, std::nan("")}}},
    };
    // Each case must be refused with InvalidInput; the empty result on the next line shows no
    // refused list left partial data behind.
    for (const auto& c : cases) EXPECT_EQ(p->setXData(c.list), Status::InvalidInput) << c.what;
    EXPECT_TRUE(p->xData().empty());

    // Every code extended data holds, at its limits.
    const ResBufList allKinds{{1001, "Kstr"},      {1000, "text"},
                              {1002, "{"},         {1003, "0"},
                              {1002, "}"},         {1005, "FFFFFFFFFFFFFFFF"},
                              {1010, ge::Point3d(1, 2, 3)}, {1011, ge::Point3d(4, 5, 6)},
                              {1012, ge::Point3d()}, {1013, ge::Point3d(0, 0, 1)},
                              {1040, 1.0},         {1041, 2.0},
                              {1042, 3.0},         {1070, -32768},
                              {1071, 2147483647}};
    ResBufList withBinary = allKinds;
    // The binary chunk is a ResBuf of code 1004 with its bytes set through value, then compared
    // whole on read-back.
    ResBuf chunk(1004);
    chunk.value = std::vector<std::uint8_t>{0xDE, 0xAD};
    withBinary.push_back(chunk);
    EXPECT_EQ(p->setXData(withBinary), Status::Ok);
    EXPECT_EQ(p->xData("Kstr"), withBinary);
}

TEST(ExtendedData, NeedsTheObjectOpenForWrite) {
    Database db;
    registerApp(db, "Kstr");
    ObjectPtr<Probe> p(addProbe(db), OpenMode::Read);
    // Opened for read, setXData answers NotOpenForWrite and stores nothing.
    EXPECT_EQ(p->setXData({{1001, "Kstr"}, {1000, "x"}}), Status::NotOpenForWrite);
    EXPECT_TRUE(p->xData().empty());
}

// A copy (what undo keeps) carries the extended data, extension dictionary and reactors as they were and shares
// nothing with the object: a change to either leaves the other as it was. An object without them copies none.
TEST(ExtendedData, ACopyKeepsItsOwnDataDictionaryAndReactors) {
    Database db;
    ASSERT_EQ(registerApp(db, "Kstr"), Status::Ok);
    const ObjectId bare = addProbe(db, 1), rich = addProbe(db, 2), other = addProbe(db, 3);
    {
        ObjectPtr<Probe> p(rich, OpenMode::Write);
        ASSERT_EQ(p->setXData({{1001, "Kstr"}, {1000, "before"}}), Status::Ok);
        p->setExtensionDictionary(other);
        p->addReactor(other);
    }
    // Copies are taken from the peeked objects, without opening them, before the original is
    // changed.
    const std::unique_ptr<DbObject> copy = db.peek(rich)->clone();
    const std::unique_ptr<DbObject> bareCopy = db.peek(bare)->clone();
    // A copy of an object without extended data, reactors or extension dictionary carries none of
    // them.
    EXPECT_TRUE(bareCopy->xData().empty());
    EXPECT_TRUE(bareCopy->reactors().empty());
    EXPECT_TRUE(bareCopy->extensionDictionary().isNull());
    {
        ObjectPtr<Probe> p(rich, OpenMode::Write);
        ASSERT_EQ(p->setXData({{1001, "Kstr"}, {1000, "after"}}), Status::Ok);
        p->removeReactor(other);
        p->setExtensionDictionary({});
    }
    // The copy still holds the values from before the change, so it shares no data with the
    // object.
    EXPECT_EQ(copy->xData(), (ResBufList{{1001, "Kstr"}, {1000, "before"}}));
    EXPECT_EQ(copy->reactors(), std::vector<ObjectId>{other});
    EXPECT_EQ(copy->extensionDictionary(), other);
    const DbObject* now = db.peek(rich);
    // The object itself shows the change, so the copy did not take its values back the other way
    // either.
    EXPECT_EQ(now->xData(), (ResBufList{{1001, "Kstr"}, {1000, "after"}}));
    EXPECT_TRUE(now->reactors().empty());
    EXPECT_TRUE(now->extensionDictionary().isNull());
    EXPECT_TRUE(db.peek(bare)->xData().empty());
}

}  // namespace
}  // namespace host::db
