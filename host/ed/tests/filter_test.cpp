// Selection filters and the wildcard patterns they use: pattern characters, case rules, relational and logical
// operators, groups left out at their defaults, extended data, and malformed filter lists.
#include "host/ed/filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/ed/selection.h"
#include "host/ed/tests/input_test_drawing.h"
#include "host/ed/wildcard.h"

namespace host::ed {
namespace {

using db::ResBuf;
using db::ResBufList;
using ge::Point3d;
using testing::TestDrawing;

// Each case runs wildcardMatch(text, pattern, ignoreCase) and compares the result; hasWildcard is
// checked at the end on one pattern with a star and one without.
TEST(Wildcard, PatternCharacters) {
    struct Case {
        const char* text;
        const char* pattern;
        bool ignoreCase;
        bool expected;
    };
    // Worked rules from the table: "#" takes one digit, so "DOROZ_12" passes "DOROZ_##" and
    // "DOROZ_1A" fails; "." took "-" but not "1"; a comma splits alternatives; a leading "~"
    // inverts the whole pattern or a set; a backquote makes the next character literal.
    const Case cases[] = {
        {"NC_Laser", "NC_Laser", false, true},
        {"NC_Laser", "nc_laser", false, false},
        {"NC_Laser", "nc_laser", true, true},
        {"NC_Laser", "NC*", false, true},
        {"NC", "NC*", false, true},  // a star takes nothing too
        {"CENTER2", "CENTER*", false, true},
        {"xCENTER", "CENTER*", false, false},
        {"DOROZ_12", "DOROZ_##", false, true},
        {"DOROZ_1A", "DOROZ_##", false, false},
        {"A1", "@#", false, true},
        {"Ж1", "@#", false, true},  // Cyrillic letters are letters
        {"_1", "@#", false, false},
        {"a-b", "a.b", false, true},
        {"a1b", "a.b", false, false},
        {"abc", "a?c", false, true},
        {"aжc", "a?c", false, true},  // one character, two bytes
        {"ac", "a?c", false, false},
        {"b", "[abc]", false, true},
        {"d", "[a-c]", false, false},
        {"D", "[a-e]", true, true},
        {"d", "[~abc]", false, true},
        {"a", "[~abc]", false, false},
        {"LINE", "LINE,ARC", false, true},
        {"ARC", "LINE,ARC", false, true},
        {"CIRCLE", "LINE,ARC", false, false},
        {"ARC", "~LINE", false, true},
        {"LINE", "~LINE", false, false},
        {"a*b", "a`*b", false, true},
        {"axb", "a`*b", false, false},
        {"a,b", "a`,b", false, true},
        {"[x", "[x", false, true},  // an unclosed set is a literal "["
        {"мост", "МОСТ", true, true},
        {"", "*", false, true},
        {"", "?", false, false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false, false},  // no blow-up on many stars
    };
    // The message names text and pattern, so a failing row can be found among the cases.
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.text, c.pattern, c.ignoreCase), c.expected)
            << "\"" << c.text << "\" against \"" << c.pattern << "\"";
    // The underscore in "NC_Laser" does not count as a pattern character here.
    EXPECT_TRUE(hasWildcard("NC*"));
    EXPECT_FALSE(hasWildcard("NC_Laser"));
}

// A drawing with the kinds of entity the filters pick among.
class FilterTest : public ::testing::Test {
protected:
    // The two texts carry the same string and layer and differ only in height (0 against 2.5),
    // rotation (0 against 0.5) and visibility, so filters on groups 40, 50 and 60 are what tell
    // them apart.
    void SetUp() override {
        ncLayer = d.layer("NC_Laser");
        d.layer("Clamp");
        auto marker = std::make_unique<db::Text>(Point3d(0, 0, 0), "Kstr_ST", 0.0, 0.0);
        marker->setLayer(ncLayer);
        marker->setVisible(false);
        text = d.add(std::move(marker));
        auto other = std::make_unique<db::Text>(Point3d(0, 0, 0), "Kstr_ST", 2.5, 0.5);
        other->setLayer(ncLayer);
        otherText = d.add(std::move(other));
        line = d.line({0, 0, 0}, {10, 0, 0});
        // The line is the only entity given a colour and moved to "Clamp"; the others keep colour
        // 256, which the table below relies on.
        d.change<db::Line>(line, [&](db::Line& l) {
            l.setLayer("Clamp");
            l.setColorIndex(1);
        });
        // The circle's radius 2 is what group 40 compares for circles in the relational cases.
        circle = d.circle({5, 5, 0}, 2);
        const db::ObjectId clampBlock = d.block("Clamp");
        ref = d.insert(clampBlock, {20, 0, 0});
        pline = d.polyline({{0, 0}, {3, 4}, {6, 0}});
    }

    // The entities of the drawing the filter passes, in drawing order.
    std::vector<db::ObjectId> passing(const ResBufList& list) {
        // On a failed compile the error text goes into the test output, and an empty list is
        // returned so the expected ids fail to match as well.
        std::string error;
        const auto filter = SelectionFilter::compile(list, &error);
        EXPECT_TRUE(filter) << error;
        std::vector<db::ObjectId> out;
        if (!filter) return out;
        // Walking firstEntity/nextEntity gives drawing order, which is the order the expected Ids
        // lists are written in.
        for (db::ObjectId id = d.db().firstEntity(); !id.isNull(); id = d.db().nextEntity(id))
            if (filter->matches(id)) out.push_back(id);
        return out;
    }

    TestDrawing d;
    db::ObjectId ncLayer, text, otherText, line, circle, ref, pline;
};

using Ids = std::vector<db::ObjectId>;

// Only the hidden text passes: otherText fails on height, rotation and group 60, and the other
// kinds fail on type.
TEST_F(FilterTest, TheJobMarkerFilterFindsTheMarkerOnly) {
    // Type, text, layer, insertion point, height 0 and rotation 0 (left out of the data list), invisible.
    const ResBufList marker = {
        {-4, "<and"}, {0, "TEXT"}, {1, "Kstr_ST"}, {8, "NC_Laser"}, {10, Point3d(0, 0, 0)},
        {40, 0.0},    {50, 0.0},   {60, 1},        {-4, "and>"},
    };
    EXPECT_EQ(passing(marker), Ids{text});
}

// Type, layer and block name compare without regard to case, text content (group 1) keeps it;
// points and reals compare exactly; a polyline passes a point group when one of its vertices
// equals it; a group the kind does not have fails the entity instead of taking a default.
TEST_F(FilterTest, GroupsAndNamesTable) {
    struct Case {
        const char* what;
        ResBufList filter;
        Ids expected;
    };
    const std::vector<Case> cases = {
        {"empty filter: everything", {}, {text, otherText, line, circle, ref, pline}},
        {"type, any case", {{0, "text"}}, {text, otherText}},
        {"type list", {{0, "LINE,CIRCLE"}}, {line, circle}},
        {"layer wildcard, any case", {{8, "nc_*"}}, {text, otherText}},
        {"block name", {{0, "INSERT"}, {2, "clamp"}}, {ref}},
        {"texts keep their case", {{1, "kstr_st"}}, {}},
        {"colour index", {{62, 1}}, {line}},
        {"colour BYLAYER is 256", {{0, "LINE,CIRCLE"}, {62, 256}}, {circle}},
        {"visible entities", {{0, "TEXT"}, {60, 0}}, {otherText}},
        {"exact point", {{10, Point3d(5, 5, 0)}}, {circle}},
        {"a near point is not the point", {{10, Point3d(5, 5.000001, 0)}}, {}},
        {"exact real", {{40, 2.0}}, {circle}},
        {"a polyline vertex", {{0, "LWPOLYLINE"}, {10, Point3d(3, 4, 0)}}, {pline}},
        {"rotation a kind does not have", {{0, "LINE"}, {50, 0.0}}, {}},
        {"line type by layer", {{0, "CIRCLE"}, {6, "BYLAYER"}}, {circle}},
    };
    // The case's description is printed with any mismatch.
    for (const Case& c : cases) EXPECT_EQ(passing(c.filter), c.expected) << c.what;
}

// A -4 item binds to the test after it. "at most 2.0" keeps the marker (0) and the circle (2) and
// drops otherText (2.5); "*" passes any value; for a point, ">,>,*" tests x and y against 4 and
// ignores z, so the circle at 5,5,0 passes.
TEST_F(FilterTest, RelationalOperators) {
    struct Case {
        const char* what;
        ResBufList filter;
        Ids expected;
    };
    const std::vector<Case> cases = {
        {"greater", {{0, "TEXT,CIRCLE"}, {-4, ">"}, {40, 1.0}}, {otherText, circle}},
        {"at most", {{0, "TEXT,CIRCLE"}, {-4, "<="}, {40, 2.0}}, {text, circle}},
        {"not equal", {{0, "TEXT"}, {-4, "!="}, {50, 0.0}}, {otherText}},
        {"also /= and <>", {{0, "TEXT"}, {-4, "/="}, {50, 0.0}, {-4, "<>"}, {40, 0.0}}, {otherText}},
        {"anything", {{-4, "*"}, {40, 123.0}, {0, "CIRCLE"}}, {circle}},
        {"operator case and spaces", {{0, "CIRCLE"}, {-4, " >= "}, {40, 2.0}}, {circle}},
        {"point per coordinate", {{-4, ">,>,*"}, {10, Point3d(4, 4, 99)}}, {circle}},
        {"text not equal", {{0, "TEXT"}, {-4, "!="}, {1, "Kstr*"}}, {}},
    };
    // As in the table above, the description names the failing case.
    for (const Case& c : cases) EXPECT_EQ(passing(c.filter), c.expected) << c.what;
}

// Operator names are taken in any case. The or covers the line (layer Clamp), the reference (block
// Clamp) and both texts (layer NC_Laser), so not leaves the circle and polyline.
TEST_F(FilterTest, LogicalOperators) {
    // Everything not on a clamp layer and not a Clamp block, as the placement commands ask.
    const ResBufList notClamps = {{-4, "<not"}, {-4, "<or"}, {8, "Clamp"}, {2, "Clamp"},
                                  {8, "NC_Laser"}, {-4, "or>"}, {-4, "not>"}};
    EXPECT_EQ(passing(notClamps), (Ids{circle, pline}));
    // The marker is both TEXT and invisible, so xor drops it; otherText is TEXT only and passes.
    const ResBufList xorList = {{-4, "<XOR"}, {0, "TEXT"}, {60, 1}, {-4, "XOR>"}};
    EXPECT_EQ(passing(xorList), (Ids{otherText}));
    // The inner and keeps only the 2.5-high text; the or adds the polyline.
    const ResBufList nested = {{-4, "<OR"}, {-4, "<AND"}, {0, "TEXT"}, {40, 2.5}, {-4, "AND>"},
                               {0, "LWPOLYLINE"}, {-4, "OR>"}};
    EXPECT_EQ(passing(nested), (Ids{otherText, pline}));
}

// The application is registered first; the braces end the table's ObjectPtr before the circle's
// extended data is set.
TEST_F(FilterTest, ExtendedDataByApplication) {
    {
        db::ObjectPtr<db::SymbolTable> apps(d.db().tableId(db::TableKind::RegApp), db::OpenMode::Write);
        ASSERT_EQ(apps->add(std::make_unique<db::RegAppTableRecord>("Kstr")), db::Status::Ok);
    }
    d.change(circle, [](db::Entity& e) { e.setXData({{1001, "Kstr"}, {1000, "x"}}); });
    // An item with code -3 opens the extended-data part; the application name in 1001 matches
    // without regard to case.
    EXPECT_EQ(passing({{-3}, {1001, "KSTR"}}), Ids{circle});
    EXPECT_EQ(passing({{-3}, {1001, "Other"}}), Ids{});
}

// Every filter is answered twice per entity, once by SelectionFilter::matches and once by
// FilterPass::passes, and both lists must be equal.
TEST_F(FilterTest, AWholeDrawingPassAnswersAsEachEntitysOwnTest) {
    // A pass answers filters of kind and layer once for each kind and layer, by the layer's id; an entity kept as
    // its groups may carry a layer group among its own data and is always tested itself.
    const db::ObjectId special = d.add(std::make_unique<db::OpaqueEntity>(
        "ACME_MARK", db::RawGroups{{100, "AcmeMark"}, {8, "Clamp"}, {1, "note"}}));
    d.change<db::Line>(d.line({1, 1, 0}, {2, 2, 0}), [](db::Line& l) { l.setLayer("Clamp"); });
    const std::vector<ResBufList> filters = {
        {{0, "LINE"}},
        {{-4, "<and"}, {8, "Clamp"}, {0, "LINE"}, {-4, "and>"}},
        {{-4, "<or"}, {0, "INSERT"}, {0, "lwpolyline"}, {-4, "or>"}},
        {{8, "nc_*"}},
        {{8, "CLAMP"}},
        {{8, "0"}, {0, "CIRCLE,LINE"}},
        {{-4, "<not"}, {8, "Clamp"}, {-4, "not>"}},
        {{-4, "<xor"}, {8, "Clamp"}, {0, "LINE"}, {-4, "xor>"}},
        {{-4, "!="}, {0, "TEXT"}},
        {{8, 5}},
        {{0, "LINE"}, {62, 1}},   // the colour too: the lines are tested each, the others fail by kind
        {{-4, "<or"}, {0, "LINE"}, {62, 1}, {-4, "or>"}},
        {{-4, "<not"}, {-4, "<and"}, {8, "Clamp"}, {62, 1}, {-4, "and>"}, {-4, "not>"}},
        {{-4, "<xor"}, {0, "LINE"}, {62, 1}, {-4, "xor>"}},
        {{-4, "<and"}, {-4, "<or"}, {8, "0"}, {62, 1}, {-4, "or>"}, {0, "CIRCLE,LINE"}, {-4, "and>"}},
        {{0, "LINE"}, {-3}, {1001, "*"}},
    };
    for (const ResBufList& list : filters) {
        const auto filter = SelectionFilter::compile(list);
        ASSERT_TRUE(filter);
        FilterPass pass(&*filter);
        Ids byEntity, byPass;
        for (db::ObjectId id = d.db().firstEntity(); !id.isNull(); id = d.db().nextEntity(id)) {
            // Objects that peek returns but are not entities are skipped by both answers.
            const auto* e = dynamic_cast<const db::Entity*>(d.db().peek(id));
            if (e == nullptr) continue;
            if (filter->matches(*e)) byEntity.push_back(id);
            if (pass.passes(*e)) byPass.push_back(id);
        }
        // Only the first item's code is printed, so a failing filter is found by that code and its
        // position in the list.
        EXPECT_EQ(byPass, byEntity) << list.front().code;
    }
    // A lone layer test counts as kind-and-layer only; adding a colour test turns that off.
    const auto onClamp = SelectionFilter::compile({{8, "Clamp"}});
    ASSERT_TRUE(onClamp);
    EXPECT_TRUE(onClamp->testsKindAndLayerOnly());
    FilterPass pass(&*onClamp);
    const auto* opaque = dynamic_cast<const db::Entity*>(d.db().peek(special));
    ASSERT_NE(opaque, nullptr);
    // The opaque entity's layer comes from its own raw group 8, and the pass must find it there.
    EXPECT_TRUE(pass.passes(*opaque)) << "its own layer group counts";
    EXPECT_FALSE(SelectionFilter::compile({{8, "Clamp"}, {62, 1}})->testsKindAndLayerOnly());
    // With no filter, a pass lets every entity through.
    FilterPass none(nullptr);
    EXPECT_TRUE(none.passes(*opaque));
}

// compile returns an empty result and fills the error with the reason and the words "filter item".
TEST(Filter, MalformedListsAreRefusedWithAReason) {
    struct Case {
        ResBufList filter;
        const char* reason;
    };
    // A closer that does not match the open operator counts as closing nothing; xor needs two
    // operands, not one; a relational operator needs a test after it, one that can be compared; a
    // point takes one operator or three, and three need a point.
    const std::vector<Case> cases = {
        {{{-4, "<and"}, {0, "LINE"}}, "\"<AND\" is not closed"},
        {{{0, "LINE"}, {-4, "or>"}}, "closes nothing that is open"},
        {{{-4, "<or"}, {0, "LINE"}, {-4, "and>"}}, "closes nothing that is open"},
        {{{-4, "<xor"}, {0, "LINE"}, {-4, "xor>"}}, "exactly two"},
        {{{-4, "<not"}, {0, "LINE"}, {8, "0"}, {-4, "not>"}}, "exactly one"},
        {{{-4, "<nand"}, {-4, "nand>"}}, "unknown operator"},
        {{{-4, "=="}, {40, 1.0}}, "unknown operator"},
        {{{0, "LINE"}, {-4, ">"}}, "no test after it"},
        {{{-4, "<"}, {8, "A"}}, "compared with"},
        {{{-4, ">,>"}, {10, Point3d()}}, "one operator or three"},
        {{{-4, ">,>,>"}, {40, 1.0}}, "three operators need a point"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SelectionFilter::compile(c.filter, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "wanted \"" << c.reason << "\" in: " << error;
        EXPECT_NE(error.find("filter item"), std::string::npos) << error;
    }
}

// A whole-drawing selection narrowed to model space leaves out what a layout holds (a title block's circle, a
// viewport), whether the filter otherwise looks at kinds and layers alone (answered once per kind and layer) or at
// more. Before, contour creation took a layout's circle for a hole of the part.
TEST(Filter, ModelSpaceOnlyLeavesLayoutsOut) {
    // The same circle is placed once in model space and once in paper space, plus a line in paper
    // space.
    TestDrawing d;
    const db::ObjectId model = d.circle({50, 30, 0}, 5);
    const db::ObjectId paper = d.add(std::make_unique<db::Circle>(Point3d{50, 30, 0}, 5), d.db().paperSpaceId());
    const db::ObjectId paperLine = d.line({0, 0, 0}, {10, 0, 0}, d.db().paperSpaceId());
    const std::vector<ResBufList> filters = {
        {{0, "CIRCLE"}},
        {{-4, "<or"}, {0, "CIRCLE"}, {0, "LINE"}, {-4, "or>"}},
        {{0, "CIRCLE"}, {40, 5.0}},
    };
    // The three filters cover a kind-only test, an or of kinds, and one with a radius, so both
    // ways a filter can be answered are narrowed.
    for (const ResBufList& filter : filters) {
        db::EntityName set;
        ResBufList narrowed = modelSpaceOnly(filter);
        // "_X" selects from the whole drawing; narrowed by modelSpaceOnly it keeps only the
        // model-space circle.
        ASSERT_EQ(ssGet("_X", nullptr, nullptr, &narrowed, set), db::RTNORM);
        EXPECT_EQ(selectionIds(set), std::vector<db::ObjectId>{model});
        ssFree(set);
        // Unnarrowed, the same filter still takes in the paper-space circle.
        ASSERT_EQ(ssGet("_X", nullptr, nullptr, &filter, set), db::RTNORM);  // as "_X" always took them
        const std::vector<db::ObjectId> all = selectionIds(set);
        EXPECT_NE(std::find(all.begin(), all.end(), paper), all.end());
        ssFree(set);
    }
    // The paper-space line passes {67, 1} and fails the narrowing list modelSpaceOnly() builds
    // without a filter of its own.
    EXPECT_TRUE(matchesFilter(paperLine, {{67, 1}}));
    EXPECT_FALSE(matchesFilter(paperLine, modelSpaceOnly()));
}

}  // namespace
}  // namespace host::ed
