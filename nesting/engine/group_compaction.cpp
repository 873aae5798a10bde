// Compaction of a group to the left and downwards, pushing or turning the part that blocks it.
#include "nesting/engine/group_compaction.h"

#include <array>
#include <utility>

#include "cadlib/angles.h"
#include "nesting/engine/group_slides.h"
#include "nesting/engine/placement_access.h"
#include "nesting/engine/placement_collision.h"
#include "nesting/engine/pose_signature.h"
#include "nesting/engine/rotation_rules.h"
#include "nesting/geometry/contour_transforms.h"

namespace {

// Steps of the compaction, as shares of the group's and the blocking part's box sizes.
constexpr double kStepShare = 0.01;
// Moves of a blocking part that cannot make its first push step, each by one of its steps.
constexpr int kMaxPushRetries = 20;
// The fallback slides use ten search steps as their least step.
constexpr double kFallbackMinSteps = 10.0;

struct Pose {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

// Where a pass of the compaction left the group and the blocking part.
struct Record {
    double x = 0.0;
    double y = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    Pose blocker;
};

enum class Direction { Left, Down };

// One compaction of group g_ in one direction; Run measures the steps, finds the blocking part and
// fills the fields that Staircase, PushTurned and the helpers below read, so it must run before
// them and only once per object.
class Compaction {
public:
    Compaction(CNestingEngine& engine, int g, Direction direction, CompactionSeries* series)
        : engine_(engine), g_(g), direction_(direction), group_(engine.Groups[static_cast<std::size_t>(g)]),
          series_(series) {}

    int Run();

private:
    // Dereferences TrialPose without a check; for b_ this is safe because Run returns early when
    // the blocker has no trial pose.
    Pose PartPoseOf(int i) const {
        const PartPose& pose = *engine_.PartInstances[static_cast<std::size_t>(i)].TrialPose;
        return {pose.X, pose.Y, pose.Angle};
    }
    // The new pose is applied and then committed, so later collision tests and slides see it.
    void PoseBlocker(const Pose& pose) {
        ApplyPartPose(engine_.PartInstances[static_cast<std::size_t>(b_)], 0, {pose.x, pose.y}, pose.angle);
        engine_.CommitPartPose(b_);
    }
    // A negative minStep selects minStep_. Run reads blocker_ after a slide to learn what stopped
    // the group.
    int Slide(double dx, double dy, double minStep = -1.0, double limit = 0.0) {
        return SlideGroup(engine_, g_, dx, dy, minStep < 0.0 ? minStep_ : minStep, limit, blocker_, member_);
    }
    int Push(double dx, double dy, double gdx, double gdy, PushSeries* series = nullptr) {
        return SlidePart(engine_, b_, dx, dy, g_, gdx, gdy, minStep_, blocker_, member_, series);
    }
    // The index of any part hit is written into a local and dropped; only the result of the test
    // is used.
    bool BlockerFree() {
        int b = kNoBlocker;
        return TestPartCollision(engine_, *engine_.CurrentStockInstance, b_, b);
    }
    // Records the group's origin, the top-right corner of its box, and the blocker's pose.
    Record Current() const { return {group_.X, group_.Y, group_.Box.maxX, group_.Box.maxY, PartPoseOf(b_)}; }
    // Puts the group and the blocking part back at a recorded pass end.
    void Keep(const Record& record) {
        engine_.MoveGroupTo(g_, record.x, record.y);
        PoseBlocker(record.blocker);
    }
    // Returns to the state just after the first slide: the group at its contact point and the
    // blocker at its original pose p0_.
    void BackToContact() {
        engine_.MoveGroupTo(g_, contactX_, contactY_);
        PoseBlocker(p0_);
    }
    // The staircase of one pass: false when the blocking part is not free at its end.
    bool Staircase(Record& record);
    // The push of the turned blocking part before the second staircase: false when the second pass fails.
    bool PushTurned();
    bool Worse(const Record& second, const Record& first) const;

    CNestingEngine& engine_;
    const int g_;
    const Direction direction_;
    PartGroup& group_;
    CompactionSeries* series_;
    int blocker_ = kNoBlocker;
    int member_ = kNoBlocker;
    int b_ = -1;
    double wStep_ = 0.0;
    double hStep_ = 0.0;
    double minStep_ = 0.0;
    double bw_ = 0.0;
    double bh_ = 0.0;
    double contactX_ = 0.0;
    double contactY_ = 0.0;
    Pose p0_;
};

// The four slides move, for a left compaction, diagonally up-left, then left, down and left again.
// record advances only after a slide that ends free or at contact, so a failed slide leaves the
// last good pose recorded. For example, with a 200-wide group, each horizontal step is 2.
bool Compaction::Staircase(Record& record) {
    record = Current();
    const bool left = direction_ == Direction::Left;
    const std::array<std::array<double, 2>, 4> steps =
        left ? std::array<std::array<double, 2>, 4>{{{-wStep_, hStep_}, {-wStep_, 0}, {0, -hStep_}, {-wStep_, 0}}}
             : std::array<std::array<double, 2>, 4>{{{wStep_, -hStep_}, {0, -hStep_}, {-wStep_, 0}, {0, -hStep_}}};
    for (const auto& step : steps) {
        const int r = Slide(step[0], step[1]);
        if (r == kSlideEndedFree || r == kSlideEndedAtContact) {
            record = Current();
        }
    }
    // When the blocker is not free, the record is left unsettled and Run rejects this pass.
    if (!BlockerFree()) {
        return false;
    }
    // The settling slide runs along the other axis, toward the sheet's low side.
    const int r = left ? Slide(0, -hStep_) : Slide(-wStep_, 0);
    if (r == kSlideEndedFree || r == kSlideEndedAtContact) {
        record = Current();
    }
    return true;
}

// Pushes the blocker one of its own steps in the compaction direction while the group follows,
// then a quarter step across. If the blocker cannot move, the group makes small fallback slides
// instead. If the blocker is stuck, it is first backed out step by step.
bool Compaction::PushTurned() {
    const bool left = direction_ == Direction::Left;
    // For example, a search step of 0.5 gives a least fallback step of 5.
    const double fallbackMin = kFallbackMinSteps * engine_.SearchStep.x;
    int r = left ? Push(-bw_, 0, -wStep_, 0) : Push(0, -bh_, 0, -hStep_);
    if (r >= 0) {
        r = left ? Push(0, -bh_ / 4.0, -wStep_, 0) : Push(-bw_ / 4.0, 0, -wStep_, 0);
    } else if (r == kSlideNoMove) {
        if (left) {
            // For a blocker 300 high, bh_ is 3: the group tries 0.3 upward with a limit of 0.6,
            // then the same downward.
            r = Slide(0, 0.1 * bh_, fallbackMin, 0.2 * bh_);
            if (r == kSlideNoMove) {
                r = Slide(0, -0.1 * bh_, fallbackMin, 0.2 * bh_);
            }
        } else {
            r = Slide(0.05 * bw_, 0, fallbackMin, 0.1 * bw_);
        }
    }
    if (r == kPartStuck) {
        bool moved = false;
        // Only the blocking part and the group move between the retries, and most end where the last one did.
        PushSeries series;
        for (int retry = 0; retry < kMaxPushRetries && !moved; ++retry) {
            Pose pose = PartPoseOf(b_);
            (left ? pose.x : pose.y) += left ? bw_ : bh_;
            PoseBlocker(pose);
            if (BlockerFree()) {
                r = left ? Push(-bw_, 0, -wStep_, 0, &series) : Push(0, -bh_, 0, -hStep_, &series);
                moved = r >= 0;
            }
        }
        if (!moved) {
            return false;
        }
    }
    // r here comes from the last push, slide or retry, so only a final kSlideNoMove fails the
    // pass.
    return r != kSlideNoMove;
}

// Whether the second pass's end is worse than the first's: farther right (left compaction) or higher (down
// compaction) first, the other coordinate on a tie.
bool Compaction::Worse(const Record& second, const Record& first) const {
    if (direction_ == Direction::Left) {
        return second.maxX > first.maxX || (second.maxX == first.maxX && second.maxY > first.maxY);
    }
    return second.maxY > first.maxY || (second.maxY == first.maxY && second.maxX > first.maxX);
}

int Compaction::Run() {
    if (engine_.CurrentStockInstance == nullptr) {
        return kCompactionUnchanged;
    }
    const bool left = direction_ == Direction::Left;
    // The steps are 1% of the group's box: a box 150 wide gives wStep_ 1.5. The least step comes
    // from SearchStep.x on both axes.
    wStep_ = kStepShare * group_.Box.Width();
    hStep_ = kStepShare * group_.Box.Height();
    minStep_ = engine_.SearchStep.x;
    const double startX = group_.X;
    const double startY = group_.Y;
    // Only the group has moved before b_ is set, so restoring its start undoes everything.
    auto giveUp = [&] {
        engine_.MoveGroupTo(g_, startX, startY);
        return kCompactionUnchanged;
    };

    int r = left ? Slide(-wStep_, 0) : Slide(0, -hStep_);
    // A group that the sheet edge holds in place is nudged along the other axis. It moves away
    // from the low side when it reaches it, with a limit of two steps, or toward it from the high
    // side. Any other position, or a nudge that cannot move, gives up.
    if (r == kSlideNoMove && blocker_ == kSheetBlocker) {
        const BoundingBox& area = engine_.UsableArea;
        if (left ? area.minY >= group_.Box.minY : area.minX >= group_.Box.minX) {
            r = left ? Slide(0, hStep_, -1.0, 2.0 * hStep_) : Slide(wStep_, 0, -1.0, 2.0 * wStep_);
        } else if (left ? group_.Box.maxY >= area.maxY : group_.Box.maxX >= area.maxX) {
            r = left ? Slide(0, -hStep_) : Slide(-wStep_, 0);
        } else {
            return giveUp();
        }
        if (r == kSlideNoMove) {
            return giveUp();
        }
    }
    // The rest needs a part blocker with a trial pose; a sheet or missing blocker ends with no
    // change.
    if (blocker_ < 0 || placement::At(engine_.PartInstances, blocker_) == nullptr ||
        !engine_.PartInstances[static_cast<std::size_t>(blocker_)].TrialPose) {
        return giveUp();
    }

    b_ = blocker_;
    if (series_ != nullptr) {
        series_->Touch(engine_, b_);
    }
    // The contact point and p0_ are where BackToContact returns.
    contactX_ = group_.X;
    contactY_ = group_.Y;
    p0_ = PartPoseOf(b_);
    const BoundingBox bBox = engine_.PartInstances[static_cast<std::size_t>(b_)].TrialPose->Box;
    bw_ = kStepShare * bBox.Width();
    bh_ = kStepShare * bBox.Height();
    // The turned blocker is posed at this box centre in the second pass.
    const double centreX = (bBox.minX + bBox.maxX) / 2.0;
    const double centreY = (bBox.minY + bBox.maxY) / 2.0;

    Record first;
    // A failed first pass goes back to contact so the second pass starts from the same state.
    const bool firstOk = Staircase(first);
    if (!firstOk) {
        BackToContact();
    }

    // Second pass: the blocking part turned half a turn about its box centre and pushed away, when its rotation
    // rule lets it lie turned.
    double turned = p0_.angle + cadlib::kPi;
    NormalizeAngle(turned);
    Record second;
    bool secondOk = PartMayLieAt(engine_, b_, turned);
    if (secondOk) {
        PoseBlocker({centreX, centreY, turned});
        // The group returns to the contact point, since the first pass may have moved it.
        engine_.MoveGroupTo(g_, contactX_, contactY_);
        secondOk = PushTurned();
    }
    if (secondOk) {
        secondOk = Staircase(second);
        // This branch returns kCompactionImproved whether the first pass is kept or the group goes
        // back to contact.
        if (!secondOk) {
            if (firstOk) {
                Keep(first);
            } else {
                BackToContact();
            }
            return kCompactionImproved;
        }
    }

    if (!secondOk) {
        if (firstOk) {
            Keep(first);
            return kCompactionImproved;
        }
        BackToContact();
        return kCompactionUnchanged;
    }
    if (!firstOk) {
        Keep(second);
        return kCompactionImproved;
    }
    // Equal ends in both passes count as no gain, so the blocker keeps its original pose.
    if (second.maxX == first.maxX && second.maxY == first.maxY) {
        BackToContact();
        return kCompactionUnchanged;
    }
    // For a left compaction, a first maxX of 120 and a second of 118 make Worse false, so the
    // second pass is kept.
    Keep(Worse(second, first) ? first : second);
    return kCompactionImproved;
}

}  // namespace

namespace {

// d indexes the series' per-direction memory: 0 for left, 1 for down. A recalled result returns
// without moving anything. Otherwise Begin and End bracket the run so the series can judge whether
// the run changed anything.
int Compact(CNestingEngine& engine, int g, Direction direction, CompactionSeries* series) {
    if (placement::At(engine.Groups, g) == nullptr) {
        return kCompactionUnchanged;
    }
    const int d = direction == Direction::Left ? 0 : 1;
    int result = kCompactionUnchanged;
    if (series != nullptr && series->Recall(engine, g, d, result)) {
        return result;
    }
    if (series != nullptr) {
        series->Begin(engine, g);
    }
    result = Compaction(engine, g, direction, series).Run();
    if (series != nullptr) {
        series->End(engine, g, d, result);
    }
    return result;
}

}  // namespace

int CompactGroupLeft(CNestingEngine& engine, int g, CompactionSeries* series) {
    return Compact(engine, g, Direction::Left, series);
}

int CompactGroupDown(CNestingEngine& engine, int g, CompactionSeries* series) {
    return Compact(engine, g, Direction::Down, series);
}

// Builds now_ from the group's signature, followed by each touched part's signature in the order
// the parts were first touched.
void CompactionSeries::Poses(const CNestingEngine& engine, int g) {
    now_.clear();
    AppendGroupSignature(engine, g, now_);
    for (const Touched& t : touched_) {
        AppendPartSignature(engine, t.part, now_);
    }
}

// now_ must start with poses. Each part touched from index touched on must then match the
// signature it had before it was first moved, and the lengths must end exactly together. Example:
// poses holds the group and two parts, touched_ holds three parts, and touched is 2; now_ must
// equal poses followed by the third part's before signature.
bool CompactionSeries::PosesAre(const std::vector<double>& poses, std::size_t touched) const {
    if (!SameValuesAt(now_, 0, poses)) {
        return false;
    }
    std::size_t at = poses.size();
    for (std::size_t k = touched; k < touched_.size(); ++k) {
        if (!SameValuesAt(now_, at, touched_[k].before)) {
            return false;
        }
        at += touched_[k].before.size();
    }
    return at == now_.size();
}

// A result is recalled only for the same group and direction, and only when everything compared
// matches what was kept.
bool CompactionSeries::Recall(const CNestingEngine& engine, int g, int direction, int& result) {
    const Kept& kept = kept_[static_cast<std::size_t>(direction)];
    if (!kept.valid || kept.group != g) {
        return false;
    }
    // The parts first moved after it ended stood then as before the series moved them.
    Poses(engine, g);
    if (!PosesAre(kept.poses, kept.touched)) {
        return false;
    }
    result = kept.result;
    ++recalled_;
    return true;
}

void CompactionSeries::Begin(const CNestingEngine& engine, int g) {
    // Parts touched from this count on are the ones this run moves first.
    touchedAtBegin_ = touched_.size();
    Poses(engine, g);
    begin_.swap(now_);
}

// A part already touched keeps its first signature, so before always holds its pose before the
// series first moved it.
void CompactionSeries::Touch(const CNestingEngine& engine, int i) {
    for (const Touched& t : touched_) {
        if (t.part == i) {
            return;
        }
    }
    Touched t;
    t.part = i;
    AppendPartSignature(engine, i, t.before);
    touched_.push_back(std::move(t));
}

void CompactionSeries::End(const CNestingEngine& engine, int g, int direction, int result) {
    // The parts it moved first stood, when it began, as before the series moved them.
    Poses(engine, g);
    Kept& kept = kept_[static_cast<std::size_t>(direction)];
    // valid holds only when the group, the earlier touched parts and each part first touched in
    // this run all stand where they stood when the run began.
    kept.valid = PosesAre(begin_, touchedAtBegin_);
    kept.group = g;
    kept.result = result;
    kept.touched = touched_.size();
    kept.poses.swap(now_);
}
