// Re-linking the path after groups were moved: the first move of every group, the start and current point of the
// job, and renumbering through temporary names.
#include "laser/path/path_relink.h"

#include "cadlib/entity_access.h"
#include "cadlib/groups.h"
#include "cadlib/host_variables.h"
#include "laser/frame/status_line.h"
#include "laser/job/drawing_slot.h"
#include "laser/path/path_editing_messages.h"
#include "laser/path/path_groups.h"
#include "laser/path/path_lookup.h"
#include "laser/path/path_totals.h"
#include "laser/settings/laser_settings.h"

using host::db::ObjectId;
using host::ge::Point3d;

namespace {

// ERRNO after a prompt answered with Enter.
constexpr int kErrnoEnter = 52;
// The temporary names of a renumbering.
constexpr std::string_view kParkedGroupPrefix = "VESK_ORDER_";

}  // namespace

bool IsHomeGroup(unsigned n) {
    PathRecord record;
    ReadPathRecord(n, record);
    return record.shape == kShapeHomeGroup;
}

Point3d PathGroupEnd(unsigned n) {
    Point3d first, last;
    bool lastIsCut = false;
    if (GetPathGroupEndPoints(n, first, last, lastIsCut) != 0) return Point3d();
    return last;
}

// Moves the start of group n's first move to `from`. The home group moves the start of its first
// member line, and any other group moves the start of its rapid line. A group without a rapid line
// keeps its start.
void RelinkPathGroupStart(unsigned n, const Point3d& from) {
    ForgetWrittenGroups();  // a measure taken as the group was written no longer holds
    PathRecord record;
    ReadPathRecord(n, record);
    if (record.shape == kShapeHomeGroup) {
        std::vector<ObjectId> members;
        if (GetGroupEntityIds(FormatPathGroupName(n), members) == 0) return;
        SetLineStartPointByHandle(members.front().handle().value, from);
        return;
    }
    if (record.rapidHandle != 0) SetLineStartPointByHandle(record.rapidHandle, from);
}

// Sets startAtHome to 1 only for the call to RedrawStartRapid, so that group 1 gets a rapid line
// from the home point, then sets it back to 0. Nothing is done when the job already starts at
// home.
void GiveFirstGroupARapid() {
    ForgetWrittenGroups();
    CuttingJob* job = CurrentJob(LaserSettings());
    if (job == nullptr || job->startAtHome == 1) return;
    job->startAtHome = 1;
    RedrawStartRapid();
    job->startAtHome = 0;
}

void RelinkPath() {
    ForgetWrittenGroups();
    CuttingJob* job = CurrentJob(LaserSettings());
    if (job == nullptr) return;
    const unsigned count = job->pathGroupCount > 0 ? static_cast<unsigned>(job->pathGroupCount) : 0u;
    if (count > 0) {
        if (job->startAtHome == 1) RelinkPathGroupStart(1, job->homePoint);
        RedrawStartRapid();
        // Each group from 2 on starts where the group before it ends. With 3 groups, group 2's
        // rapid starts at the end of group 1, and group 3's rapid starts at the end of group 2.
        for (unsigned n = 2; n <= count; ++n) RelinkPathGroupStart(n, PathGroupEnd(n - 1));
        PathRecord first;
        ReadPathRecord(1, first);
        // Group 1 is read only after RedrawStartRapid, so its rapidStart already follows the
        // start-at-home setting.
        job->pathStartPoint = job->startAtHome == 1 ? job->homePoint : first.rapidStart;
        job->currentPoint = PathGroupEnd(count);
    }
    RegenPathTotals();
    UpdateStatusLine();
}

// Renames in two passes, so no new name is still held by a group that has yet to move. Swapping 2
// and 3 parks them as VESK_ORDER_2 and VESK_ORDER_3, then names those 3 and 2. Pairs past the end
// of the shorter list are ignored.
void RenumberPathGroups(const std::vector<unsigned>& from, const std::vector<unsigned>& to,
                        const TwoLanguageText& renameError) {
    ForgetWrittenGroups();
    const PathGroupCommandTexts texts{nullptr, nullptr, &renameError};
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i] == to[i]) continue;
        RenamePathGroup(FormatPathGroupName(from[i]), std::string(kParkedGroupPrefix) + std::to_string(from[i]),
                        texts);
    }
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i] == to[i]) continue;
        RenamePathGroup(std::string(kParkedGroupPrefix) + std::to_string(from[i]), FormatPathGroupName(to[i]),
                        texts);
    }
}

// Asks again after a pick of the home group. A pick of nothing answers 0 when ERRNO tells Enter,
// else kPickCancelled.
int PickContourGroup(std::string_view prompt) {
    for (;;) {
        std::string name;
        const unsigned n = PickPathGroup(prompt, name);
        if (n == 0) {
            int errnoValue = 0;
            GetSysVarInt("ERRNO", errnoValue);
            return errnoValue == kErrnoEnter ? 0 : kPickCancelled;
        }
        if (!IsHomeGroup(n)) return static_cast<int>(n);
        PrintLocalized(kHomeGroupPickedText);
    }
}
