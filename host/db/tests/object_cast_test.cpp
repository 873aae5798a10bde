// objectCast answers what dynamic_cast answers, for every class of object and every class asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/db/database.h"

namespace host::db {
namespace {

// Classes is an empty tag type that only carries a pack of types, so a fold expression can run one
// check per class; Targets asks 34 classes, among them DbObject, Entity and SymbolTableRecord,
// which oneOfEach never builds directly and so appear only as targets.
template <class... T>
struct Classes {};

using Targets = Classes<DbObject, Entity, Line, Circle, Arc, PointEntity, LwPolyline, PolylineVertex, SequenceEnd,
                           PolylineWithVertices, Polyline2d, Polyline3d, Text, Attribute, AttributeDefinition, MText,
                           Spline, Ellipse, BlockReference, BlockBegin, BlockEnd, OpaqueEntity, SymbolTableRecord,
                           SymbolTable, LayerTableRecord, LinetypeTableRecord, TextStyleTableRecord,
                           RegAppTableRecord, ViewportTableRecord, OpaqueTableRecord, BlockTableRecord, Dictionary,
                           Group, OpaqueObject>;

// One object of every class the database makes.
std::vector<std::unique_ptr<DbObject>> oneOfEach() {
    // Thirty objects, one per line below; with the 34 targets that gives 1,020 object and class
    // pairs, each compared two or three times.
    std::vector<std::unique_ptr<DbObject>> all;
    all.push_back(std::make_unique<Line>());
    all.push_back(std::make_unique<Circle>());
    all.push_back(std::make_unique<Arc>());
    all.push_back(std::make_unique<PointEntity>());
    all.push_back(std::make_unique<LwPolyline>());
    all.push_back(std::make_unique<PolylineVertex>());
    all.push_back(std::make_unique<SequenceEnd>());
    all.push_back(std::make_unique<Polyline2d>());
    all.push_back(std::make_unique<Polyline3d>());
    all.push_back(std::make_unique<Text>());
    all.push_back(std::make_unique<Attribute>());
    all.push_back(std::make_unique<AttributeDefinition>());
    all.push_back(std::make_unique<MText>());
    all.push_back(std::make_unique<Spline>());
    all.push_back(std::make_unique<Ellipse>());
    all.push_back(std::make_unique<BlockReference>());
    all.push_back(std::make_unique<BlockBegin>());
    all.push_back(std::make_unique<BlockEnd>());
    // The opaque kinds and the table records need constructor arguments; the names and empty group
    // lists given here only make the objects constructible.
    all.push_back(std::make_unique<OpaqueEntity>("WIPEOUT", RawGroups{}));
    all.push_back(std::make_unique<SymbolTable>(TableKind::Layer));
    all.push_back(std::make_unique<LayerTableRecord>("0"));
    all.push_back(std::make_unique<LinetypeTableRecord>("DASHED"));
    all.push_back(std::make_unique<TextStyleTableRecord>("STANDARD"));
    all.push_back(std::make_unique<RegAppTableRecord>("APP"));
    all.push_back(std::make_unique<ViewportTableRecord>("*ACTIVE"));
    all.push_back(std::make_unique<OpaqueTableRecord>(TableKind::Layer, "X", RawGroups{}));
    all.push_back(std::make_unique<BlockTableRecord>("B"));
    all.push_back(std::make_unique<Dictionary>());
    all.push_back(std::make_unique<Group>());
    all.push_back(std::make_unique<OpaqueObject>("XRECORD", RawGroups{}));
    return all;
}

// Compares objectCast with dynamic_cast for one target class: from a DbObject pointer, from a
// const one, and from an Entity pointer when the object is an entity.
template <class T>
void expectSameAnswers(DbObject& object) {
    // typeid names are implementation-defined text, used here only to label a failing pair.
    const std::string name = std::string(typeid(object).name()) + " as " + typeid(T).name();
    EXPECT_EQ(objectCast<T*>(&object), dynamic_cast<T*>(&object)) << name;
    const DbObject& constant = object;
    EXPECT_EQ(objectCast<const T*>(&constant), dynamic_cast<const T*>(&constant)) << name;
    // From an entity pointer as well, where the object is one.
    if (auto* entity = dynamic_cast<Entity*>(&object)) {
        // The Entity-pointer check leaves out the DbObject target; every other class in Targets is
        // still asked from that pointer, non-entity classes included, and both answers must match.
        if constexpr (!std::is_same_v<T, DbObject>) {
            EXPECT_EQ(objectCast<T*>(entity), dynamic_cast<T*>(entity)) << name;
        }
    }
}

// The comma fold expands to one expectSameAnswers call per class in the pack, in the order Targets
// lists them.
template <class... T>
void expectSameAnswersForAll(DbObject& object, Classes<T...>) {
    (expectSameAnswers<T>(object), ...);
}

TEST(ObjectCast, AnswersAsDynamicCastForEveryPairOfClasses) {
    // The vector returned by oneOfEach is a temporary bound by the range-for, so it lives until
    // the loop ends.
    for (const auto& object : oneOfEach()) {
        expectSameAnswersForAll(*object, Targets{});
    }
}

// Null in gives null out, from a DbObject source and a const Entity source, including the Entity
// target asked from DbObject.
TEST(ObjectCast, AnswersNullForNull) {
    DbObject* none = nullptr;
    const Entity* noEntity = nullptr;
    EXPECT_EQ(objectCast<Line*>(none), nullptr);
    EXPECT_EQ(objectCast<Entity*>(none), nullptr);
    EXPECT_EQ(objectCast<const Text*>(noEntity), nullptr);
    EXPECT_EQ(objectCast<const Arc*>(noEntity), nullptr);
}

}  // namespace
}  // namespace host::db
