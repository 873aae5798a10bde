// Moving the groups an automatic order added for contours inside an outline that already had its group.
#include "laser/path/holes_before_outline.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "laser/job/drawing_slot.h"
#include "laser/path/cutting_order_messages.h"
#include "laser/path/path_groups.h"
#include "laser/path/path_relink.h"

void CutNewInnerGroupsBeforeTheirOutlines(const CuttingJob& job, unsigned kept) {
    if (kept == 0 || job.pathGroupCount <= 0) return;
    unsigned count = static_cast<unsigned>(job.pathGroupCount);
    if (IsHomeGroup(count)) --count;
    if (count <= kept) return;

    std::unordered_map<std::uint64_t, unsigned> keptGroupOf;  // contour handle -> kept group
    for (unsigned n = 1; n <= kept; ++n) {
        PathRecord record;
        ReadPathRecord(n, record);
        if (record.contourHandle != 0) keptGroupOf.emplace(record.contourHandle, n);
    }
    std::unordered_map<std::uint64_t, std::uint64_t> parentOf;
    const std::size_t records = std::min(job.contours.size(), static_cast<std::size_t>(std::max(job.contourCount, 0)));
    for (std::size_t i = 0; i < records; ++i) {
        const ContourRecord& r = job.contours[i];
        if (r.kind != ContourKind::KindJumperPoint && r.parentHandle != 0) parentOf.emplace(r.handle, r.parentHandle);
    }

    // The new groups that go before kept group g, and those that stay at the end.
    std::vector<std::vector<unsigned>> before(kept + 1);
    std::vector<unsigned> after;
    bool moves = false;
    for (unsigned n = kept + 1; n <= count; ++n) {
        PathRecord record;
        ReadPathRecord(n, record);
        unsigned first = 0;  // the first kept group of the contours around this one
        std::uint64_t h = record.contourHandle;
        // The bound guards against a loop in the table's enclosure links.
        for (std::size_t step = 0; h != 0 && step <= records; ++step) {
            const auto parent = parentOf.find(h);
            if (parent == parentOf.end()) break;
            h = parent->second;
            const auto group = keptGroupOf.find(h);
            if (group != keptGroupOf.end() && (first == 0 || group->second < first)) first = group->second;
        }
        if (first != 0) {
            before[first].push_back(n);
            moves = true;
        } else {
            after.push_back(n);
        }
    }
    if (!moves) return;

    std::vector<unsigned> order;
    for (unsigned g = 1; g <= kept; ++g) {
        order.insert(order.end(), before[g].begin(), before[g].end());
        order.push_back(g);
    }
    order.insert(order.end(), after.begin(), after.end());
    // Group 1 loses its place: it needs a rapid line to be linked after another group.
    if (order.front() != 1) GiveFirstGroupARapid();
    std::vector<unsigned> from, to;
    for (unsigned place = 1; place <= order.size(); ++place) {
        if (order[place - 1] == place) continue;
        from.push_back(order[place - 1]);
        to.push_back(place);
    }
    RenumberPathGroups(from, to, kSliceAutoRenameError);
    RelinkPath();
}
