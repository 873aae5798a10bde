// One line of an ISO CNC program read back.
#include "nesting/import/cnc_line_parser.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

using host::ge::Point2d;

// Where one of these begins a word, the rest of the line is a comment.
constexpr const char* kCommentSigns = "!\"#$%'()*:;";

using CharSet = std::array<bool, 256>;

constexpr CharSet MakeSet(const char* letters) {
    CharSet set{};
    for (const char* c = letters; *c != '\0'; ++c) set[static_cast<unsigned char>(*c)] = true;
    return set;
}
constexpr CharSet kCommentSet = MakeSet(kCommentSigns);

// G codes that change nothing the import draws: dwell, exact stop, polar off, plane XY, kerf and length
// compensation, work offsets, path modes, canned cycle off, feed and spindle modes, return levels. G20 and G21
// (the unit, which the scale answers) and G90 and G91 are read apart.
constexpr std::array kPassedGCodes{4, 9, 15, 17, 40, 41, 42, 43, 44, 49, 54, 55, 56, 57,
                                   58, 59, 61, 64, 70, 71, 80, 94, 95, 96, 97, 98, 99};

// The modal groups of the G codes the reader sets from, as RS274 groups them: two codes of one group in a line
// contradict each other ("G0 G1"), and the line is refused.
enum GGroup { kGroupMotion, kGroupDistance, kGroupUnit, kGroupCount };

// Bracketed keys at a line's start, compared in this order: the motion they set, or -1 for a header.
struct BracketKey {
    std::string_view key;
    int motion;
};
constexpr std::array kBracketKeys{
    BracketKey{"[LEAD]", kCncLine},  BracketKey{"[CUT]", kCncLine},   BracketKey{"[UNDO]", kCncRapid},
    BracketKey{"[MARK]", kCncRapid}, BracketKey{"[HOLE]", kCncRapid}, BracketKey{"[MISK]", -1},
    BracketKey{"[[MAT]]", -1},       BracketKey{"[MAT]", -1},         BracketKey{"[[PCS]]", -1},
    BracketKey{"[PCS]", -1},         BracketKey{"[HEAD]", -1},
};

enum class NumberRead { Ok, Missing, TooLarge };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Reads the number of the word that starts at `at` (after its letter): blanks, a sign, digits with at most one
// point, as RS274 writes a number (no exponent, no "nan" or "inf"). `at` ends after the number and the blanks
// behind it, where the next word, a comment or the line's end must come; anything else there is a typo inside
// the number ("4.0.0", "1,5", "190 ??"), never read by its prefix.
NumberRead ReadNumber(std::string_view text, std::size_t& at, double& value) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::string_view digits = text.substr(at);
    const bool starts = !digits.empty() && (IsDigit(digits[0]) || (digits[0] == '.' && digits.size() > 1 &&
                                                                    IsDigit(digits[1])));
    if (!starts) return NumberRead::Missing;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error != std::errc() && error != std::errc::result_out_of_range) return NumberRead::Missing;
    at += static_cast<std::size_t>(end - digits.data());
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at < text.size() && !IsLetter(text[at]) && !kCommentSet[static_cast<unsigned char>(text[at])]) {
        return NumberRead::Missing;
    }
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) return NumberRead::TooLarge;
    if (negative) value = -value;
    return NumberRead::Ok;
}

// A whole number (a G or M code): the number read, with no fraction.
NumberRead ReadCode(std::string_view text, std::size_t& at, int& code) {
    double value = 0.0;
    const NumberRead read = ReadNumber(text, at, value);
    if (read != NumberRead::Ok) return NumberRead::Missing;
    if (value != std::floor(value) || std::fabs(value) > 1e6) return NumberRead::Missing;
    code = static_cast<int>(value);
    return NumberRead::Ok;
}

bool IsPassedGCode(int code) {
    for (const int passed : kPassedGCodes) {
        if (passed == code) return true;
    }
    return false;
}

// The line without its comments in parentheses, without "=" and without blanks, its letters in upper case (address
// letters are read in either case, and blanks anywhere between the characters of a word, as an RS274 interpreter
// reads them: "G 1" is G1, "X6 0" is X60), in `out`; answers its length. A block delete mark ("/") at its start is
// dropped: with the switch off, as a program is read here, the block is run. `unclosed` tells a "(" whose ")" never
// comes.
std::size_t Clean(std::string_view line, std::array<char, kMaxCncLineLength>& out, bool& unclosed) {
    std::size_t n = 0;
    bool inComment = false;
    bool lineStart = true;
    for (const char c : line) {
        if (inComment) {
            inComment = c != ')';
        } else if (c == '(') {
            inComment = true;
        } else if (c == '/' && lineStart) {
            lineStart = false;
        } else if (c != '=' && c != '\r' && c != '\n' && !IsBlank(c)) {
            out[n++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            lineStart = false;
        }
    }
    unclosed = inComment;
    return n;
}

// Whether a line can begin with `c` (its first character after blanks): an address letter, a bracketed key or a
// comment sign. A line of numbers without a letter, or of other signs, says nothing the reader can take.
bool CanBeginLine(char c) { return (c >= 'A' && c <= 'Z') || c == '[' || kCommentSet[static_cast<unsigned char>(c)]; }

// The words of one line as the reader has them before the arithmetic.
struct LineWords {
    int motion = 0;
    bool incremental = false;
    bool hasX = false, hasY = false, hasI = false, hasJ = false, hasR = false;
    double x = 0.0, y = 0.0, i = 0.0, j = 0.0, r = 0.0;
    std::array<bool, 26> seen{};        // the letters given
    std::array<bool, kGroupCount> groups{};  // the G groups given
    // What makes a passed word meaningful to a controller: D needs G41 or G42, H G43, P G4, G64 or M62 to M68,
    // Q G64.
    bool compensation = false, lengthOffset = false, dwell = false, pathMode = false, output = false;
};

// Whether a word of `letter` is one the import passes over where it stands, now that the whole line is read.
bool PassedWordInPlace(char letter, const LineWords& words) {
    switch (letter) {
        case 'M': case 'S': case 'T': case 'F': case 'Z': case 'A': case 'B': case 'C': return true;
        case 'D': return words.compensation;
        case 'H': return words.lengthOffset;
        case 'P': return words.dwell || words.pathMode || words.output;
        case 'Q': return words.pathMode;
        default: return false;
    }
}

bool Refuse(CncLineResult& result, CncLineProblem problem, int code = 0) {
    result.problem = problem;
    result.code = code;
    return false;
}

bool OutOfRange(double value) { return !(std::fabs(value) <= kMaxCncCoordinate); }

// The centre of the arc from `start` to `end` of radius |r| turning the motion's way: the shorter arc for r > 0,
// the longer for r < 0. False when no such arc exists.
bool CentreFromRadius(const Point2d& start, const Point2d& end, double r, int motion, Point2d& centre,
                      CncLineProblem& problem) {
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double chord = std::hypot(dx, dy);
    const double radius = std::fabs(r);
    if (chord <= 1e-9 || radius <= 0.0) {
        problem = CncLineProblem::ArcWithoutCentre;
        return false;
    }
    const double half = chord / 2.0;
    // A radius that misses half the chord by the rounding of the program's numbers is a half circle.
    const double slack = 1e-6 + 1e-9 * radius;
    if (radius < half - slack) {
        problem = CncLineProblem::ArcRadiusTooSmall;
        return false;
    }
    const double height = radius > half ? std::sqrt(radius * radius - half * half) : 0.0;
    // The centre of a shorter counter-clockwise arc lies left of the chord; clockwise, or the longer arc, right.
    const bool left = (motion == kCncCounterClockwise) == (r > 0.0);
    const double side = left ? 1.0 : -1.0;
    centre = Point2d(start.x + dx / 2.0 - side * height * dy / chord, start.y + dy / 2.0 + side * height * dx / chord);
    return true;
}

}  // namespace

bool ParseCncLine(std::string_view line, int& motion, const Point2d& current, Point2d& end, Point2d& centre,
                  double scale, bool& incremental, int mode, CncLineResult& result) {
    result = CncLineResult();
    end = current;
    if (!(scale > 0.0) || !std::isfinite(scale)) return false;
    if (line.size() > kMaxCncLineLength) return Refuse(result, CncLineProblem::LineTooLong);

    std::array<char, kMaxCncLineLength> text{};
    bool unclosed = false;
    const std::size_t n = Clean(line, text, unclosed);
    if (unclosed) return Refuse(result, CncLineProblem::UnclosedComment);
    if (n == 0) return false;
    const std::string_view clean(text.data(), n);
    std::size_t first = 0;
    while (first < n && IsBlank(clean[first])) ++first;
    if (first == n) return false;
    if (!CanBeginLine(clean[first])) return Refuse(result, CncLineProblem::NotReadable);

    LineWords words;
    words.motion = motion;
    words.incremental = incremental;
    std::size_t at = first;
    if (clean[first] == '[') {
        // A bracketed key sets the motion or marks a header, which reads no further; an unknown one is passed
        // over up to its "]".
        const BracketKey* found = nullptr;
        for (const BracketKey& key : kBracketKeys) {
            if (clean.substr(first, key.key.size()) == key.key) {
                found = &key;
                break;
            }
        }
        if (found != nullptr && found->motion < 0) {
            motion = words.motion;
            incremental = words.incremental;
            return false;
        }
        if (found != nullptr) words.motion = found->motion;
        const std::size_t close = clean.find(']', first);
        at = found != nullptr ? first + found->key.size() : (close == std::string_view::npos ? n : close + 1);
        while (at < n && IsBlank(clean[at])) ++at;
    }
    // Every letter begins a word; its number runs to the next letter, blank or comment. The letters whose place
    // depends on other words of the line (D, H, P, Q) are checked once the line is read.
    result.percent = clean[first] == '%';
    const std::size_t firstWord = at;
    std::array<bool, 26> contextual{};
    while (at < n) {
        const std::size_t wordAt = at;
        const char letter = clean[at];
        if (kCommentSet[static_cast<unsigned char>(letter)]) break;
        if (!IsLetter(letter)) return Refuse(result, CncLineProblem::NotANumber);
        const std::size_t index = static_cast<std::size_t>(letter - 'A');
        ++at;
        result.words = true;
        if (letter == 'G') {
            int code = 0;
            // The arc distance modes: G90.1 gives I and J as the centre itself, G91.1 from the start point.
            for (const auto& [text, mode] : {std::pair<std::string_view, int>{"90.1", 901}, {"91.1", 911}}) {
                const std::size_t after = at + text.size();
                if (clean.substr(at, text.size()) == text && (after >= n || !IsDigit(clean[after]))) {
                    code = mode;
                    break;
                }
            }
            if (code != 0) {
                if (result.arcDistance != 0) {
                    result.letter = letter;
                    return Refuse(result, CncLineProblem::DoubledWord);
                }
                result.arcDistance = code;
                at += 4;
                continue;
            }
            if (ReadCode(clean, at, code) != NumberRead::Ok) return Refuse(result, CncLineProblem::NotANumber);
            int group = -1;
            if (code >= 0 && code <= 3) {
                group = kGroupMotion;
                words.motion = code;
            } else if (code == 90 || code == 91) {
                group = kGroupDistance;
                words.incremental = code == 91;
            } else if (code == 20 || code == 21) {
                group = kGroupUnit;
                result.unit = code;
            } else if (!IsPassedGCode(code)) {
                return Refuse(result, CncLineProblem::UnknownGCode, code);
            }
            if (group >= 0 && words.groups[static_cast<std::size_t>(group)]) {
                result.letter = letter;
                return Refuse(result, CncLineProblem::DoubledWord);
            }
            if (group >= 0) words.groups[static_cast<std::size_t>(group)] = true;
            words.compensation = words.compensation || code == 41 || code == 42;
            words.lengthOffset = words.lengthOffset || code == 43;
            words.dwell = words.dwell || code == 4;
            words.pathMode = words.pathMode || code == 64;
            continue;
        }
        // Every other letter holds one number, and only once in a line (M codes belong to several groups).
        double value = 0.0;
        const NumberRead read = ReadNumber(clean, at, value);
        if (read == NumberRead::Missing) return Refuse(result, CncLineProblem::NotANumber);
        if (words.seen[index] && letter != 'M') {
            result.letter = letter;
            return Refuse(result, CncLineProblem::DoubledWord);
        }
        words.seen[index] = true;
        switch (letter) {
            case 'X':
            case 'Y':
            case 'I':
            case 'J':
            case 'R':
                value /= scale;
                if (read == NumberRead::TooLarge || OutOfRange(value)) {
                    return Refuse(result, CncLineProblem::OutOfRange);
                }
                switch (letter) {
                    case 'X': words.hasX = true, words.x = value; break;
                    case 'Y': words.hasY = true, words.y = value; break;
                    case 'I': words.hasI = true, words.i = value; break;
                    case 'J': words.hasJ = true, words.j = value; break;
                    default: words.hasR = true, words.r = value; break;
                }
                break;
            case 'N':
                // A block number comes first.
                if (wordAt != firstWord) {
                    result.letter = letter;
                    return Refuse(result, CncLineProblem::UnusedWord);
                }
                break;
            case 'O': {
                // A program number stands alone in its line ("O0001").
                if (wordAt != firstWord || (at < n && !kCommentSet[static_cast<unsigned char>(clean[at])])) {
                    result.letter = letter;
                    return Refuse(result, CncLineProblem::UnusedWord);
                }
                break;
            }
            case 'M':
                if (value == 2.0 || value == 30.0) result.programEnd = true;
                if (value >= 62.0 && value <= 68.0) words.output = true;
                break;
            default:
                contextual[index] = true;
                break;
        }
    }
    for (std::size_t index = 0; index < contextual.size(); ++index) {
        const char letter = static_cast<char>('A' + index);
        if (contextual[index] && !PassedWordInPlace(letter, words)) {
            result.letter = letter;
            return Refuse(result, CncLineProblem::UnusedWord);
        }
    }

    const bool arc = words.motion == kCncClockwise || words.motion == kCncCounterClockwise;
    // I, J and R belong to arcs, and an arc is given by its centre or by its radius, not both.
    if (((words.hasI || words.hasJ || words.hasR) && !arc) || (words.hasR && (words.hasI || words.hasJ))) {
        return Refuse(result, CncLineProblem::ArcWordOffArc);
    }
    const bool moved = words.hasX || words.hasY || words.hasI || words.hasJ || words.hasR;
    if (!moved) {
        motion = words.motion;
        incremental = words.incremental;
        return false;
    }
    Point2d target = current;
    if (words.hasX) target.x = words.incremental ? current.x + words.x : words.x;
    if (words.hasY) target.y = words.incremental ? current.y + words.y : words.y;
    if (OutOfRange(target.x) || OutOfRange(target.y)) return Refuse(result, CncLineProblem::OutOfRange);

    Point2d arcCentre = centre;
    if (words.hasI || words.hasJ) {
        // Mode 0 gives the centre itself, and an axis not given keeps the last centre's; the other modes give it
        // from the start point, and an axis not given is no offset. A G90.1 or G91.1 of the line sets it.
        if (result.arcDistance == 901) mode = 0;
        if (result.arcDistance == 911 && mode == 0) mode = 1;
        if (mode == 0) {
            if (words.hasI) arcCentre.x = words.i;
            if (words.hasJ) arcCentre.y = words.j;
        } else {
            const double sign = (mode == 1 || mode == 3) ? 1.0 : -1.0;
            arcCentre = Point2d(current.x + sign * words.i, current.y + sign * words.j);
        }
        if (OutOfRange(arcCentre.x) || OutOfRange(arcCentre.y)) return Refuse(result, CncLineProblem::OutOfRange);
    } else if (arc) {
        CncLineProblem problem = CncLineProblem::ArcWithoutCentre;
        if (!words.hasR || !CentreFromRadius(current, target, words.r, words.motion, arcCentre, problem)) {
            end = target;
            result.endKnown = true;
            result.absoluteX = words.hasX && !words.incremental;
            result.absoluteY = words.hasY && !words.incremental;
            motion = words.motion;
            incremental = words.incremental;
            return Refuse(result, problem);
        }
    }
    motion = words.motion;
    incremental = words.incremental;
    end = target;
    centre = arcCentre;
    result.absoluteX = words.hasX && !words.incremental;
    result.absoluteY = words.hasY && !words.incremental;
    return true;
}
