// Rotation and translation of points, contours and part poses.
#include "nesting/geometry/contour_transforms.h"

#include <cmath>

#include "cadlib/angles.h"
#include "nesting/geometry/contour_box.h"
#include "nesting/geometry/contour_kernel.h"

using host::ge::Point2d;

namespace {

// 270 degrees as the pose angles are written (270 * DEG), not 3 * pi / 2: callers pass that value.
const double kThreeQuarterTurn = 270.0 * cadlib::kRadiansPerDegree;

// An arc angle turned with its contour: brought back into [0, 2*pi) by one turn.
double turnArcAngle(double a, double angle) {
    // The single wrap assumes a already lies in [0, 2*pi) and |angle| < 2*pi; for example a = 5.5
    // and angle = pi/2 gives 7.0708, which drops to 0.7876.
    double t = a + angle;
    if (t >= cadlib::kTwoPi) {
        t -= cadlib::kTwoPi;
    } else if (t < 0.0) {
        t += cadlib::kTwoPi;
    }
    return t;
}

// Line angles are normalized with NormalizeAngle, while arc angles use the single-turn wrap of
// turnArcAngle.
double turnLineAngle(double a, double angle) {
    double t = a + angle;
    NormalizeAngle(t);
    return t;
}

// A circle moves only its Centre and its Start, and its End is left as it was; elements of any
// other code are not touched. Translating does not change direction, so no angle is updated here.
void moveElement(ContourElement& e, double dx, double dy) {
    switch (e.Type) {
    case kElementCircle:
        TranslatePoint(e.Centre, e.Centre, dx, dy);
        TranslatePoint(e.Start, e.Start, dx, dy);
        break;
    case kElementLine:
        TranslatePoint(e.Start, e.Start, dx, dy);
        TranslatePoint(e.End, e.End, dx, dy);
        break;
    case kElementArc:
        TranslatePoint(e.Centre, e.Centre, dx, dy);
        TranslatePoint(e.Start, e.Start, dx, dy);
        TranslatePoint(e.End, e.End, dx, dy);
        break;
    default: break;
    }
}

// Poses list `from` into `to` (made a copy first when its length differs) and grows `box` by the posed boxes.
void poseList(const std::vector<Contour>& from, std::vector<Contour>& to, const Point2d& offset, double angle,
              BoundingBox* box) {
    // When the lengths already match, the contours held in `to` are reused and overwritten in
    // place. Only callers that pass a box, which are the outers in ApplyPartPose and
    // ApplyOuterPose, grow it.
    if (to.size() != from.size()) to = from;
    for (std::size_t k = 0; k < from.size(); ++k) {
        TransformContour(from[k], to[k], offset, angle);
        if (box != nullptr) box->Include(to[k].Box);
    }
}

// This guards the indexing of type.Outers, Holes and Defects by set in the pose functions below.
bool validSet(int set) { return set >= 0 && set < kContourSetCount; }

// The turns that RotatePoint makes exactly, compared exactly, and any other.
enum class Turn { None, Quarter, Half, ThreeQuarters, Other };

// The comparisons are exact, so an angle that differs from a quarter turn by one rounding unit
// falls to Other and takes the polar form.
Turn turnOf(double angle) {
    if (angle == 0.0) return Turn::None;
    if (angle == cadlib::kHalfPi) return Turn::Quarter;
    if (angle == cadlib::kPi) return Turn::Half;
    if (angle == kThreeQuarterTurn) return Turn::ThreeQuarters;
    return Turn::Other;
}

// p turned about the origin by `angle` (of kind T) and moved by `offset`.
template <Turn T>
Point2d turnedPoint(const Point2d& p, const Point2d& offset, double angle) {
    if constexpr (T == Turn::None) {
        return Point2d{offset.x + p.x, offset.y + p.y};
    } else if constexpr (T == Turn::Quarter) {
        // A quarter turn maps (x, y) to (-y, x); for example (1, 0) with a zero offset becomes (0,
        // 1) with no rounding at all.
        return Point2d{offset.x - p.y, offset.y + p.x};
    } else if constexpr (T == Turn::Half) {
        return Point2d{offset.x - p.x, offset.y - p.y};
    } else if constexpr (T == Turn::ThreeQuarters) {
        return Point2d{offset.x + p.y, offset.y - p.x};
    } else {
        // The polar form rebuilds the point from its radius and direction angle. It carries cos
        // and sin rounding, so a turned point can drift off its exact position by a few units.
        const double r = std::sqrt(p.x * p.x + p.y * p.y);
        const double a = GetDirectionAngle(Point2d{0.0, 0.0}, p);
        return Point2d{offset.x + r * std::cos(a + angle), offset.y + r * std::sin(a + angle)};
    }
}

// The elements of src turned (a turn of kind T) and moved into dst, which has as many.
template <Turn T>
void transformElements(const Contour& src, Contour& dst, const Point2d& offset, double angle) {
    for (std::size_t k = 0; k < src.Elements.size(); ++k) {
        const ContourElement& s = src.Elements[k];
        ContourElement& d = dst.Elements[k];
        switch (s.Type) {
        case kElementCircle:
            d.Centre = turnedPoint<T>(s.Centre, offset, angle);
            // The circle's Start is rebuilt at the rightmost point of the circle. Radius is not
            // written here, so d uses the radius it already holds, which TransformContour copies
            // from src when the element counts differ.
            d.Start = Point2d{d.Centre.x + d.Radius, d.Centre.y};
            d.Type = kElementCircle;
            d.StartAngle = d.EndAngle = 0.0;
            break;
        case kElementLine:
            d.Start = turnedPoint<T>(s.Start, offset, angle);
            d.End = turnedPoint<T>(s.End, offset, angle);
            d.Type = kElementLine;
            // With no turn, the stored angles are copied unchanged rather than normalized.
            d.StartAngle = T == Turn::None ? s.StartAngle : turnLineAngle(s.StartAngle, angle);
            d.EndAngle = T == Turn::None ? s.EndAngle : turnLineAngle(s.EndAngle, angle);
            break;
        case kElementArc:
            d.Centre = turnedPoint<T>(s.Centre, offset, angle);
            d.Start = turnedPoint<T>(s.Start, offset, angle);
            d.End = turnedPoint<T>(s.End, offset, angle);
            d.Type = kElementArc;
            d.StartAngle = T == Turn::None ? s.StartAngle : turnArcAngle(s.StartAngle, angle);
            d.EndAngle = T == Turn::None ? s.EndAngle : turnArcAngle(s.EndAngle, angle);
            break;
        default: break;
        }
    }
}

}  // namespace

void RotatePoint(const Point2d& p, Point2d& out, const Point2d& offset, double angle) {
    switch (turnOf(angle)) {
    case Turn::None: out = turnedPoint<Turn::None>(p, offset, angle); break;
    case Turn::Quarter: out = turnedPoint<Turn::Quarter>(p, offset, angle); break;
    case Turn::Half: out = turnedPoint<Turn::Half>(p, offset, angle); break;
    case Turn::ThreeQuarters: out = turnedPoint<Turn::ThreeQuarters>(p, offset, angle); break;
    case Turn::Other: out = turnedPoint<Turn::Other>(p, offset, angle); break;
    }
}

void TranslatePoint(const Point2d& p, Point2d& out, double dx, double dy) { out = Point2d{p.x + dx, p.y + dy}; }

void TransformContour(const Contour& src, Contour& dst, const Point2d& offset, double angle) {
    // The whole source is copied only when the element counts differ. Otherwise each element has
    // just its geometry written, and dst's other fields stay as they were.
    if (dst.Elements.size() != src.Elements.size()) dst = src;
    dst.GeometryKind = src.GeometryKind;
    // The kind of turn is found once for the whole contour; each point then takes its exact or polar form.
    switch (turnOf(angle)) {
    case Turn::None: transformElements<Turn::None>(src, dst, offset, angle); break;
    case Turn::Quarter: transformElements<Turn::Quarter>(src, dst, offset, angle); break;
    case Turn::Half: transformElements<Turn::Half>(src, dst, offset, angle); break;
    case Turn::ThreeQuarters: transformElements<Turn::ThreeQuarters>(src, dst, offset, angle); break;
    case Turn::Other: transformElements<Turn::Other>(src, dst, offset, angle); break;
    }
    // Any turn recomputes the box from the posed elements. A pure move shifts src.Box instead, so
    // src.Box must already match src's elements.
    if (angle != 0.0) {
        ComputeContourBox(dst, dst.Box);
    } else {
        dst.Box = src.Box;
        dst.Box.Translate(offset.x, offset.y);
    }
}

// Nothing is done for a missing type or an out-of-range set, and 0 is returned in every case.
// TrialPose is created on first use, and the pose box grows from the outers only.
int ApplyPartPose(PartInstance& instance, int set, const Point2d& offset, double angle) {
    if (instance.Type == nullptr || !validSet(set)) return 0;
    const PartType& type = *instance.Type;
    if (!instance.TrialPose) instance.TrialPose.emplace();
    PartPose& pose = *instance.TrialPose;
    pose.Box = BoundingBox::Empty();
    poseList(type.Outers[set], pose.Outers, offset, angle, &pose.Box);
    poseList(type.Holes[set], pose.Holes, offset, angle, nullptr);
    poseList(type.Defects[set], pose.Defects, offset, angle, nullptr);
    pose.OuterCount = static_cast<std::int32_t>(pose.Outers.size());
    pose.HoleCount = static_cast<std::int32_t>(pose.Holes.size());
    pose.DefectCount = static_cast<std::int32_t>(pose.Defects.size());
    pose.X = offset.x;
    pose.Y = offset.y;
    // One turn is removed from the stored angle, so an angle of exactly 2*pi is kept as 0.
    pose.Angle = angle >= cadlib::kTwoPi ? angle - cadlib::kTwoPi : angle;
    return 0;
}

// Only the outers are posed here, and the set is recorded in ContourSet. Holes, defects and their
// counts keep whatever the pose held before, and the angle is stored as given.
int ApplyOuterPose(PartInstance& instance, int set, const Point2d& offset, double angle) {
    if (instance.Type == nullptr || !validSet(set)) return 0;
    const PartType& type = *instance.Type;
    if (!instance.TrialPose) instance.TrialPose.emplace();
    PartPose& pose = *instance.TrialPose;
    pose.Angle = angle;
    pose.ContourSet = static_cast<std::uint8_t>(set);
    pose.Box = BoundingBox::Empty();
    poseList(type.Outers[set], pose.Outers, offset, angle, &pose.Box);
    pose.OuterCount = static_cast<std::int32_t>(pose.Outers.size());
    pose.X = offset.x;
    pose.Y = offset.y;
    return 0;
}

// Only the outer contours, their boxes and the pose box move; holes and defects stay where they
// were. Without a TrialPose the call does nothing.
void TranslatePart(PartInstance& instance, double dx, double dy) {
    if (!instance.TrialPose) return;
    PartPose& pose = *instance.TrialPose;
    for (Contour& contour : pose.Outers) {
        for (ContourElement& e : contour.Elements) moveElement(e, dx, dy);
        contour.Box.Translate(dx, dy);
    }
    pose.Box.Translate(dx, dy);
    pose.X += dx;
    pose.Y += dy;
}
