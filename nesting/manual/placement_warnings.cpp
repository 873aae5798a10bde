// Relating the parts a manual command placed, and every part of the shown sheet, to the others and to the stock.
#include "nesting/manual/placement_warnings.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/sys/number_text.h"

#include "nesting/job/job_file_layout.h"
#include "nesting/manual/drawn_geometry.h"
#include "nesting/manual/manual_messages.h"
#include "nesting/result/sheet_drawing.h"
#include "nesting/result/trim_lines.h"

std::vector<DrawnPose> TakeDrawnPoses() {
    std::vector<DrawnPose> poses;
    for (const DrawnReference& r : ReadDrawnReferences(false)) poses.push_back({r.block, r.x, r.y, r.rotation});
    return poses;
}

namespace {

// The blocks of the job: its parts (clamps left out), and every block a sheet of it may draw (stocks, clamps).
struct JobBlocks {
    std::set<std::string> parts;
    std::set<std::string> known;
    std::string stock;  // the shown sheet's
};

JobBlocks BlocksOfJob(const CNestingState& state) {
    JobBlocks blocks;
    const int types = std::min(state.PartTypeCount + 1, static_cast<int>(state.PartTypes.size()));
    for (int t = 0; t < types; ++t) {
        const PartType& type = state.PartTypes[static_cast<std::size_t>(t)];
        if (type.BlockName.empty()) continue;
        blocks.known.insert(type.BlockName);
        if (t < state.PartTypeCount && type.Kind != kKindClamp && type.BlockName != kClampBlockName) {
            blocks.parts.insert(type.BlockName);
        }
    }
    const int stocks = std::min(state.StockTypeCount, static_cast<int>(state.StockTypes.size()));
    for (int t = 0; t < stocks; ++t) blocks.known.insert(state.StockTypes[static_cast<std::size_t>(t)].BlockName);
    blocks.known.insert(std::string(kClampBlockName));
    if (const std::optional<int> stock = StockOfSheet(state, state.ShownSheet)) {
        const PartType* type = state.StockInstances[static_cast<std::size_t>(*stock)].Type;
        if (type) blocks.stock = type->BlockName;
    }
    return blocks;
}

// Tells the faults of the references `parts` (indices into `drawn`, each a part of the job) against every other
// reference that is a part, a clamp or no block of the job, against the outlines of no part, and against the
// stock. Two parts of `parts` over each other are told once.
int TellFaults(const JobBlocks& blocks, const std::vector<DrawnReference>& drawn, const std::vector<std::size_t>& parts,
               const DrawnReference& loose) {
    const DrawnReference* stock = nullptr;
    for (const DrawnReference& r : drawn)
        if (!blocks.stock.empty() && r.block == blocks.stock) stock = &r;
    std::vector<bool> among(drawn.size(), false);
    for (const std::size_t i : parts) among[i] = true;

    int told = 0;
    for (const std::size_t i : parts) {
        const DrawnReference& part = drawn[i];
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            const DrawnReference& other = drawn[j];
            if (j == i || &other == stock) continue;
            const bool obstacle = blocks.parts.count(other.block) != 0 || other.block == kClampBlockName ||
                                  blocks.known.count(other.block) == 0;
            if (!obstacle || (j < i && among[j])) continue;
            if (!DrawnPartsOverlap(part, other)) continue;
            PrintLocalized(kPartOverlapsPart, part.block.c_str(), part.x, part.y, other.block.c_str(), other.x, other.y);
            ++told;
        }
        if (loose.entities > 0 && DrawnPartsOverlap(part, loose)) {
            PrintLocalized(kPartOverlapsLooseOutlines, part.block.c_str(), part.x, part.y);
            ++told;
        }
        if (stock && DrawnPartLeavesStock(part, *stock)) {
            PrintLocalized(kPartLeavesStock, part.block.c_str(), part.x, part.y, stock->block.c_str());
            ++told;
        }
    }
    return told;
}

// The layers whose entities are no cut outline of a part: the result marker's, the trim lines' and the offset
// tests'.
std::set<std::string> LayersOfNoPart() { return {kResultMarkerLayer, kTrimLineLayer, "NC_ContoursOffset"}; }

}  // namespace

int TellFaultsOfPoses(CNestingState& state, const std::vector<DrawnPose>& changed) {
    if (changed.empty()) return 0;
    const JobBlocks blocks = BlocksOfJob(state);
    std::map<DrawnPose, int> wanted;
    for (const DrawnPose& pose : changed) ++wanted[pose];
    const std::vector<DrawnReference> drawn = ReadDrawnReferences(true);
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const DrawnReference& r = drawn[i];
        const auto it = wanted.find({r.block, r.x, r.y, r.rotation});
        if (it == wanted.end() || it->second == 0 || blocks.parts.count(r.block) == 0) continue;
        --it->second;
        moved.push_back(i);
    }
    if (moved.empty()) return 0;
    return TellFaults(blocks, drawn, moved, ReadLooseOutlines(LayersOfNoPart()));
}

int TellPlacementFaults(CNestingState& state, const std::vector<DrawnPose>& before) {
    std::map<DrawnPose, int> kept;
    for (const DrawnPose& pose : before) ++kept[pose];
    std::vector<DrawnPose> changed;
    for (const DrawnPose& pose : TakeDrawnPoses()) {
        int& same = kept[pose];
        if (same > 0) {
            --same;
        } else {
            changed.push_back(pose);
        }
    }
    return TellFaultsOfPoses(state, changed);
}

int TellSheetFaults(CNestingState& state) {
    const JobBlocks blocks = BlocksOfJob(state);
    const std::vector<DrawnReference> drawn = ReadDrawnReferences(true);
    const DrawnReference loose = ReadLooseOutlines(LayersOfNoPart());
    std::vector<std::size_t> parts;
    int told = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const DrawnReference& r = drawn[i];
        if (blocks.parts.count(r.block) != 0) {
            parts.push_back(i);
        } else if (blocks.known.count(r.block) == 0) {
            PrintLocalized(kReferenceIsNoPart, r.block.c_str(), r.x, r.y);
            ++told;
        }
    }
    if (loose.entities > 0) {
        PrintLocalized(kLooseOutlines, loose.entities, loose.x, loose.y);
        ++told;
    }
    return told + TellFaults(blocks, drawn, parts, loose);
}
