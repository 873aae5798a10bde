// The check of a written NC program: the block reader, and the comparison of its moves with the path groups.
//
// Index of this file:
//   geometry     lengths and points of moves and path pieces
//   reader       ReadNcProgram
//   comparison   CheckNcProgramAgainstPath
#include "laser/nc/program_check.h"

#include "laser/nc/program_check_loops.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>

namespace {

using host::ge::Point3d;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// [SECTION] geometry

Point3d OnCircle(const Point3d& centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0};
}

double Distance(const Point3d& a, const Point3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(const Point3d& p, const Point3d& a, const Point3d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0.0) return Distance(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The angle of `angle` counted counter-clockwise from `from`, in [0, 2 pi).
double AngleFrom(double from, double angle) {
    double d = std::fmod(angle - from, kTwoPi);
    if (d < 0.0) d += kTwoPi;
    return d;
}

double PieceSweep(const NcPathPiece& piece) {
    const double sweep = AngleFrom(piece.startAngle, piece.endAngle);
    return sweep <= 0.0 ? kTwoPi : sweep;
}

double DistanceToPiece(const Point3d& p, const NcPathPiece& piece) {
    if (!piece.arc) return DistanceToSegment(p, piece.start, piece.end);
    const double angle = std::atan2(p.y - piece.centre.y, p.x - piece.centre.x);
    if (AngleFrom(piece.startAngle, angle) <= PieceSweep(piece)) {
        return std::fabs(Distance(p, piece.centre) - piece.radius);
    }
    return std::min(Distance(p, piece.start), Distance(p, piece.end));
}

// Whether DistanceToPiece(p, piece) <= tolerance. For a line the squared distance decides when it is clearly apart
// from the tolerance's square; only a tie within rounding takes the distance itself.
bool WithinPiece(const Point3d& p, const NcPathPiece& piece, double tolerance) {
    if (piece.arc) {
        // DistanceToPiece gives, by p's angle, the distance to the circle or to the nearer end: a point off the
        // circle and away from both ends is off the arc whatever its angle, which is then not found.
        if (!(std::fabs(Distance(p, piece.centre) - piece.radius) <= tolerance) &&
            !(std::min(Distance(p, piece.start), Distance(p, piece.end)) <= tolerance)) {
            return false;
        }
        return DistanceToPiece(p, piece) <= tolerance;
    }
    const Point3d& a = piece.start;
    const Point3d& b = piece.end;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double ex = p.x - a.x, ey = p.y - a.y;
    if (!(length2 <= 0.0)) {
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
        ex = p.x - (a.x + t * dx);
        ey = p.y - (a.y + t * dy);
    }
    const double distance2 = ex * ex + ey * ey;
    const double tolerance2 = tolerance * tolerance;
    if (distance2 > tolerance2 * (1.0 + 1e-9) && std::isfinite(distance2)) return false;
    if (distance2 < tolerance2 * (1.0 - 1e-9)) return true;
    return std::hypot(ex, ey) <= tolerance;
}

// Whether `p` lies within `tolerance` of one of `pieces`. The pieces are looked at outward from `hint`, both ways
// in turn, and `hint` is left on the piece found: the moves of a program follow their path, so the piece a point
// lies on is mostly beside the last one found, and a path of thousands of pieces is not looked at whole for each
// point. Every piece is looked at before the answer is no, so the answer does not hang on the hint.
bool NearAnyPiece(const Point3d& p, const std::vector<NcPathPiece>& pieces, double tolerance, std::size_t& hint) {
    const std::size_t n = pieces.size();
    if (n == 0) return false;
    const std::size_t from = hint < n ? hint : 0;
    for (std::size_t step = 0; step < n; ++step) {
        // from, from + 1, from - 1, from + 2, ... round the list.
        const std::size_t away = (step + 1) / 2;
        const std::size_t i = step % 2 == 1 ? (from + away) % n : (from + n - away % n) % n;
        if (WithinPiece(p, pieces[i], tolerance)) {
            hint = i;
            return true;
        }
    }
    return false;
}

}  // namespace

double NcProgramMove::radius() const { return arc() ? Distance(start, centre) : 0.0; }

double NcProgramMove::sweep() const {
    if (!arc()) return 0.0;
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    const double b = std::atan2(end.y - centre.y, end.x - centre.x);
    const double turn = motion == kNcCounterClockwise ? AngleFrom(a, b) : AngleFrom(b, a);
    return turn <= 1e-12 ? kTwoPi : turn;
}

double NcProgramMove::length() const { return arc() ? radius() * sweep() : Distance(start, end); }

Point3d NcProgramMove::pointAt(double t) const {
    if (!arc()) return {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 0.0};
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    const double s = motion == kNcCounterClockwise ? sweep() : -sweep();
    return OnCircle(centre, radius(), a + s * t);
}

void NcProgramMove::appendPoints(int n, std::vector<Point3d>& points) const { appendPoints(n, 1, n, 1, points); }

void NcProgramMove::appendPoints(int n, int first, int last, int step, std::vector<Point3d>& points) const {
    if (!arc()) {
        for (int k = first; k <= last; k += step) points.push_back(pointAt(static_cast<double>(k) / n));
        return;
    }
    if (first > last) return;
    // pointAt's own arithmetic, with what does not change along the arc taken out of the loop.
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    const double s = motion == kNcCounterClockwise ? sweep() : -sweep();
    const double r = radius();
    for (int k = first; k <= last; k += step) {
        points.push_back(OnCircle(centre, r, a + s * (static_cast<double>(k) / n)));
    }
}



double NcPathPiece::length() const { return arc ? radius * PieceSweep(*this) : Distance(start, end); }

Point3d NcPathPiece::pointAt(double t) const {
    if (!arc) return {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 0.0};
    return OnCircle(centre, radius, startAngle + PieceSweep(*this) * t);
}

// [SECTION] reader

namespace {

// The letters an RS274 controller takes as addresses.
bool IsAddress(char letter) { return std::string_view("ABCDFGHIJKLMNPQRSTUVWXYZ").find(letter) != std::string_view::npos; }

struct Word {
    char letter;
    double value;
};

// The reader's state between blocks.
struct Machine {
    Point3d at;
    int motion = -1;  // none yet
    bool absolute = true;
    bool absoluteCentres = false;
    double feed = 0.0;
    int compensation = kNcCompOff;
    bool compensationPending = false;  // turned on in a block without a move: the next move enters it
    bool zeroFeedTold = false;
};

class BlockReader {
public:
    BlockReader(NcProgramReading& reading, double scale) : reading_(reading), scale_(scale) {}

    void Read(std::string_view line, int number) {
        line_ = number;
        words_.clear();
        std::size_t i = 0;
        if (!line.empty() && line.front() == '/') ++i;  // block delete
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '(') {
                i = Comment(line, i);
            } else if (c == ')') {
                Fault(NcFaultKind::UnclosedComment, ")");
                ++i;
            } else if (c == ';') {
                break;  // the rest of the line is a comment
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                i = WordAt(line, i);
            } else {
                Fault(NcFaultKind::UnreadableCharacter, std::string(1, c));
                ++i;
            }
        }
        Apply();
    }

private:
    void Fault(NcFaultKind kind, std::string text = {}, double value = 0.0) {
        NcProgramFault f;
        f.kind = kind;
        f.line = line_;
        f.text = std::move(text);
        f.value = value;
        f.at = machine_.at;
        reading_.faults.push_back(std::move(f));
    }

    std::size_t Comment(std::string_view line, std::size_t open) {
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            if (line[i] == ')') return i + 1;
            if (line[i] == '(') {
                Fault(NcFaultKind::NestedComment);
                // Read on as the controller gave up: past the first ")" after it.
                const std::size_t close = line.find(')', i);
                return close == std::string_view::npos ? line.size() : close + 1;
            }
        }
        Fault(NcFaultKind::UnclosedComment, "(");
        return line.size();
    }

    std::size_t WordAt(std::string_view line, std::size_t i) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
        ++i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t begin = i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        int integerDigits = 0, digits = 0;
        bool point = false;
        // The number is read where it stands in the line; only one with blanks inside it is copied without them.
        std::size_t end = i;
        bool blankInside = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                ++digits;
                if (!point) ++integerDigits;
            } else if (c == '.' && !point) {
                point = true;
            } else if (c != ' ' && c != '\t') {
                break;
            } else {
                continue;  // a controller reads blanks inside a number
            }
            if (end != i) blankInside = true;
            end = i + 1;
        }
        std::string joined;
        if (blankInside) {
            for (std::size_t k = begin; k < end; ++k) {
                if (line[k] != ' ' && line[k] != '\t') joined += line[k];
            }
        }
        const std::string_view text = blankInside ? std::string_view(joined) : line.substr(begin, end - begin);
        if (!IsAddress(letter)) {
            Fault(NcFaultKind::UnreadableCharacter, std::string(1, letter));
            return i;
        }
        if (digits == 0) {
            Fault(NcFaultKind::EmptyAddress, std::string(1, letter));
            return i;
        }
        if (integerDigits > kMaxProgramIntegerDigits) {
            Fault(NcFaultKind::LongNumber, std::string(1, letter) + std::string(text));
        }
        double value = 0.0;
        const char* first = text.data();
        if (*first == '+') ++first;
        std::from_chars(first, text.data() + text.size(), value);
        if (letter != 'G' && letter != 'M' &&
            std::any_of(words_.begin(), words_.end(), [&](const Word& w) { return w.letter == letter; })) {
            Fault(NcFaultKind::DoubledAddress, std::string(1, letter));
        }
        words_.push_back({letter, value});
        return i;
    }

    void Apply() {
        Machine& m = machine_;
        std::optional<int> motion, compensation;
        std::optional<double> x, y, i, j, r;
        const int compensationBefore = m.compensation;
        for (const Word& w : words_) {
            switch (w.letter) {
                case 'G': {
                    const long g = std::lround(w.value * 10.0);
                    if (g == 0 || g == 10 || g == 20 || g == 30) {
                        if (motion) Fault(NcFaultKind::DoubledAddress, "G" + std::to_string(g / 10));
                        motion = static_cast<int>(g / 10);
                    } else if (g == 400 || g == 410 || g == 420) {
                        if (compensation) Fault(NcFaultKind::DoubledAddress, "G" + std::to_string(g / 10));
                        compensation = static_cast<int>(g / 10);
                    } else if (g == 900) {
                        m.absolute = true;
                    } else if (g == 910) {
                        m.absolute = false;
                    } else if (g == 901) {
                        m.absoluteCentres = true;
                    } else if (g == 911) {
                        m.absoluteCentres = false;
                    }
                    break;
                }
                case 'F':
                    if (!(w.value > 0.0)) {
                        Fault(NcFaultKind::ZeroFeed, "F", w.value);
                        m.zeroFeedTold = true;
                    }
                    m.feed = w.value;
                    if (w.value > 0.0) m.zeroFeedTold = false;
                    break;
                case 'X': x = w.value / scale_; break;
                case 'Y': y = w.value / scale_; break;
                case 'I': i = w.value / scale_; break;
                case 'J': j = w.value / scale_; break;
                case 'R': r = w.value / scale_; break;
                default: break;
            }
        }
        if (motion) m.motion = *motion;
        if (compensation) {
            m.compensation = *compensation;
            if (compensationBefore == kNcCompOff && *compensation != kNcCompOff) m.compensationPending = true;
            if (*compensation == kNcCompOff) m.compensationPending = false;
        }
        const bool arcWithoutEnd = (m.motion == kNcClockwise || m.motion == kNcCounterClockwise) && !x && !y &&
                                   (i || j) && !r;
        if ((!x && !y && !arcWithoutEnd) || m.motion < 0) return;
        NcProgramMove move;
        move.line = line_;
        move.motion = m.motion;
        move.start = m.at;
        move.end = m.at;
        if (x) move.end.x = m.absolute ? *x : m.at.x + *x;
        if (y) move.end.y = m.absolute ? *y : m.at.y + *y;
        move.compensation = m.compensation;
        move.compensationTurnsOn = m.compensationPending;
        m.compensationPending = false;
        if (move.arc()) {
            if (r) {
                move.centre = CentreOfRadius(move, *r);
            } else if (m.absoluteCentres) {
                move.centre = Point3d(i.value_or(m.at.x), j.value_or(m.at.y), 0.0);
            } else {
                move.centre = Point3d(m.at.x + i.value_or(0.0), m.at.y + j.value_or(0.0), 0.0);
            }
        }
        if (move.cuts() && !(m.feed > 0.0) && !m.zeroFeedTold) {
            Fault(NcFaultKind::ZeroFeed, "F", m.feed);
            m.zeroFeedTold = true;
        }
        m.at = move.end;
        reading_.moves.push_back(move);
    }

    // The centre of an arc given by its radius: on the left of the chord for a counter-clockwise arc of up to half
    // a turn (R above 0), on the right beyond half a turn (R below 0), and mirrored for a clockwise one.
    static Point3d CentreOfRadius(const NcProgramMove& move, double r) {
        const double dx = move.end.x - move.start.x, dy = move.end.y - move.start.y;
        const double chord = std::hypot(dx, dy);
        if (chord <= 0.0) return move.start;
        const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4.0));
        double side = move.motion == kNcCounterClockwise ? 1.0 : -1.0;
        if (r < 0.0) side = -side;
        const Point3d mid((move.start.x + move.end.x) / 2, (move.start.y + move.end.y) / 2, 0.0);
        return {mid.x - side * h * dy / chord, mid.y + side * h * dx / chord, 0.0};
    }

    NcProgramReading& reading_;
    double scale_;
    Machine machine_;
    int line_ = 0;
    std::vector<Word> words_;
};

}  // namespace

NcProgramReading ReadNcProgram(std::string_view program, double programUnitsPerDrawingUnit) {
    NcProgramReading reading;
    const double scale = programUnitsPerDrawingUnit > 0.0 ? programUnitsPerDrawingUnit : 1.0;
    BlockReader reader(reading, scale);
    // A block holds one move at most: room for them all at once, not grown move by move.
    reading.moves.reserve(static_cast<std::size_t>(std::count(program.begin(), program.end(), '\n')) + 1);
    int number = 0;
    std::size_t begin = 0;
    while (begin < program.size()) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string_view::npos) end = program.size();
        std::string_view line = program.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        const std::size_t first = line.find_first_not_of(" \t");
        const bool tapeMark = first != std::string_view::npos && line.substr(first) == "%";
        if (!tapeMark) reader.Read(line, number);
        begin = end + 1;
    }
    return reading;
}

// [SECTION] comparison

namespace {

enum class Part { None, LeadIn, Contour, LeadOut };

// Points of a move at which it is compared with the path: both ends and three between.
constexpr double kSamples[] = {0.0, 0.25, 0.5, 0.75, 1.0};

// Where the search for a move's pieces begins in each part of one group (see NearAnyPiece).
struct GroupHints {
    std::size_t leadIn = 0, contour = 0, leadOut = 0;
};

// The points of a move at kSamples.
using MoveSamples = std::array<Point3d, std::size(kSamples)>;

MoveSamples SamplesOf(const NcProgramMove& move) {
    MoveSamples samples;
    if (!move.arc()) {
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = move.pointAt(kSamples[i]);
        return samples;
    }
    // pointAt's own arithmetic, with the arc's angle, sweep and radius found once for the five points.
    const double a = std::atan2(move.start.y - move.centre.y, move.start.x - move.centre.x);
    const double s = move.motion == kNcCounterClockwise ? move.sweep() : -move.sweep();
    const double r = move.radius();
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = OnCircle(move.centre, r, a + s * kSamples[i]);
    return samples;
}

bool MoveLiesOn(const MoveSamples& samples, const std::vector<NcPathPiece>& pieces, double tolerance,
                std::size_t& hint) {
    if (pieces.empty()) return false;
    for (const Point3d& p : samples) {
        if (!NearAnyPiece(p, pieces, tolerance, hint)) return false;
    }
    return true;
}

// Where a move lies in a group, taken in the order a group is cut: a lead-in until the contour begins, the contour
// until its length is cut, then the lead-out. A lead-in or lead-out may run along the contour's own line (back along
// its last piece), and a lead-out back along the lead-in.
Part PartOf(const MoveSamples& move, const NcExpectedGroup& group, double tolerance, bool contourBegun,
            bool contourDone, GroupHints& hints) {
    // Each part is looked at only when the answer still hangs on it.
    const bool onLeadIn = MoveLiesOn(move, group.leadIn, tolerance, hints.leadIn);
    if (!contourBegun && onLeadIn) return Part::LeadIn;
    const bool onContour = MoveLiesOn(move, group.contour, tolerance, hints.contour);
    if (onContour && !contourDone) return Part::Contour;
    const bool onLeadOut = MoveLiesOn(move, group.leadOut, tolerance, hints.leadOut);
    if (onContour && !onLeadOut) return Part::Contour;
    if (onLeadOut) return Part::LeadOut;
    if (onLeadIn) return Part::LeadIn;
    // A move along a lead and on into the contour (a lead-in in line with the contour's first piece): each of its
    // points on one of the three parts.
    for (const Point3d& p : move) {
        if (!NearAnyPiece(p, group.leadIn, tolerance, hints.leadIn) &&
            !NearAnyPiece(p, group.contour, tolerance, hints.contour) &&
            !NearAnyPiece(p, group.leadOut, tolerance, hints.leadOut)) {
            return Part::None;
        }
    }
    return Part::Contour;
}

double Length(const std::vector<NcPathPiece>& pieces) {
    double sum = 0.0;
    for (const NcPathPiece& p : pieces) sum += p.length();
    return sum;
}

// The unit direction of a move at fraction t (0 or 1): along a line, along the tangent of an arc.
Point3d DirectionAt(const NcProgramMove& m, double t) {
    double dx = 0.0, dy = 0.0;
    if (m.arc()) {
        const Point3d p = m.pointAt(t);
        const double rx = p.x - m.centre.x, ry = p.y - m.centre.y;
        dx = m.motion == kNcCounterClockwise ? -ry : ry;
        dy = m.motion == kNcCounterClockwise ? rx : -rx;
    } else {
        dx = m.end.x - m.start.x;
        dy = m.end.y - m.start.y;
    }
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? Point3d(dx / length, dy / length, 0.0) : Point3d();
}

// The side the tool stands on, as a unit normal of the direction `d`: left for G41, right for G42.
Point3d ToolSide(const Point3d& d, int compensation) {
    return compensation == kNcCompLeft ? Point3d(-d.y, d.x, 0.0) : Point3d(d.y, -d.x, 0.0);
}

// Where the tool stands at a concave corner: where the lines a tool radius off the path before and after it meet
// (the tangents stand in for arcs). Nothing for lines that are parallel.
std::optional<Point3d> ConcaveCorner(const Point3d& corner, const Point3d& d1, const Point3d& d2, int compensation,
                                     double r) {
    const Point3d n1 = ToolSide(d1, compensation), n2 = ToolSide(d2, compensation);
    const Point3d a(corner.x + r * n1.x, corner.y + r * n1.y, 0.0);
    const Point3d b(corner.x + r * n2.x, corner.y + r * n2.y, 0.0);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(cross) < 1e-12) return std::nullopt;
    const double t = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / cross;
    return Point3d(a.x + t * d1.x, a.y + t * d1.y, 0.0);
}

// The smallest turn, in radians, a controller takes for a concave corner (RS274 interpreters use 0.05).
constexpr double kConcaveCornerTolerance = 0.05;

// The radius of the arc the tool centre follows along an arc move: a tool radius less on the arc's inside.
double OffsetRadius(const NcProgramMove& arc, double r) {
    const bool inside = (arc.compensation == kNcCompLeft) == (arc.motion == kNcCounterClockwise);
    return inside ? arc.radius() - r : arc.radius() + r;
}

// Whether the offsets of two moves meeting at a concave corner meet: a line's offset is the line a tool radius to
// its side, an arc's the arc about its centre a tool radius nearer or farther. `d1` is the first move's direction at
// its end, `d2` the second's at its start.
bool OffsetsMeet(const NcProgramMove& a, const Point3d& d1, const NcProgramMove& b, const Point3d& d2, double r) {
    // Centres and ends are printed to a few decimals: offsets that touch may miss by a printed step's share.
    constexpr double kSlack = 1e-5;
    if (a.arc() && b.arc()) {
        const double ra = OffsetRadius(a, r), rb = OffsetRadius(b, r);
        if (!(ra > 0.0) || !(rb > 0.0)) return true;  // told as an arc below the kerf
        const double d = Distance(a.centre, b.centre);
        return d <= ra + rb + kSlack && d >= std::fabs(ra - rb) - kSlack;
    }
    const NcProgramMove& arc = a.arc() ? a : b;
    const Point3d& d = a.arc() ? d2 : d1;
    const Point3d n = ToolSide(d, arc.compensation);
    const Point3d corner = a.end;
    const Point3d q(corner.x + r * n.x, corner.y + r * n.y, 0.0);
    const double rc = OffsetRadius(arc, r);
    if (!(rc > 0.0)) return true;
    const double distance = std::fabs((arc.centre.x - q.x) * d.y - (arc.centre.y - q.y) * d.x);
    return distance <= rc + kSlack;
}

// The offset of a move at the corner it makes with the next: a line a tool radius to its side through the corner's
// offset point, or the circle about an arc's centre a tool radius nearer or farther.
struct Offset {
    bool circle = false;
    Point3d point, direction;  // a line
    Point3d centre;            // a circle
    double radius = 0.0;
};

Offset OffsetAt(const NcProgramMove& m, const Point3d& corner, const Point3d& d, double r) {
    Offset o;
    if (m.arc()) {
        o.circle = true;
        o.centre = m.centre;
        o.radius = OffsetRadius(m, r);
        return o;
    }
    const Point3d n = ToolSide(d, m.compensation);
    o.point = Point3d(corner.x + r * n.x, corner.y + r * n.y, 0.0);
    o.direction = d;
    return o;
}

// Where the offsets of two moves meeting at a concave corner (one of them an arc) cross: of the two crossings the
// one nearest `near` (where the tangents' offsets meet). Nothing when they do not cross.
std::optional<Point3d> OffsetCorner(const NcProgramMove& a, const Point3d& d1, const NcProgramMove& b,
                                    const Point3d& d2, double r, const Point3d& near) {
    const Offset oa = OffsetAt(a, a.end, d1, r), ob = OffsetAt(b, a.end, d2, r);
    std::vector<Point3d> crossings;
    if (oa.circle && ob.circle) {
        const double dx = ob.centre.x - oa.centre.x, dy = ob.centre.y - oa.centre.y;
        const double d = std::hypot(dx, dy);
        if (!(d > 0.0)) return std::nullopt;
        const double along = (d * d + oa.radius * oa.radius - ob.radius * ob.radius) / (2.0 * d);
        const double h = std::sqrt(std::max(0.0, oa.radius * oa.radius - along * along));
        const Point3d m(oa.centre.x + along * dx / d, oa.centre.y + along * dy / d, 0.0);
        crossings = {Point3d(m.x - h * dy / d, m.y + h * dx / d, 0.0), Point3d(m.x + h * dy / d, m.y - h * dx / d, 0.0)};
    } else {
        const Offset& line = oa.circle ? ob : oa;
        const Offset& circle = oa.circle ? oa : ob;
        // The foot of the centre on the line, and half the chord about it.
        const double t = (circle.centre.x - line.point.x) * line.direction.x +
                         (circle.centre.y - line.point.y) * line.direction.y;
        const Point3d foot(line.point.x + t * line.direction.x, line.point.y + t * line.direction.y, 0.0);
        const double off = Distance(foot, circle.centre);
        const double h = std::sqrt(std::max(0.0, circle.radius * circle.radius - off * off));
        crossings = {Point3d(foot.x - h * line.direction.x, foot.y - h * line.direction.y, 0.0),
                     Point3d(foot.x + h * line.direction.x, foot.y + h * line.direction.y, 0.0)};
    }
    return Distance(crossings[0], near) <= Distance(crossings[1], near) ? crossings[0] : crossings[1];
}

// How far an arc move turns, in its own direction, about its centre from `from` to `to`: above 0, a whole turn
// when they are one point.
double TurnTo(const NcProgramMove& arc, const Point3d& from, const Point3d& to) {
    const double a = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
    const double b = std::atan2(to.y - arc.centre.y, to.x - arc.centre.x);
    const double turn = arc.motion == kNcCounterClockwise ? AngleFrom(a, b) : AngleFrom(b, a);
    return turn <= 0.0 ? kTwoPi : turn;
}

// How much farther than its own sweep a controller lets an arc turn to a concave corner (radians): RS274
// interpreters allow a thousandth.
constexpr double kArcSweepSlack = 1e-3;

// The compensated path as the controller builds it between straight moves: at a concave corner (the path turns
// toward the tool's side) the tool stops where the two offset lines meet, so the move before the corner ends
// short; when that end lies behind the move's own offset start, the tool would have to run backwards through the
// part, and the controller refuses the program. `moveLength` holds each move's length.
void CheckConcaveCorners(const NcProgramReading& reading, const std::vector<double>& moveLength,
                         const std::vector<int>& groupOfMove, double r,
                         std::vector<NcProgramFault>& faults) {
    const std::vector<NcProgramMove>& moves = reading.moves;
    std::optional<Point3d> offsetStart;  // where the tool starts the move, when a concave corner set it
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const NcProgramMove& m = moves[k];
        if (!m.cuts() || m.compensation == kNcCompOff || moveLength[k] <= 0.0) {
            offsetStart.reset();
            continue;
        }
        const Point3d d1 = DirectionAt(m, 0.0), e1 = DirectionAt(m, 1.0);
        const bool cornerSetStart = offsetStart.has_value();
        Point3d start = offsetStart.value_or(
            m.compensationTurnsOn ? m.start
                                  : Point3d(m.start.x + r * ToolSide(d1, m.compensation).x,
                                            m.start.y + r * ToolSide(d1, m.compensation).y, 0.0));
        offsetStart.reset();
        // The next move that goes on from this one's end with the same compensation.
        std::size_t n = k + 1;
        while (n < moves.size() && moves[n].cuts() && moveLength[n] <= 0.0) ++n;
        if (n >= moves.size() || !moves[n].cuts() || moves[n].compensation != m.compensation ||
            moves[n].compensationTurnsOn) {
            // The last compensated move ends a tool radius beside its own end, where compensation goes off: from a
            // start that a concave corner set beyond that point, the tool would run back through the part.
            const bool compensationEnds = n >= moves.size() || moves[n].compensation == kNcCompOff;
            if (cornerSetStart && compensationEnds && !m.compensationTurnsOn) {
                const Point3d side = ToolSide(e1, m.compensation);
                const Point3d own(m.end.x + r * side.x, m.end.y + r * side.y, 0.0);
                const bool backwards = m.arc() ? TurnTo(m, start, own) > m.sweep() + kArcSweepSlack
                                               : (own.x - start.x) * d1.x + (own.y - start.y) * d1.y < -1e-7;
                if (backwards) {
                    NcProgramFault f;
                    f.kind = NcFaultKind::Gouge;
                    f.line = n < moves.size() ? moves[n].line : m.line;
                    f.group = groupOfMove[k];
                    f.at = m.end;
                    f.value = moveLength[k];
                    faults.push_back(std::move(f));
                }
            }
            continue;
        }
        const Point3d d2 = DirectionAt(moves[n], 0.0);
        const double cross = e1.x * d2.y - e1.y * d2.x;
        const double dot = e1.x * d2.x + e1.y * d2.y;
        // A corner is concave when the path turns toward the tool by more than the controller's tolerance; a
        // smaller turn (arcs of a converted spline meet nearly tangent) it takes as no corner.
        const double turn = std::atan2(cross, dot);
        const bool towardTool = m.compensation == kNcCompLeft ? turn > kConcaveCornerTolerance
                                                              : turn < -kConcaveCornerTolerance;
        const auto gouge = [&] {
            NcProgramFault f;
            f.kind = NcFaultKind::Gouge;
            f.line = moves[n].line;
            f.group = groupOfMove[k] != 0 ? groupOfMove[k] : groupOfMove[n];
            f.at = m.end;
            f.value = moveLength[k];
            faults.push_back(std::move(f));
        };
        if (!towardTool) {
            // Round a convex corner (or none) the tool goes on from the move's own offset end: from a start that a
            // concave corner set beyond that end (a step shorter than the tool's radius between a concave and a
            // convex corner), it would run back through the part.
            if (cornerSetStart && !m.compensationTurnsOn) {
                const Point3d side = ToolSide(e1, m.compensation);
                const Point3d own(m.end.x + r * side.x, m.end.y + r * side.y, 0.0);
                const bool backwards = m.arc() ? TurnTo(m, start, own) > m.sweep() + kArcSweepSlack
                                               : (own.x - start.x) * d1.x + (own.y - start.y) * d1.y < -1e-7;
                if (backwards) gouge();
            }
            continue;
        }
        const std::optional<Point3d> end = ConcaveCorner(m.end, e1, d2, m.compensation, r);
        // A path that turns straight back on itself: the controller goes round its end as round a convex corner.
        if (!end) continue;
        if (m.arc() || moves[n].arc()) {
            // Into or out of an arc the tool stops where the offset line meets the offset arc; when they do not
            // meet (a lead-in running into a small hole), there is no such point.
            if (!OffsetsMeet(m, e1, moves[n], d2, r)) {
                gouge();
                offsetStart = *end;
                continue;
            }
            const Point3d at = OffsetCorner(m, e1, moves[n], d2, r, *end).value_or(*end);
            // The move before the corner ends there: a line must still run forwards to it, an arc must reach it
            // before it turns through more than its own sweep (else the tool runs back along its offset arc).
            if (!m.compensationTurnsOn) {
                if (m.arc()) {
                    if (TurnTo(m, start, at) > m.sweep() + kArcSweepSlack) gouge();
                } else if ((at.x - start.x) * d1.x + (at.y - start.y) * d1.y < -1e-7) {
                    gouge();
                }
            }
            offsetStart = at;
            continue;
        }
        // The controller takes the move that turns compensation on from where the tool stands: it ends where the
        // corner sets it, whatever lies behind.
        if (!m.arc() && !m.compensationTurnsOn) {
            const double along = (end->x - start.x) * d1.x + (end->y - start.y) * d1.y;
            if (along < -1e-7) gouge();
        }
        offsetStart = *end;
    }
}

// A move as a piece of path, an arc counter-clockwise from its start angle.
NcPathPiece PieceOfMove(const NcProgramMove& m) {
    NcPathPiece piece;
    piece.start = m.start;
    piece.end = m.end;
    if (!m.arc()) return piece;
    piece.arc = true;
    piece.centre = m.centre;
    piece.radius = m.radius();
    const double a = std::atan2(m.start.y - m.centre.y, m.start.x - m.centre.x);
    const double b = std::atan2(m.end.y - m.centre.y, m.end.x - m.centre.x);
    piece.startAngle = m.motion == kNcCounterClockwise ? a : b;
    piece.endAngle = m.motion == kNcCounterClockwise ? b : a;
    // A whole turn as sweep() finds it from the same two angles.
    const double turn = m.motion == kNcCounterClockwise ? AngleFrom(a, b) : AngleFrom(b, a);
    if (turn <= 1e-12 || turn >= kTwoPi) piece.endAngle = piece.startAngle;
    piece.start = m.motion == kNcCounterClockwise ? m.start : m.end;
    piece.end = m.motion == kNcCounterClockwise ? m.end : m.start;
    return piece;
}

Point3d FirstPoint(const NcExpectedGroup& group) {
    if (!group.contour.empty()) return group.contour.front().start;
    if (!group.leadIn.empty()) return group.leadIn.front().start;
    return {};
}

}  // namespace

void CheckNcProgramAgainstPath(NcProgramReading& reading, const std::vector<NcExpectedGroup>& groups, double kerf,
                               double tolerance) {
    std::vector<NcProgramFault>& faults = reading.faults;
    const double kerfRadius = kerf / 2.0;
    const auto fault = [&](NcFaultKind kind, int line, int group, const Point3d& at, double value = 0.0,
                           double limit = 0.0) {
        NcProgramFault f;
        f.kind = kind;
        f.line = line;
        f.group = group;
        f.at = at;
        f.value = value;
        f.limit = limit;
        faults.push_back(std::move(f));
    };

    // Each cutting move belongs to the path group being cut when it lies on it, else to the next group in cut order
    // that it lies on, else to an earlier one (cut again); a move on none is a cut off the path.
    struct Cut {
        std::size_t move;
        Part part;
    };
    std::vector<std::vector<Cut>> cuts(groups.size());
    std::vector<bool> contourCut(groups.size(), false);
    std::vector<double> contourLength(groups.size(), 0.0);
    std::vector<double> pathLength(groups.size(), 0.0);
    for (std::size_t g = 0; g < groups.size(); ++g) pathLength[g] = Length(groups[g].contour);
    std::vector<GroupHints> hints(groups.size());
    // The group being cut changes only where a cut begins after a rapid (or the first cut): within one run of cuts a
    // move that lies on another group (contours that share an edge) is that group's, but the run stays with its own.
    std::size_t current = 0;
    bool runStart = true;
    std::size_t offPath = 0;
    constexpr std::size_t kMaxWholeSearches = 200;
    constexpr std::size_t kLookAhead = 8;
    // Each move's length, found once: an arc's takes its angles.
    std::vector<double> moveLength(reading.moves.size());
    for (std::size_t k = 0; k < reading.moves.size(); ++k) moveLength[k] = reading.moves[k].length();
    for (std::size_t k = 0; k < reading.moves.size(); ++k) {
        const NcProgramMove& move = reading.moves[k];
        if (!move.cuts()) {
            if (moveLength[k] > 0.0) runStart = true;
            continue;
        }
        // Short moves count too: a contour of many tiny pieces is cut by tiny moves.
        if (!(moveLength[k] > 0.0)) continue;
        const std::size_t runGroup = current;
        std::optional<std::size_t> owner;
        Part part = Part::None;
        const MoveSamples samples = SamplesOf(move);
        const auto tryGroup = [&](std::size_t g) {
            const bool done = contourLength[g] >= pathLength[g] - tolerance;
            part = PartOf(samples, groups[g], tolerance, contourCut[g], done, hints[g]);
            if (part != Part::None) owner = g;
            return owner.has_value();
        };
        if (current < groups.size() && tryGroup(current)) {
        } else {
            // Past a bound of cuts off the path (a program of another drawing or unit) only the next groups are
            // searched: every search of the whole path for each move would make the check quadratic.
            const std::size_t last = offPath < kMaxWholeSearches ? groups.size()
                                                                 : std::min(groups.size(), current + kLookAhead);
            for (std::size_t g = current + 1; g < last && !owner; ++g) tryGroup(g);
            if (owner) current = *owner;
            for (std::size_t g = 0; g < std::min(current, last) && offPath < kMaxWholeSearches && !owner; ++g)
                tryGroup(g);
        }
        if (!runStart) current = runGroup;
        runStart = false;
        if (!owner) {
            ++offPath;
            fault(NcFaultKind::CutOffPath, move.line, 0, move.end);
            continue;
        }
        cuts[*owner].push_back({k, part});
        if (part == Part::Contour) {
            contourCut[*owner] = true;
            contourLength[*owner] += moveLength[k];
        }
    }

    std::vector<std::vector<std::size_t>> contourMoveIndices(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const Cut& c : cuts[g]) {
            if (c.part == Part::Contour) contourMoveIndices[g].push_back(c.move);
        }
    }
    CheckCutLoops(reading, groups, contourMoveIndices, tolerance, faults);
    // Room for one group's moves at a time, made once for all groups.
    std::vector<const NcProgramMove*> contourMoves;
    std::vector<NcPathPiece> movePieces;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const NcExpectedGroup& group = groups[g];
        const double expected = pathLength[g];
        if (expected <= tolerance) continue;
        contourMoves.clear();
        movePieces.clear();
        double cutLength = 0.0;
        int firstLine = 0;
        for (const Cut& c : cuts[g]) {
            const NcProgramMove& move = reading.moves[c.move];
            if (firstLine == 0) firstLine = move.line;
            movePieces.push_back(PieceOfMove(move));
            if (c.part != Part::Contour) continue;
            contourMoves.push_back(&move);
            cutLength += moveLength[c.move];
        }
        if (contourMoves.empty()) {
            fault(NcFaultKind::NotCut, firstLine, group.number, FirstPoint(group));
            continue;
        }
        // Every piece of the contour reached: points along each piece lie on a move of the group (a lead that runs
        // along the contour's first or last piece cuts it as well). The first point missed is told.
        std::size_t hint = 0;
        bool whole = true;
        for (const NcPathPiece& piece : group.contour) {
            for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                const Point3d p = piece.pointAt(t);
                if (!NearAnyPiece(p, movePieces, tolerance, hint)) {
                    fault(NcFaultKind::NotCutWhole, contourMoves.front()->line, group.number, p);
                    whole = false;
                    break;
                }
            }
            if (!whole) break;
        }
        // A contour cut twice over is cut twice as long; a printed path differs from the drawn one only by steps.
        const double allowed = expected * 1.01 + 10.0 * tolerance;
        if (cutLength > allowed) {
            fault(NcFaultKind::CutTwice, contourMoves.back()->line, group.number, FirstPoint(group), cutLength,
                  expected);
        }
        if (group.compensated) {
            for (const NcProgramMove* m : contourMoves) {
                if (m->compensation == kNcCompOff) {
                    fault(NcFaultKind::Uncompensated, m->line, group.number, FirstPoint(group));
                    break;
                }
            }
        }
    }

    // Compensation as the controller takes it: entered along a straight move longer than the tool radius, never in
    // a lead-out, and no arc cut on its inside that the tool cannot fit.
    std::vector<int> groupOfMove(reading.moves.size(), 0);
    std::vector<Part> partOfMove(reading.moves.size(), Part::None);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const Cut& c : cuts[g]) {
            groupOfMove[c.move] = groups[g].number;
            partOfMove[c.move] = c.part;
        }
    }
    for (std::size_t k = 0; k < reading.moves.size(); ++k) {
        const NcProgramMove& m = reading.moves[k];
        int group = groupOfMove[k];
        // A move that belongs to no group (a rapid) is told with the group cut next.
        for (std::size_t n = k + 1; group == 0 && n < reading.moves.size(); ++n) group = groupOfMove[n];
        if (m.compensationTurnsOn) {
            if (m.arc()) {
                fault(NcFaultKind::CompensationOnArc, m.line, group, m.start);
            } else if (!(moveLength[k] > kerfRadius)) {
                fault(NcFaultKind::ShortEntryMove, m.line, group, m.start, moveLength[k], kerfRadius);
            }
            if (partOfMove[k] == Part::LeadOut) fault(NcFaultKind::CompensationInLeadOut, m.line, group, m.start);
        }
        if (m.arc() && m.compensation != kNcCompOff && kerfRadius > 0.0) {
            const bool inside = (m.compensation == kNcCompLeft) == (m.motion == kNcCounterClockwise);
            if (inside && !(m.radius() > kerfRadius)) {
                fault(NcFaultKind::ArcBelowKerf, m.line, group, m.start, m.radius(), kerfRadius);
            }
        }
    }
    if (kerfRadius > 0.0) CheckConcaveCorners(reading, moveLength, groupOfMove, kerfRadius, faults);
    // A fault of a block that moves is told with the contour the move cuts, or for a rapid the one cut next: a
    // coordinate of 301 digits is found by its contour, not only by its line.
    // The moves come in the order of their lines, one a block at most: a fault's move is found by halving.
    for (NcProgramFault& f : faults) {
        if (f.group != 0 || f.line == 0) continue;
        const auto found = std::lower_bound(reading.moves.begin(), reading.moves.end(), f.line,
                                            [](const NcProgramMove& m, int line) { return m.line < line; });
        if (found == reading.moves.end() || found->line != f.line) continue;
        const auto k = static_cast<std::size_t>(found - reading.moves.begin());
        f.group = groupOfMove[k];
        for (std::size_t n = k + 1; f.group == 0 && !reading.moves[k].cuts() && n < reading.moves.size(); ++n) {
            f.group = groupOfMove[n];
        }
    }
    std::stable_sort(faults.begin(), faults.end(),
                     [](const NcProgramFault& a, const NcProgramFault& b) { return a.line < b.line; });
}
