// Selection filters: lists of DXF groups with relational and logical operators, compiled once and then tested
// against each entity of a selection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/db/database.h"
#include "host/db/resbuf.h"

namespace host::ed {

// A filter list, as modules pass it to ssGet:
//   (code . value)        the entity has a group `code` whose value matches: strings as wildcard patterns
//                         (wildcard.h), without regard to case for the names of groups 0, 2, 6, 7 and 8, with
//                         case for other texts; numbers and points exactly. An entity with several groups of the
//                         code (the vertices of a polyline) matches when one of them does.
//   (-4 . "op") (code . value)
//                         a relational test: "=", "!=", "/=", "<>", "<", "<=", ">", ">=", "*" (anything); for a
//                         point one operator per coordinate, comma separated (">,>,*"). Texts take "=", "!="
//                         and "*" only.
//   (-4 . "<AND") ... (-4 . "AND>")   all of the enclosed tests (a list is an AND of its items anyway)
//   (-4 . "<OR") ... (-4 . "OR>")     one of them at least
//   (-4 . "<XOR") a b (-4 . "XOR>")   exactly one of exactly two tests
//   (-4 . "<NOT") a (-4 . "NOT>")     the one test does not hold
//   (-3) (1001 . "APP") ...           the entity has extended data of every application named (wildcards)
// Operators are read without regard to case. A group the entity leaves out of its data list because it holds
// its default value is tested at that value: (62 . 256) finds entities of colour BYLAYER, (60 . 0) visible ones,
// (50 . 0.0) texts at rotation 0, (6 . "BYLAYER") entities whose line type is by layer. A kind that does not have
// the group at all never matches a test of it.
class SelectionFilter {
public:
    // A compiled filter, or nullopt with the reason in `error`: an operator that does not close or closes what
    // is not open, "<XOR" without exactly two tests, "<NOT" without exactly one, an unknown operator, a relational
    // operator with no test after it, a text compared with "<".
    static std::optional<SelectionFilter> compile(const db::ResBufList& list, std::string* error = nullptr);

    // An empty filter passes every entity.
    bool empty() const;
    bool matches(db::ObjectId entity) const;
    bool matches(const db::Entity& entity) const;

    // Whether the filter looks at nothing but the kind, the layer and the space (groups 0, 8 and 67), and its
    // answer for an entity of that kind on that layer in that space; see FilterPass.
    bool testsKindAndLayerOnly() const { return kindAndLayerOnly_; }
    bool matchesKindAndLayer(const char* kind, const std::string& layer, bool paperSpace = false) const;
    // The answer for every entity of that kind on that layer in that space where those decide it whatever the
    // entity's other groups hold (a test of them false inside an AND, true inside an OR); nullopt where they
    // do not. A filter that tests kinds and layers only is always decided.
    std::optional<bool> settledByKindAndLayer(const char* kind, const std::string& layer,
                                              bool paperSpace = false) const;

    struct Node;
    SelectionFilter(const SelectionFilter&);
    SelectionFilter(SelectionFilter&&) noexcept;
    SelectionFilter& operator=(SelectionFilter) noexcept;
    ~SelectionFilter();

private:
    SelectionFilter();
    std::unique_ptr<Node> root_;
    bool kindAndLayerOnly_ = false;
};

// `filter` narrowed to model space, for whole-drawing selections ("_X" takes paper space too: layouts' title
// blocks, frames and viewports): its tests and (67 . 0) joined by AND. An empty filter gives (67 . 0) alone.
db::ResBufList modelSpaceOnly(const db::ResBufList& filter = {});

// One pass of a filter (or of none) over a drawing that does not change meanwhile. What the kind, the layer and the
// space decide (the whole answer of a filter that looks at those alone; a false kind or layer test inside an AND of
// other tests) is answered once for each kind, layer and space the pass meets, by the kind's name, the layer's id
// and the space, so that a whole-drawing selection makes no data list and compares no name for such an entity;
// the others are tested each as SelectionFilter::matches does. The answers are those of matches().
class FilterPass {
public:
    explicit FilterPass(const SelectionFilter* filter) : filter_(filter) {}
    bool passes(const db::Entity& entity);

private:
    struct Key {
        const char* kind;
        db::ObjectId layer;
        bool paperSpace;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<const void*>()(k.kind) ^ (std::hash<db::ObjectId>()(k.layer) * 31u) ^
                   (k.paperSpace ? 0x9E3779B9u : 0u);
        }
    };
    const SelectionFilter* filter_;
    std::unordered_map<Key, std::optional<bool>, KeyHash> answers_;
};

}  // namespace host::ed
