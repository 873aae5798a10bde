// What the writers of one contour's path share: kinds, the description's head and tail, leads, closing a group.
#include "laser/path/contour_writer_support.h"

#include <charconv>
#include <cmath>
#include <string>

#include "host/sys/number_text.h"
#include "laser/job/drawing_slot.h"
#include "laser/path/path_groups.h"
#include "laser/path/path_totals.h"
#include "laser/settings/laser_settings.h"

using host::ge::Point3d;

namespace {

// Appends " " and `value` as printf's "%.4f" prints it (to_chars prints exactly that, without printf's locale
// switch and format parsing; the description of every contour carries four of these).
void AppendFixed4(std::string& text, double value) {
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    text += ' ';
    if (ec == std::errc()) {
        text.append(digits, end);
    } else {
        text += host::sys::formatC("%.4f", value);  // a number too long for the buffer
    }
}

// Appends " " and `value` in decimal, as "%i" prints it.
void AppendInteger(std::string& text, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    text += ' ';
    text.append(digits, end);
}

}  // namespace

bool KindHasPath(ContourKind kind) {
    return kind != ContourKind::MarkPoint && kind != ContourKind::KindJumperPoint;
}

bool KindCutsWithoutOffset(ContourKind kind) {
    return IsDrawnLineKind(kind);
}

double PlanarDirection(const Point3d& from, const Point3d& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

double PlanarDistance(const Point3d& a, const Point3d& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Point3d PlanarVertex(const host::db::LwPolyline& polyline, unsigned i) {
    Point3d p;
    polyline.getPointAt(i, p);
    p.z = 0.0;
    return p;
}

void PlaceLeadEnds(LeadInPlan& plan) {
    plan.leadInStart = plan.leadInLength > 0.0 ? PointAtAngle(plan.startPoint, plan.leadInAngle, plan.leadInLength)
                                               : plan.startPoint;
    plan.leadOutEnd = plan.leadOutLength > 0.0
                          ? PointAtAngle(plan.startPoint, plan.leadOutAngle, plan.leadOutLength)
                          : plan.startPoint;
}

void ShortenBlockedLeads(LeadInPlan& plan) {
    if (plan.leadInBlocked) {
        plan.leadInStart = PointAtAngle(plan.startPoint, plan.leadInAngle, plan.leadInFreeLength / 2.0);
    }
    if (plan.leadOutBlocked) {
        plan.leadOutEnd = PointAtAngle(plan.startPoint, plan.leadOutAngle, plan.leadOutFreeLength / 2.0);
    }
}

void AppendPathTail(const Point3d& start, const Point3d& end) {
    std::string& text = PathWriter().PathDescriptionText;
    AppendFixed4(text, start.x);
    AppendFixed4(text, start.y);
    AppendFixed4(text, end.x);
    AppendFixed4(text, end.y);
    AppendMemberRoleTokens();
}

void AppendContourHead(const ContourRecord& record, int offsetSide) {
    std::string& text = PathWriter().PathDescriptionText;
    text += SetCutColourForSide(offsetSide);
    text += " HP= ";
    text += FormatPathHandle(record.handle);
    AppendInteger(text, int(record.shape));
    AppendInteger(text, offsetSide);
    AppendInteger(text, int(record.placement));
    AppendInteger(text, int(record.closure));
}

void FinishContourGroup(ContourRecord& record) {
    // A path whose group could not be made is dropped with it: the contour stays without a path and is named
    // among those left so. Before, it counted as cut, and NCSliceAuto made no path and said nothing.
    PathWriterState& w = PathWriter();
    const bool kept = w.PathGroupCreated != 0;
    if (kept) record.processed = 1;
    if (StorePathDescription() && w.MembersKnown) {
        // The group as its description names it, measured from what was drawn: a cutting order's totals then
        // need not read it back.
        if (const CuttingJob* job = CurrentJob(LaserSettings())) {
            PathRecord written;
            written.kind = static_cast<std::uint8_t>(record.kind);
            written.shape = record.shape;
            written.rapidHandle = w.RapidHandle;
            written.leadInHandle = w.LeadInHandle;
            written.rapidMembers = w.RapidMembers;
            written.sensorOffMembers = w.SensorOffMembers;
            MeasureWrittenGroup(*job, static_cast<unsigned>(job->pathGroupCount), written, w.Members, w.DrawnMembers);
        }
    }
    EndPathGroup();
}

