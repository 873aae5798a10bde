// Reading and setting system variables: the session's values, type and range checks, and the host's messages
// for what it refuses.
#include "host/ed/sysvars.h"

#include <cmath>
#include <map>

#include "host/ed/sysvar_table.h"
#include "host/ed/transcript.h"
#include "host/sys/encoding.h"
#include "host/sys/number_text.h"

namespace host::ed {

namespace {

using detail::SysVarSpec;

// The session's values by upper-case name, filled from the table's defaults at first use.
std::map<std::string, db::ResBuf>& sessionValues() {
    // Built once, on the first call from any function here. Only variables without a getter get an
    // entry, so those read through a getter are never stored in this map.
    static std::map<std::string, db::ResBuf> values = [] {
        std::map<std::string, db::ResBuf> v;
        for (const SysVarSpec& s : detail::sysVarTable())
            if (!s.get) v[s.name] = s.initial;
        return v;
    }();
    return values;
}

// The leading newline puts each refusal on a line of its own, after whatever prompt or echo came
// before it.
void refuse(const std::string& message) { print("\n" + message); }

// Words for the allowed range, chosen by which bounds are set. For example, min 0 and max 4 give
// "from 0 to 4"; an exclusive min 0 with no max gives "greater than 0". An exclusive min that also
// has a max still reads "from ... to".
std::string rangeText(const SysVarSpec& s) {
    const auto n = [](double v) { return sys::formatShortest(v); };
    if (s.aboveMin && s.min && !s.max) return "greater than " + n(*s.min);
    if (s.min && s.max) return "from " + n(*s.min) + " to " + n(*s.max);
    if (s.min) return "at least " + n(*s.min);
    return "at most " + n(*s.max);
}

// Fills the "takes ..." refusal in setVar. Short and Long share one word, as do the two point
// kinds.
const char* typeText(VarType t) {
    switch (t) {
    case VarType::Short:
    case VarType::Long: return "an integer";
    case VarType::Real: return "a number";
    case VarType::String: return "a text";
    case VarType::Point2d:
    case VarType::Point3d: return "a point";
    }
    return "a value";
}

// The value in the variable's own form, or nullopt when its type cannot become that.
std::optional<db::ResBuf> convert(const SysVarSpec& s, const db::ResBuf& v) {
    // Sorts the incoming code into one of three kinds. RTANG and RTORINT count as reals, and
    // RTINT64 counts as an integer.
    const bool integer = v.code == db::RTSHORT || v.code == db::RTLONG || v.code == db::RTINT64;
    const bool real = v.code == db::RTREAL || v.code == db::RTANG || v.code == db::RTORINT;
    const bool point = v.code == db::RTPOINT || v.code == db::RT3DPOINT;
    switch (s.type) {
    case VarType::Short:
    case VarType::Long:
        if (!integer) return std::nullopt;
        // Any integer code is taken here, whatever its width. The result code comes from the
        // variable's own type, and outOfRange then narrows the value to that type's width.
        return db::ResBuf(detail::resultTypeOf(s.type), v.integer());
    case VarType::Real:
        // An integer given to a Real variable is widened, so 3 becomes 3.0 with code RTREAL.
        if (integer) return db::ResBuf(db::RTREAL, double(v.integer()));
        // Infinite and NaN reals fall through to nullopt and so are refused as the wrong type.
        if (real && std::isfinite(v.real())) return db::ResBuf(db::RTREAL, v.real());
        return std::nullopt;
    case VarType::String:
        if (v.code != db::RTSTR) return std::nullopt;
        return v;
    case VarType::Point2d:
    case VarType::Point3d: {
        if (!point) return std::nullopt;
        ge::Point3d p = v.point();
        // A 2D input, or a 2D variable, clears z. For example, RT3DPOINT (1,2,3) set into a
        // Point2d variable becomes (1,2,0).
        if (v.code == db::RTPOINT || s.type == VarType::Point2d) p.z = 0.0;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
        return db::ResBuf(detail::resultTypeOf(s.type), p);
    }
    }
    return std::nullopt;
}

// Where the value breaks the variable's range, in words; "" when it is inside.
std::string outOfRange(const SysVarSpec& s, const db::ResBuf& v) {
    // Length is counted in UTF-8 characters, not bytes, so a two-byte character counts as one
    // toward maxChars.
    if (s.type == VarType::String) {
        if (sys::utf8CharacterCount(v.str()) > s.maxChars)
            return "Value too long for \"" + s.name + "\": at most " + std::to_string(s.maxChars) + " characters.";
        return {};
    }
    // Point variables have no range check.
    if (s.type != VarType::Short && s.type != VarType::Long && s.type != VarType::Real) return {};
    const double x = s.type == VarType::Real ? v.real() : double(v.integer());
    // A missing bound becomes infinite, so it never refuses on its own.
    double lo = s.min.value_or(-HUGE_VAL), hi = s.max.value_or(HUGE_VAL);
    // The type's own width further limits the table bounds. A Short with no table bounds given
    // 40000 gets hi 32767 and the message "(from -32768 to 32767)".
    if (s.type == VarType::Short) {
        lo = std::max(lo, -32768.0);
        hi = std::min(hi, 32767.0);
    } else if (s.type == VarType::Long) {
        lo = std::max(lo, -2147483648.0);
        hi = std::min(hi, 2147483647.0);
    }
    // With aboveMin the lower bound is exclusive: for min 0, the value 0 is refused.
    const bool below = s.aboveMin ? x <= lo : x < lo;
    if (!below && x <= hi) return {};
    const std::string shown = s.type == VarType::Real ? sys::formatShortest(x) : std::to_string(v.integer());
    // A copy carrying the effective bounds, so that the message states the limits actually
    // applied, including any narrowed by the type.
    SysVarSpec bounds = s;
    bounds.min = lo > -HUGE_VAL ? std::optional<double>(lo) : std::nullopt;
    bounds.max = hi < HUGE_VAL ? std::optional<double>(hi) : std::nullopt;
    return "Value out of range for \"" + s.name + "\": " + shown + " (" + rangeText(bounds) + ").";
}

}  // namespace

// An unknown name fails silently. A getter decides the status of the variables it serves; the rest
// are read from the session map, which already holds every such name.
int getVar(std::string_view name, db::ResBuf& value) {
    const SysVarSpec* s = detail::findSysVar(name);
    if (!s) return db::RTERROR;
    if (s->get) return s->get(value) ? db::RTNORM : db::RTERROR;
    value = sessionValues()[s->name];
    return db::RTNORM;
}

// The checks run in order: known, writable, convertible, in range. Each refusal prints its message
// and returns RTERROR, and nothing changes until all of them pass.
int setVar(std::string_view name, const db::ResBuf& value) {
    const SysVarSpec* s = detail::findSysVar(name);
    if (!s) {
        refuse("Unknown variable \"" + std::string(name) + "\".");
        return db::RTERROR;
    }
    if (s->readOnly) {
        refuse("Variable \"" + s->name + "\" is read-only.");
        return db::RTERROR;
    }
    const std::optional<db::ResBuf> v = convert(*s, value);
    if (!v) {
        refuse("Variable \"" + s->name + "\" takes " + typeText(s->type) + ".");
        return db::RTERROR;
    }
    if (const std::string why = outOfRange(*s, *v); !why.empty()) {
        refuse(why);
        return db::RTERROR;
    }
    // Variables with a setter live in the drawing and are never written to the session map.
    if (s->set) {
        // A value the drawing already holds changes nothing: writing it again would mark an untouched drawing
        // changed, and QUIT would then offer to save it.
        if (db::ResBuf current; s->get && s->get(current) && current == *v) return db::RTNORM;
        // The setter returns "" on success, or the text of its refusal otherwise.
        if (const std::string why = s->set(*v); !why.empty()) {
            refuse(why);
            return db::RTERROR;
        }
        return db::RTNORM;
    }
    // The converted value is stored, so an RTLONG given to a Short variable is kept under the
    // Short result code.
    sessionValues()[s->name] = *v;
    return db::RTNORM;
}

// Both integer codes are accepted; a real, text or point value gives the fallback.
int getShort(std::string_view name, int fallback) {
    db::ResBuf v;
    if (getVar(name, v) != db::RTNORM) return fallback;
    if (v.code != db::RTSHORT && v.code != db::RTLONG) return fallback;
    return int(v.integer());
}

// Integers are widened, and any other code gives the fallback.
double getRealVar(std::string_view name, double fallback) {
    db::ResBuf v;
    if (getVar(name, v) != db::RTNORM) return fallback;
    if (v.code == db::RTREAL) return v.real();
    if (v.code == db::RTSHORT || v.code == db::RTLONG) return double(v.integer());
    return fallback;
}

std::string getText(std::string_view name) {
    db::ResBuf v;
    if (getVar(name, v) != db::RTNORM) return {};
    return v.str();
}

// Writes the session value directly, without setVar's type and range checks or its refusal
// messages.
void setErrno(int value) { sessionValues()["ERRNO"] = db::ResBuf(db::RTSHORT, value); }

// Restores each session variable to its table default. Variables with a getter have no session
// entry and are left alone.
void resetSystemVariables() {
    auto& values = sessionValues();
    for (const SysVarSpec& s : detail::sysVarTable())
        if (!s.get) values[s.name] = s.initial;
}

}  // namespace host::ed
