// Joining pieces into polylines per group of contour kinds with the host's PEDIT.
#include "laser/contours/contour_joining.h"

#include <array>
#include <cstdint>
#include <vector>

#include "cadlib/messages.h"
#include "host/db/resbuf.h"
#include "host/ed/command.h"
#include "host/ed/selection.h"

using host::db::EntityName;
using host::db::ResBuf;
using host::db::ResBufList;
using host::db::RTSTR;

namespace {

const TwoLanguageText kJoinFailed = {
    "\n\rThe objects of %i layer group(s) could not be joined into polylines.",
    "\n\rОбъекты %i групп(ы) слоёв не удалось объединить в полилинии.",
};

// The pieces of one join as one selection set, given to PEDIT as one answer: named one by one, each piece was a
// step of the user's selection of its own (a sheet's join names a hundred thousand of them). Not complete when a
// piece is no longer a live entity: PEDIT is then given the names, and refuses the selection as it always has.
struct SelectionSet {
    explicit SelectionSet(const std::vector<EntityName>& pieces) {
        complete = host::ed::ssAdd(nullptr, nullptr, name) == host::db::RTNORM;
        for (std::size_t i = 0; complete && i < pieces.size(); ++i)
            complete = host::ed::ssAdd(&pieces[i], &name, name) == host::db::RTNORM;
    }
    ~SelectionSet() {
        if (!name.isNil()) host::ed::ssFree(name);
    }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;

    EntityName name;
    bool complete = false;
};

// Every value a kind's byte can hold, and the mark of a kind in no group.
constexpr std::size_t kKindCount = 256;
constexpr std::uint8_t kNoGroup = 0xFF;

}  // namespace

const std::vector<JoinGroup>& JoinGroups() {
    using K = ContourKind;
    static const std::vector<JoinGroup> groups = {
        {{K::KindBase}},
        {{K::CutT2Line}},
        {{K::KindLayer1}},
        {{K::KindLayer2}},
        {{K::KindLayer3}},
        {{K::KindLayer4}},
        {{K::KindLayer5}},
        {{K::KindLayer6}},
        {{K::KindLayer7}},
        {{K::KindLayer8}},
        {{K::KindLayer9}},
        {{K::NoCloseLine}},
        {{K::EngraveLine, K::EngraveAndMarkLine, K::MarkLine}},
        {{K::HeatTreatmentLine}},
        {{K::NoLeadIn}},
        {{K::JumperLine}},
        {{K::CommonLine}},
        {{K::InsideCutLine}},
    };
    return groups;
}

GroupPieces CompactAndGroupPieces(ContourEntityStage& stage) {
    std::vector<ContourEntity>& table = stage.ContourEntityTable;
    int i = 0;
    while (i < stage.ContourEntityCount) {
        const ContourEntity& e = table[static_cast<std::size_t>(i)];
        if (e.type == kEntityDropped || e.type == kEntityCircle) {
            --stage.ContourEntityCount;
            table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(stage.ContourEntityCount)];
        } else {
            ++i;
        }
    }
    table.resize(static_cast<std::size_t>(stage.ContourEntityCount) + 1);

    // The pieces of each group in table order, sorted out in one walk of the table (a walk for each group looked
    // at every piece eighteen times).
    const std::vector<JoinGroup>& groups = JoinGroups();
    std::array<std::uint8_t, kKindCount> groupOfKind;
    groupOfKind.fill(kNoGroup);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // A kind belongs to one group at most.
        for (const ContourKind kind : groups[g].kinds)
            groupOfKind[static_cast<std::uint8_t>(kind)] = static_cast<std::uint8_t>(g);
    }
    GroupPieces piecesOfGroup(groups.size());
    for (int k = 0; k < stage.ContourEntityCount; ++k) {
        const ContourEntity& e = table[static_cast<std::size_t>(k)];
        const std::uint8_t g = groupOfKind[static_cast<std::uint8_t>(e.kind)];
        if (g != kNoGroup) piecesOfGroup[g].push_back(e.entityName);
    }
    return piecesOfGroup;
}

int JoinGroupPieces(const GroupPieces& piecesOfGroup) {
    const std::vector<JoinGroup>& groups = JoinGroups();
    int failed = 0;
    for (std::size_t g = 0; g < groups.size() && g < piecesOfGroup.size(); ++g) {
        const JoinGroup& group = groups[g];
        const std::vector<EntityName>& pieces = piecesOfGroup[g];
        if (pieces.empty()) continue;
        const bool insideCut = group.kinds.front() == ContourKind::InsideCutLine;
        SelectionSet set(pieces);
        ResBufList args = {ResBuf(RTSTR, "_.pedit"), ResBuf(RTSTR, "_M")};
        if (set.complete) {
            args.emplace_back(host::db::RTPICKS, set.name);
        } else {
            for (const EntityName& piece : pieces) args.emplace_back(host::db::RTENAME, piece);
        }
        args.insert(args.end(), {ResBuf(RTSTR, ""), ResBuf(RTSTR, "_Y"), ResBuf(RTSTR, "_J"),
                                 ResBuf(RTSTR, insideCut ? kInsideCutJoinFuzz : kJoinFuzz), ResBuf(RTSTR, "")});
        if (host::ed::command(args) != host::db::RTNORM) ++failed;
    }
    if (failed > 0) {
        PrintLocalized(kJoinFailed, failed);
        return -1;
    }
    return 0;
}

int JoinEntitiesByKind(ContourEntityStage& stage) { return JoinGroupPieces(CompactAndGroupPieces(stage)); }
