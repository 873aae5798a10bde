// Selection filters: compiling a filter list into a tree of tests, and testing an entity's groups against it.
#include "host/ed/filter.h"

#include <cstring>
#include <span>
#include <typeinfo>

#include "host/db/entities.h"
#include "host/db/entity_groups.h"
#include "host/ed/wildcard.h"
#include "host/sys/text_case.h"

namespace host::ed {

namespace {

// Group codes the parser treats specially: a -4 item carries an operator, a -3 item starts an
// application test, and each 1001 item directly after a -3 names one application pattern.
constexpr int kOperatorCode = -4;
constexpr int kXDataSentinel = -3;
constexpr int kXDataApp = 1001;

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Any };

// Trims spaces, then needs an exact match against the table, so "/=" and "<>" are other spellings
// of "!=". Empty text or any other spelling gives nullopt, which the parser reports as an unknown
// operator.
std::optional<Op> parseOp(std::string_view s) {
    struct Name {
        const char* text;
        Op op;
    };
    static constexpr Name kNames[] = {{"=", Op::Eq},  {"!=", Op::Ne}, {"/=", Op::Ne}, {"<>", Op::Ne},
                                      {"<", Op::Lt},  {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge},
                                      {"*", Op::Any}};
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    for (const Name& n : kNames)
        if (s == n.text) return n.op;
    return std::nullopt;
}

// Names of symbol-table records and entity kinds: compared without regard to case, as the host treats names.
bool isNameGroup(int code) { return code == 0 || code == 2 || code == 6 || code == 7 || code == 8; }

// Reads a real or a 64-bit integer as a double, so an integer group can be compared with a real
// value. Text, points and names give nullopt, and a comparison that needs a number then fails.
std::optional<double> numberOf(const db::ResBuf& rb) {
    if (const double* d = std::get_if<double>(&rb.value)) return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&rb.value)) return double(*i);
    return std::nullopt;
}

// Compares exactly, with no tolerance, so 0.1+0.2 "=" 0.3 is false. Op::Any passes whatever the
// numbers are.
bool compareNumbers(double a, Op op, double b) {
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    case Op::Any: return true;
    }
    return false;
}

// Values a kind leaves out of its data list when they hold their default, as writeEntityGroups leaves them.
struct DefaultGroup {
    // Matched against the entity's kind by kindListed, exactly and with case.
    const char* kinds;  // comma-separated DXF names; "*" for every entity
    int code;
    // Tested by holds as if the entity's own list held it.
    db::ResBuf value;
};

// Built once, on the first call. A code may have several rows for different kinds, for example 41
// gives 0.0 for POLYLINE, 1.0 for TEXT and 1.0 for INSERT.
const std::vector<DefaultGroup>& defaultGroups() {
    using db::ResBuf;
    static const std::vector<DefaultGroup> table = {
        {"*", 6, ResBuf(6, "BYLAYER")},
        {"*", 62, ResBuf(62, 256)},
        {"*", 48, ResBuf(48, 1.0)},
        {"*", 60, ResBuf(60, 0)},
        {"*", 67, ResBuf(67, 0)},
        {"*", 370, ResBuf(370, -1)},
        {"LINE,CIRCLE,ARC,POINT,LWPOLYLINE,TEXT,ATTRIB,ATTDEF", 39, ResBuf(39, 0.0)},
        {"LINE,CIRCLE,ARC,POINT,LWPOLYLINE,POLYLINE,TEXT,ATTRIB,ATTDEF,MTEXT,ELLIPSE,INSERT", 210,
         ResBuf(210, ge::Point3d(0, 0, 1))},
        {"POINT,TEXT,ATTRIB,ATTDEF,MTEXT,INSERT", 50, ResBuf(50, 0.0)},
        {"LWPOLYLINE", 38, ResBuf(38, 0.0)},
        {"LWPOLYLINE", 43, ResBuf(43, 0.0)},
        {"POLYLINE", 40, ResBuf(40, 0.0)},
        {"POLYLINE", 41, ResBuf(41, 0.0)},
        {"TEXT,ATTRIB,ATTDEF", 41, ResBuf(41, 1.0)},
        {"TEXT,ATTRIB,ATTDEF", 51, ResBuf(51, 0.0)},
        {"TEXT,ATTRIB,ATTDEF", 71, ResBuf(71, 0)},
        {"TEXT,ATTRIB,ATTDEF", 72, ResBuf(72, 0)},
        {"TEXT", 73, ResBuf(73, 0)},
        {"ATTRIB,ATTDEF", 74, ResBuf(74, 0)},
        {"TEXT,ATTRIB,ATTDEF", 11, ResBuf(11, ge::Point3d(0, 0, 0))},
        {"MTEXT", 44, ResBuf(44, 1.0)},
        {"INSERT", 41, ResBuf(41, 1.0)},
        {"INSERT", 42, ResBuf(42, 1.0)},
        {"INSERT", 43, ResBuf(43, 1.0)},
        {"INSERT", 44, ResBuf(44, 0.0)},
        {"INSERT", 45, ResBuf(45, 0.0)},
        {"INSERT", 66, ResBuf(66, 0)},
        {"INSERT", 70, ResBuf(70, 1)},
        {"INSERT", 71, ResBuf(71, 1)},
    };
    return table;
}

// Splits on commas and compares each piece whole. For "TEXT,ATTRIB,ATTDEF" and "ATTRIB": "TEXT"
// fails, "TEXT," is dropped, then "ATTRIB" matches. "MTEXT" never matches the piece "TEXT".
bool kindListed(const char* kinds, std::string_view kind) {
    if (std::strcmp(kinds, "*") == 0) return true;
    std::string_view list = kinds;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // With no comma left, substr(0, npos) is the whole last piece.
        if (list.substr(0, comma) == kind) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The first row in table order that lists the kind wins. nullptr means no default, and a Test of
// that code then fails for the entity.
const db::ResBuf* defaultOf(std::string_view kind, int code) {
    for (const DefaultGroup& d : defaultGroups())
        if (d.code == code && kindListed(d.kinds, kind)) return &d.value;
    return nullptr;
}

// What a test looks at: the entity's groups as a data list holds them, with its kind and applications.
struct EntityGroups {
    std::string kind;
    db::ResBufList groups;
    std::vector<std::string> applications;
};

// Groups 0 and 5 come first, then writeEntityGroups appends the rest through the sink. The
// applications are kept apart and are read only by XData nodes. A new copy is built on every call,
// so matching costs a full write of the entity.
EntityGroups groupsOf(const db::Entity& e) {
    EntityGroups g;
    g.kind = e.dxfName();
    g.groups.emplace_back(0, g.kind);
    g.groups.emplace_back(5, e.handle().text());
    db::ResBufSink sink(g.groups, e.database());
    db::writeEntityGroups(e, sink);
    g.applications = e.xDataApplications();
    return g;
}

}  // namespace

// A tree of tests. The root is an And whose children are the top-level items, so every top-level
// item must pass. value and ops serve Test nodes only, and applications serves XData nodes only.
struct SelectionFilter::Node {
    enum class Kind { And, Or, Xor, Not, Test, XData };
    Kind kind = Kind::And;
    std::vector<Node> children;
    // Test
    db::ResBuf value;
    // One Eq by default, so a plain item with no operator before it tests equality.
    std::vector<Op> ops{Op::Eq};
    // XData
    std::vector<std::string> applications;

    bool test(const EntityGroups& e) const {
        switch (kind) {
        case Kind::And:
            for (const Node& c : children)
                if (!c.test(e)) return false;
            return true;
        case Kind::Or:
            for (const Node& c : children)
                if (c.test(e)) return true;
            return false;
        // Indexes the children directly; the parser lets XOR through only with two children and
        // NOT only with one.
        case Kind::Xor: return children[0].test(e) != children[1].test(e);
        case Kind::Not: return !children[0].test(e);
        // Every pattern must match at least one of the entity's applications. An XData node with
        // no patterns passes every entity.
        case Kind::XData:
            for (const std::string& pattern : applications) {
                bool found = false;
                for (const std::string& app : e.applications) found = found || wildcardMatch(app, pattern, true);
                if (!found) return false;
            }
            return true;
        // Passes if any group with the code holds. If the code is present but no group holds, the
        // test fails, and the default is not consulted. The kind's default stands in only when the
        // code is absent: a LINE with no 62 group passes (62 . 256).
        case Kind::Test: {
            bool any = false;
            for (const db::ResBuf& g : e.groups) {
                if (g.code != value.code) continue;
                any = true;
                if (holds(g)) return true;
            }
            if (any) return false;
            const db::ResBuf* d = defaultOf(e.kind, value.code);
            return d && holds(*d);
        }
        }
        return false;
    }

    // The answer where the kind, the layer and the space (groups 0, 8 and 67 of `e`, which holds those alone)
    // decide it whatever the entity's other groups hold; nullopt where they do not. A test of another group or
    // of applications is unknown, and an AND with one false part is false whatever the unknown ones give.
    std::optional<bool> settle(const EntityGroups& e) const {
        // The only groups kindAndLayerGroups supplies are 0, 8 and 67, so only tests of those
        // codes give a real answer.
        switch (kind) {
        case Kind::And: {
            bool known = true;
            for (const Node& c : children) {
                const std::optional<bool> v = c.settle(e);
                if (v == false) return false;
                known = known && v.has_value();
            }
            // True only if every child settled true. Any unknown child, with no false child,
            // leaves the whole And unknown.
            return known ? std::optional<bool>(true) : std::nullopt;
        }
        case Kind::Or: {
            bool known = true;
            for (const Node& c : children) {
                const std::optional<bool> v = c.settle(e);
                if (v == true) return true;
                known = known && v.has_value();
            }
            return known ? std::optional<bool>(false) : std::nullopt;
        }
        case Kind::Xor: {
            const std::optional<bool> a = children[0].settle(e), b = children[1].settle(e);
            return a && b ? std::optional<bool>(*a != *b) : std::nullopt;
        }
        case Kind::Not: {
            const std::optional<bool> v = children[0].settle(e);
            return v ? std::optional<bool>(!*v) : std::nullopt;
        }
        case Kind::XData: return std::nullopt;
        case Kind::Test:
            // These three codes are always filled, so test gives the answer any entity with this
            // kind, layer and space would get.
            if (value.code == 0 || value.code == 8 || value.code == 67) return test(e);
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Whether one group of the entity passes this test.
    bool holds(const db::ResBuf& g) const {
        // A single "*" passes a group of any type. A "*" among three operators applies to one
        // coordinate only.
        if (ops.size() == 1 && ops[0] == Op::Any) return true;
        // A text value fails against a non-text group even under "!=". The third argument makes
        // name groups ignore case.
        if (const auto* pattern = std::get_if<std::string>(&value.value)) {
            const auto* text = std::get_if<std::string>(&g.value);
            if (!text) return false;
            const bool match = wildcardMatch(*text, *pattern, isNameGroup(value.code));
            return ops[0] == Op::Ne ? !match : match;
        }
        if (const auto* p = std::get_if<ge::Point3d>(&value.value)) {
            const auto* q = std::get_if<ge::Point3d>(&g.value);
            if (!q) return false;
            // The entity's coordinate goes on the left. With "<,>,*", value (5,0,0) and group
            // (3,2,9): 3<5, 2>0 and "*" all pass.
            const double mine[3] = {q->x, q->y, q->z}, theirs[3] = {p->x, p->y, p->z};
            // A single "!=" passes when any coordinate differs. Applying "!=" to each coordinate
            // would instead need all three to differ.
            if (ops.size() == 1 && ops[0] == Op::Ne) {
                // "!=" on a point: the points differ (in any coordinate).
                return !(mine[0] == theirs[0] && mine[1] == theirs[1] && mine[2] == theirs[2]);
            }
            for (int i = 0; i < 3; ++i)
                if (!compareNumbers(mine[i], ops[ops.size() == 1 ? 0 : i], theirs[i])) return false;
            return true;
        }
        // Only "!=" inverts; every other operator is taken as equality.
        if (const auto* name = std::get_if<db::EntityName>(&value.value)) {
            const auto* other = std::get_if<db::EntityName>(&g.value);
            return other && ((*other == *name) != (ops[0] == Op::Ne));
        }
        // Numbers of either type mix freely. A non-number on either side fails.
        const std::optional<double> a = numberOf(g), b = numberOf(value);
        return a && b && compareNumbers(*a, ops[0], *b);
    }
};

namespace {

using Node = SelectionFilter::Node;

// One index i is shared across the recursive items calls, so each call resumes where its inner
// group ended.
struct Parser {
    explicit Parser(const db::ResBufList& l) : list(l) {}
    const db::ResBufList& list;
    std::size_t i = 0;
    std::string error;

    bool fail(std::string why) {
        // Keeps only the first failure. It is numbered from one at the item being read.
        if (error.empty()) error = "filter item " + std::to_string(i + 1) + ": " + std::move(why);
        return false;
    }

    // Tests for A to Z only, so it is used on text already upper-cased by upper.
    static bool allLetters(std::string_view s) {
        for (char c : s)
            if (c < 'A' || c > 'Z') return false;
        return true;
    }

    // Upper-cases and trims, so "<and" and " AND> " are read as "<AND" and "AND>".
    static std::string upper(const db::ResBuf& rb) {
        std::string s = sys::upperCase(rb.str());
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    // Items up to the closing operator `closing` ("" at the top level, where the list's end closes).
    bool items(std::vector<Node>& out, const std::string& closing) {
        while (i < list.size()) {
            const db::ResBuf& rb = list[i];
            if (rb.code == kOperatorCode) {
                const std::string op = upper(rb);
                // "<NAME" opens a group. "<>" and "<=" do not, since what follows '<' is not
                // letters.
                if (op.size() > 1 && op.front() == '<' && allLetters(op.substr(1))) {
                    const std::string name = op.substr(1);
                    if (name != "AND" && name != "OR" && name != "XOR" && name != "NOT")
                        return fail("unknown operator \"" + rb.str() + "\"");
                    ++i;
                    Node group;
                    group.kind = name == "AND" ? Node::Kind::And
                                 : name == "OR" ? Node::Kind::Or
                                 : name == "XOR" ? Node::Kind::Xor
                                                 : Node::Kind::Not;
                    // Consumes items up to the matching closer, such as "OR>" after "<OR". The
                    // child counts are checked only after the group has closed.
                    if (!items(group.children, name + ">")) return false;
                    if (group.kind == Node::Kind::Xor && group.children.size() != 2)
                        return fail("\"<XOR\" takes exactly two tests");
                    if (group.kind == Node::Kind::Not && group.children.size() != 1)
                        return fail("\"<NOT\" takes exactly one test");
                    out.push_back(std::move(group));
                    continue;
                }
                // The closer must be the one this call waits for. "AND>" inside "<OR" fails, and
                // at the top level, where closing is "", every closer fails.
                if (op.size() > 1 && op.back() == '>' && allLetters(op.substr(0, op.size() - 1))) {
                    if (op != closing) return fail("\"" + rb.str() + "\" closes nothing that is open");
                    ++i;
                    return true;
                }
                // A relational operator for the test that follows.
                std::vector<Op> ops;
                // Splits on commas, so "<,>,*" yields three operators, each checked by parseOp.
                std::string_view rest = op;
                while (true) {
                    const std::size_t comma = rest.find(',');
                    const std::optional<Op> o = parseOp(rest.substr(0, comma));
                    if (!o) return fail("unknown operator \"" + rb.str() + "\"");
                    ops.push_back(*o);
                    if (comma == std::string_view::npos) break;
                    rest.remove_prefix(comma + 1);
                }
                if (ops.size() != 1 && ops.size() != 3) return fail("a point takes one operator or three");
                ++i;
                // The operator binds to the very next item, which must be a plain group rather
                // than another -4 or -3 item.
                if (i >= list.size() || list[i].code == kOperatorCode || list[i].code == kXDataSentinel)
                    return fail("\"" + rb.str() + "\" has no test after it");
                Node test = makeTest(list[i]);
                test.ops = ops;
                if (std::holds_alternative<std::string>(test.value.value) &&
                    (ops.size() != 1 || (ops[0] != Op::Eq && ops[0] != Op::Ne && ops[0] != Op::Any)))
                    return fail("a text is compared with \"=\", \"!=\" or \"*\" only");
                if (ops.size() == 3 && !std::holds_alternative<ge::Point3d>(test.value.value))
                    return fail("three operators need a point");
                ++i;
                out.push_back(std::move(test));
                continue;
            }
            if (rb.code == kXDataSentinel) {
                Node x;
                x.kind = Node::Kind::XData;
                ++i;
                while (i < list.size() && list[i].code == kXDataApp) x.applications.push_back(list[i++].str());
                out.push_back(std::move(x));
                continue;
            }
            // Any other item is an equality test of its code and value.
            out.push_back(makeTest(rb));
            ++i;
        }
        // The list ran out inside an open group. For "AND>" this names "<AND".
        if (!closing.empty()) return fail("\"<" + closing.substr(0, closing.size() - 1) + "\" is not closed");
        return true;
    }

    static Node makeTest(const db::ResBuf& rb) {
        Node t;
        t.kind = Node::Kind::Test;
        t.value = rb;
        return t;
    }
};

}  // namespace

namespace {

// Whether no test under `node` looks at anything but the kind (group 0), the layer (group 8) and the space (group
// 67), which every entity has once.
bool looksAtKindAndLayerOnly(const Node& node) {
    // XData is never settled by these three groups. A group node with no children counts as true.
    switch (node.kind) {
    case Node::Kind::XData: return false;
    case Node::Kind::Test: return node.value.code == 0 || node.value.code == 8 || node.value.code == 67;
    default:
        for (const Node& c : node.children)
            if (!looksAtKindAndLayerOnly(c)) return false;
        return true;
    }
}

}  // namespace

// The root is an And with no children, which is the empty filter that passes everything.
SelectionFilter::SelectionFilter() : root_(std::make_unique<Node>()) {}
// Copies the whole tree, so the copies share no nodes.
SelectionFilter::SelectionFilter(const SelectionFilter& o)
    : root_(std::make_unique<Node>(*o.root_)), kindAndLayerOnly_(o.kindAndLayerOnly_) {}
SelectionFilter::SelectionFilter(SelectionFilter&& o) noexcept = default;
// The copy or move is made into o, which is then moved from. This leaves o's root null, which
// empty() accepts.
SelectionFilter& SelectionFilter::operator=(SelectionFilter o) noexcept {
    root_ = std::move(o.root_);
    kindAndLayerOnly_ = o.kindAndLayerOnly_;
    return *this;
}
SelectionFilter::~SelectionFilter() = default;

std::optional<SelectionFilter> SelectionFilter::compile(const db::ResBufList& list, std::string* error) {
    Parser parser(list);
    SelectionFilter filter;
    if (!parser.items(filter.root_->children, "")) {
        if (error) *error = parser.error;
        return std::nullopt;
    }
    // Worked out once here, so it is not recomputed per entity.
    filter.kindAndLayerOnly_ = looksAtKindAndLayerOnly(*filter.root_);
    return filter;
}

// A null root appears only after a move.
bool SelectionFilter::empty() const { return !root_ || root_->children.empty(); }

namespace {

// Holds only groups 0, 8 and 67 and no applications, so the tests of other codes fall back to the
// kind's defaults.
EntityGroups kindAndLayerGroups(const char* kind, const std::string& layer, bool paperSpace) {
    EntityGroups g;
    g.kind = kind;
    g.groups.emplace_back(0, g.kind);
    g.groups.emplace_back(8, layer);
    g.groups.emplace_back(67, paperSpace ? 1 : 0);
    return g;
}

}  // namespace

bool SelectionFilter::matchesKindAndLayer(const char* kind, const std::string& layer, bool paperSpace) const {
    if (empty()) return true;
    return root_->test(kindAndLayerGroups(kind, layer, paperSpace));
}

std::optional<bool> SelectionFilter::settledByKindAndLayer(const char* kind, const std::string& layer,
                                                           bool paperSpace) const {
    if (empty()) return true;
    return root_->settle(kindAndLayerGroups(kind, layer, paperSpace));
}

bool FilterPass::passes(const db::Entity& entity) {
    if (filter_ == nullptr || filter_->empty()) return true;
    // An entity the host keeps as its groups may hold groups of any code among them.
    if (typeid(entity) == typeid(db::OpaqueEntity)) return filter_->matches(entity);
    const Key key{entity.dxfName(), entity.layerId(), entity.inPaperSpace()};
    auto known = answers_.find(key);
    if (known == answers_.end())
        known = answers_.emplace(key, filter_->settledByKindAndLayer(key.kind, entity.layer(), key.paperSpace)).first;
    if (known->second) return *known->second;
    return filter_->matches(entity);
}

// Rebuilds the entity's groups on every call.
bool SelectionFilter::matches(const db::Entity& entity) const {
    if (empty()) return true;
    return root_->test(groupsOf(entity));
}

bool SelectionFilter::matches(db::ObjectId entity) const {
    // A null id, an object that is not an entity, and an erased entity all fail.
    if (entity.isNull()) return false;
    const auto* e = db::objectCast<const db::Entity*>(entity.database()->peek(entity));
    return e && !e->isErased() && matches(*e);
}

// Wraps the filter in an AND with (67 . 0). For example, ((0 . "LINE")) becomes "<and", (0 .
// "LINE"), (67 . 0), "and>". The parser upper-cases the operators, so lower case is accepted.
db::ResBufList modelSpaceOnly(const db::ResBufList& filter) {
    db::ResBufList narrowed = {db::ResBuf(-4, "<and")};
    narrowed.insert(narrowed.end(), filter.begin(), filter.end());
    narrowed.emplace_back(67, 0);
    narrowed.emplace_back(-4, "and>");
    return narrowed;
}

}  // namespace host::ed
