// Signatures of posed parts and groups.
#include "nesting/engine/pose_signature.h"

#include <algorithm>
#include <cstring>

#include "nesting/engine/placement_access.h"

namespace {

// Appends the values to the end of `out` (written in place: signatures are made for every push of a series).
template <std::size_t N>
void Append(std::vector<double>& out, const double (&values)[N]) {
    const std::size_t at = out.size();
    // The vector grows by N values that are then overwritten; `at` is the old size, so an empty
    // `out` is written from index 0.
    out.resize(at + N);
    std::copy(values, values + N, out.data() + at);
}

void AppendBox(std::vector<double>& out, const BoundingBox& b) { Append(out, {b.minX, b.minY, b.maxX, b.maxY}); }

void AppendContours(std::vector<double>& out, const std::vector<Contour>& contours) {
    std::size_t elements = 0;
    for (const Contour& contour : contours) {
        elements += contour.Elements.size();
    }
    // The reservation fits the exact count of values: 1 contour count, 5 per contour (4 box values
    // and 1 element count) and 11 per element. For example, two contours of 3 and 4 elements take
    // 1 + 10 + 77 = 88 values.
    out.reserve(out.size() + 1 + 5 * contours.size() + 11 * elements);
    // Each list is led by its length, so the same values split differently among contours give
    // different signatures.
    out.push_back(static_cast<double>(contours.size()));
    for (const Contour& contour : contours) {
        AppendBox(out, contour.Box);
        out.push_back(static_cast<double>(contour.Elements.size()));
        for (const ContourElement& e : contour.Elements) {
            Append(out, {static_cast<double>(e.Type), static_cast<double>(e.Reversed), e.Start.x, e.Start.y, e.End.x,
                         e.End.y, e.Centre.x, e.Centre.y, e.StartAngle, e.EndAngle, e.Radius});
        }
    }
}

}  // namespace

void AppendPartSignature(const CNestingEngine& engine, int i, std::vector<double>& out) {
    const PartInstance* part = placement::At(engine.PartInstances, i);
    // The index is written even for a missing instance, whose signature is then this one value,
    // shorter than any present instance's.
    out.push_back(static_cast<double>(i));
    if (part == nullptr) {
        return;
    }
    // The two presence flags come before the poses, so the values that follow can be read without
    // ambiguity.
    Append(out, {static_cast<double>(part->Placed), static_cast<double>(part->Stock),
                 part->TrialPose ? 1.0 : 0.0, part->CommittedPose ? 1.0 : 0.0});
    if (part->TrialPose) {
        const PartPose& pose = *part->TrialPose;
        Append(out, {pose.X, pose.Y, pose.Angle, static_cast<double>(pose.ContourSet), static_cast<double>(pose.Valid),
                     static_cast<double>(pose.OuterCount), static_cast<double>(pose.HoleCount),
                     static_cast<double>(pose.DefectCount)});
        AppendBox(out, pose.Box);
        AppendContours(out, pose.Outers);
        AppendContours(out, pose.Holes);
        AppendContours(out, pose.Defects);
    }
    // The committed pose gives no contours and no defect count, only its position, angle, set,
    // flag, counts and box.
    if (part->CommittedPose) {
        const PartPose& pose = *part->CommittedPose;
        Append(out, {pose.X, pose.Y, pose.Angle, static_cast<double>(pose.ContourSet), static_cast<double>(pose.Valid),
                     static_cast<double>(pose.OuterCount), static_cast<double>(pose.HoleCount)});
        AppendBox(out, pose.Box);
    }
}

void AppendGroupSignature(const CNestingEngine& engine, int g, std::vector<double>& out) {
    const PartGroup* group = placement::At(engine.Groups, g);
    out.push_back(static_cast<double>(g));
    if (group == nullptr) {
        return;
    }
    // Clamping keeps the loop inside Members; a negative count gives no members.
    const int members = std::clamp(group->MemberCount, 0, kGroupMemberCapacity);
    Append(out, {group->X, group->Y, group->Angle, static_cast<double>(group->Valid), static_cast<double>(members)});
    AppendBox(out, group->Box);
    for (int m = 0; m < members; ++m) {
        AppendPartSignature(engine, group->Members[static_cast<std::size_t>(m)].Instance, out);
    }
}

bool SameSignature(const std::vector<double>& a, const std::vector<double>& b) {
    // The comparison is bitwise, so 0.0 and -0.0 differ while equal NaN bits match. Empty vectors
    // skip memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameValuesAt(const std::vector<double>& a, std::size_t from, const std::vector<double>& b) {
    // The check from <= a.size() comes first so that a.size() - from cannot wrap. With a of size 5
    // and from = 3, a b of 2 values fits but a b of 3 does not.
    return from <= a.size() && b.size() <= a.size() - from &&
           (b.empty() || std::memcmp(a.data() + from, b.data(), b.size() * sizeof(double)) == 0);
}
