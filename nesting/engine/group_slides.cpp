// Sliding a group until contact, and pushing a placed part before the group.
#include "nesting/engine/group_slides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "nesting/engine/placement_access.h"
#include "nesting/engine/placement_collision.h"
#include "nesting/engine/pose_signature.h"
#include "nesting/geometry/contour_transforms.h"

namespace {

// A slide ends its limited travel when the distance left is below this share of the limit (the shortened last
// step lands on the limit up to rounding).
constexpr double kLimitReached = 1e-12;

// The box-free travel is measured this many steps ahead: far enough that a long slide measures again seldom,
// near enough that the placed parts asked for stay few.
constexpr double kMeasuredSteps = 64.0;

// Tests a push series keeps (a push tests a few poses beyond its box-free travel).
constexpr std::size_t kSeriesTests = 64;

// Poses part i at (x, y, angle) in contour set 0 and makes that its committed pose.
void PoseAndCommit(CNestingEngine& engine, int i, double x, double y, double angle) {
    PartInstance& part = engine.PartInstances[static_cast<std::size_t>(i)];
    ApplyPartPose(part, 0, {x, y}, angle);
    engine.CommitPartPose(i);
}

// The poses of a slide along an axis that need no collision test: those whose travel from where it was last
// measured stays below the box-free travel measured there. A slide that is not along an axis has none.
class FreeWay {
public:
    FreeWay(double dx, double dy)
        : axis_(dy == 0.0 && dx != 0.0 ? 0 : (dx == 0.0 && dy != 0.0 ? 1 : -1)),
          sign_((axis_ == 0 ? dx : dy) < 0.0 ? -1.0 : 1.0) {}

    int Axis() const { return axis_; }
    double Sign() const { return sign_; }
    // Whether a measure from a pose beyond the last one may cover more: along an axis, when nothing was measured
    // yet or the last measure met nothing before its reach.
    bool WorthMeasuring() const { return axis_ >= 0 && (!measured_ || open_); }
    // The travel free from (x, y), measured up to `reach`.
    void Measured(double x, double y, double travel, double reach) {
        x_ = x;
        y_ = y;
        travel_ = travel;
        open_ = travel >= reach;
        measured_ = true;
    }
    // Whether the pose at (x, y) lies on the way, less than the free travel ahead of where it was measured.
    bool Covers(double x, double y) const {
        if (!measured_ || !(travel_ > 0.0)) {
            return false;
        }
        const double along = (axis_ == 0 ? x - x_ : y - y_) * sign_;
        const double across = axis_ == 0 ? y - y_ : x - x_;
        return across == 0.0 && along >= 0.0 && along < travel_;
    }

private:
    int axis_;
    double sign_;
    double x_ = 0.0;
    double y_ = 0.0;
    double travel_ = 0.0;
    bool open_ = false;
    bool measured_ = false;
};

bool IsMember(const PartGroup& group, int i) {
    const int members = std::clamp(group.MemberCount, 0, kGroupMemberCapacity);
    for (int m = 0; m < members; ++m) {
        if (group.Members[static_cast<std::size_t>(m)].Instance == i) {
            return true;
        }
    }
    return false;
}

// Starts push `i` of a series: the records of the last push stay when they hold for this one.
void BeginPush(PushSeries& series, const CNestingEngine& engine, int i, int g, double angle,
               double dx, double dy, double gdx, double gdy, double minStep) {
    series.now.clear();
    AppendGroupSignature(engine, g, series.now);
    const bool sameWay = series.part == i && series.group == g && series.angle == angle && series.dx == dx &&
                         series.dy == dy && series.gdx == gdx && series.gdy == gdy && series.minStep == minStep;
    if (!sameWay) {
        series.slid = false;
        series.part = i;
        series.group = g;
        series.angle = angle;
        series.dx = dx;
        series.dy = dy;
        series.gdx = gdx;
        series.gdy = gdy;
        series.minStep = minStep;
    }
    if (!sameWay || !SameSignature(series.now, series.testedWith)) {
        series.tests.clear();
        series.testedWith = series.now;
    }
}

}  // namespace

int SlideGroup(CNestingEngine& engine, int g, double dx, double dy, double minStep, double limit, int& blocker,
               int& member) {
    blocker = kNoBlocker;
    member = kNoBlocker;
    PartGroup* group = placement::At(engine.Groups, g);
    if (group == nullptr || engine.CurrentStockInstance == nullptr) {
        return kSlideNoMove;
    }
    const PartInstance& stock = *engine.CurrentStockInstance;
    const double startX = group->X;
    const double startY = group->Y;
    double lastX = startX;
    double lastY = startY;
    double length = std::hypot(dx, dy);
    double travelled = 0.0;
    bool contact = false;
    const int saved = engine.CurrentGroup;
    engine.CurrentGroup = g;
    FreeWay way(dx, dy);
    const double reach = kMeasuredSteps * length;
    // Whether the group, where it stands now, is free by the box-free travel, measured again from here when
    // that may cover more.
    auto freeByBoxes = [&] {
        if (way.Covers(group->X, group->Y)) {
            return true;
        }
        if (!way.WorthMeasuring()) {
            return false;
        }
        const int count = std::clamp(group->MemberCount, 0, kGroupMemberCapacity);
        std::array<int, kGroupMemberCapacity> members{};
        std::array<BoundingBox, kGroupMemberCapacity> boxes{};
        for (int m = 0; m < count; ++m) {
            const std::size_t k = static_cast<std::size_t>(m);
            members[k] = group->Members[k].Instance;
            const PartInstance* part = placement::At(engine.PartInstances, members[k]);
            if (part == nullptr || !part->TrialPose) {
                return false;
            }
            boxes[k] = part->TrialPose->Box;
        }
        const std::size_t n = static_cast<std::size_t>(count);
        const double travel = BoxFreeTravel(engine, stock, std::span<const int>(members.data(), n),
                                            std::span<const BoundingBox>(boxes.data(), n), &group->Box,
                                            engine.PartOrder, engine.OrderCount, way.Axis(), way.Sign(), reach);
        way.Measured(group->X, group->Y, travel, reach);
        return way.Covers(group->X, group->Y);
    };
    for (int test = 0; test < kMaxSlideTests; ++test) {
        if (limit > 0.0 && travelled + length > limit && length > 0.0) {
            const double scale = (limit - travelled) / length;
            dx *= scale;
            dy *= scale;
            length = std::hypot(dx, dy);
        }
        engine.MoveGroupTo(g, lastX + dx, lastY + dy);
        int b = kNoBlocker;
        int m = member;
        if (freeByBoxes() || TestGroupCollision(engine, stock, b, m)) {
            lastX = group->X;
            lastY = group->Y;
            travelled += length;
            contact = false;
            if ((limit > 0.0 && travelled >= limit * (1.0 - kLimitReached)) || length <= minStep) {
                break;
            }
            continue;
        }
        blocker = b;
        member = m;
        contact = true;
        if (length <= minStep) {
            break;
        }
        dx /= 4.0;
        dy /= 4.0;
        length /= 4.0;
    }
    engine.MoveGroupTo(g, lastX, lastY);
    engine.CurrentGroup = saved;
    if (lastX == startX && lastY == startY) {
        return kSlideNoMove;
    }
    return contact ? kSlideEndedAtContact : kSlideEndedFree;
}

int SlidePart(CNestingEngine& engine, int i, double dx, double dy, int g, double gdx, double gdy, double minStep,
              int& blocker, int& member, PushSeries* series) {
    blocker = kNoBlocker;
    member = kNoBlocker;
    PartInstance* part = placement::At(engine.PartInstances, i);
    if (part == nullptr || !part->TrialPose || engine.CurrentStockInstance == nullptr) {
        return kPartStuck;
    }
    const PartInstance& stock = *engine.CurrentStockInstance;
    const double startX = part->TrialPose->X;
    const double startY = part->TrialPose->Y;
    const double angle = part->TrialPose->Angle;
    const PartGroup* group = placement::At(engine.Groups, g);
    if (series != nullptr && (group == nullptr || IsMember(*group, i))) {
        series = nullptr;
    }
    if (series != nullptr) {
        BeginPush(*series, engine, i, g, angle, dx, dy, gdx, gdy, minStep);
    }

    // The part is posed afresh at every pose, so a pose neither tested nor kept need not be made: the part is
    // posed where it is tested and where it ends.
    double posedX = startX;
    double posedY = startY;
    bool posed = false;  // whether the part stands posed by this push at (posedX, posedY)
    auto poseAt = [&](double x, double y) {
        if (!posed || posedX != x || posedY != y) {
            PoseAndCommit(engine, i, x, y, angle);
            posedX = x;
            posedY = y;
            posed = true;
        }
    };
    // The box-free travel is measured from the first step's box, moved along the way.
    poseAt(startX + dx, startY + dy);
    const BoundingBox firstBox = part->TrialPose->Box;
    FreeWay way(dx, dy);
    const double reach = kMeasuredSteps * std::fabs(dx + dy);
    auto freeByBoxes = [&](double x, double y) {
        if (way.Covers(x, y)) {
            return true;
        }
        if (!way.WorthMeasuring()) {
            return false;
        }
        BoundingBox box = firstBox;
        box.Translate(x - (startX + dx), y - (startY + dy));
        way.Measured(x, y,
                     BoxFreeTravel(engine, stock, std::span<const int>(&i, 1), std::span<const BoundingBox>(&box, 1),
                                   nullptr, engine.PlacedParts, engine.PlacedPartCount, way.Axis(), way.Sign(), reach),
                     reach);
        return way.Covers(x, y);
    };
    // Whether the part is free at (x, y): by boxes, by the series' last push, or by a test.
    auto freeAt = [&](double x, double y, int& b) {
        if (freeByBoxes(x, y)) {
            return true;
        }
        if (series != nullptr) {
            for (const PushSeries::Test& t : series->tests) {
                if (t.x == x && t.y == y) {
                    ++series->recalledTests;
                    b = t.blocker;
                    return t.free;
                }
            }
        }
        poseAt(x, y);
        const bool free = TestPartCollision(engine, stock, i, b);
        if (series != nullptr && series->tests.size() < kSeriesTests) {
            series->tests.push_back({x, y, free, b});
        }
        return free;
    };

    int b = kNoBlocker;
    if (!freeAt(startX + dx, startY + dy, b)) {
        PoseAndCommit(engine, i, startX, startY, angle);
        blocker = b;
        return kPartStuck;
    }
    double lastX = startX + dx;
    double lastY = startY + dy;
    for (int test = 0; test < kMaxSlideTests; ++test) {
        if (freeAt(lastX + dx, lastY + dy, b)) {
            lastX += dx;
            lastY += dy;
            continue;
        }
        if (std::fabs(dx) > minStep && std::fabs(dy) > minStep) {
            dx /= 4.0;
            dy /= 4.0;
            continue;
        }
        break;
    }

    int r = kSlideNoMove;
    if (series != nullptr && series->slid && series->endX == lastX && series->endY == lastY &&
        SameSignature(series->now, series->slidFrom)) {
        // The same slide from the same poses, which left the group where it found it.
        ++series->recalledSlides;
        r = series->result;
        blocker = series->blocker;
        member = series->member;
    } else {
        poseAt(lastX, lastY);
        r = SlideGroup(engine, g, gdx, gdy, minStep, 0.0, blocker, member);
        if (series != nullptr) {
            series->after.clear();
            AppendGroupSignature(engine, g, series->after);
            series->slid = SameSignature(series->after, series->now);
            series->slidFrom = series->now;
            series->endX = lastX;
            series->endY = lastY;
            series->result = r;
            series->blocker = blocker;
            series->member = member;
        }
    }
    if (r == kSlideNoMove) {
        PoseAndCommit(engine, i, startX, startY, angle);
    } else {
        poseAt(lastX, lastY);
    }
    return r;
}
