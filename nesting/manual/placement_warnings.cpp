// Relating the parts a manual command placed to the others and to the stock.
#include "nesting/manual/placement_warnings.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/sys/number_text.h"

#include "nesting/job/job_file_layout.h"
#include "nesting/manual/drawn_geometry.h"
#include "nesting/manual/manual_messages.h"
#include "nesting/result/sheet_drawing.h"

std::vector<DrawnPose> TakeDrawnPoses() {
    std::vector<DrawnPose> poses;
    for (const DrawnReference& r : ReadDrawnReferences(false)) poses.push_back({r.block, r.x, r.y, r.rotation});
    return poses;
}

namespace {

std::string PlaceKey(const DrawnPose& pose) {
    return pose.block + host::sys::formatC("@%.6f,%.6f,%.6f", pose.x, pose.y, pose.rotation);
}

}  // namespace

int TellFaultsOfPoses(CNestingState& state, const std::vector<DrawnPose>& changed, bool once) {
    if (changed.empty()) return 0;
    std::set<std::string> parts;
    const int types = std::min(state.PartTypeCount, static_cast<int>(state.PartTypes.size()));
    for (int t = 0; t < types; ++t) {
        const PartType& type = state.PartTypes[static_cast<std::size_t>(t)];
        if (type.Kind != kKindClamp && type.BlockName != kClampBlockName) parts.insert(type.BlockName);
    }
    std::string stockBlock;
    if (const std::optional<int> stock = StockOfSheet(state, state.ShownSheet)) {
        const PartType* type = state.StockInstances[static_cast<std::size_t>(*stock)].Type;
        if (type) stockBlock = type->BlockName;
    }

    std::map<DrawnPose, int> wanted;
    for (const DrawnPose& pose : changed) ++wanted[pose];
    const std::vector<DrawnReference> drawn = ReadDrawnReferences(true);
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const DrawnReference& r = drawn[i];
        const auto it = wanted.find({r.block, r.x, r.y, r.rotation});
        if (it == wanted.end() || it->second == 0 || parts.count(r.block) == 0) continue;
        --it->second;
        moved.push_back(i);
    }
    const DrawnReference* stock = nullptr;
    for (const DrawnReference& r : drawn)
        if (!stockBlock.empty() && r.block == stockBlock) stock = &r;

    int told = 0;
    for (const std::size_t i : moved) {
        const DrawnReference& part = drawn[i];
        const std::string key = PlaceKey({part.block, part.x, part.y, part.rotation});
        if (once && state.ToldPlacements.count(key) != 0) continue;
        bool faulty = false;
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            const DrawnReference& other = drawn[j];
            if (j == i || &other == stock || (parts.count(other.block) == 0 && other.block != kClampBlockName)) continue;
            // two moved parts over each other are told once
            if (j < i && std::find(moved.begin(), moved.end(), j) != moved.end()) continue;
            if (!DrawnPartsOverlap(part, other)) continue;
            PrintLocalized(kPartOverlapsPart, part.block.c_str(), part.x, part.y, other.block.c_str(), other.x, other.y);
            faulty = true;
            ++told;
        }
        if (stock && DrawnPartLeavesStock(part, *stock)) {
            PrintLocalized(kPartLeavesStock, part.block.c_str(), part.x, part.y, stock->block.c_str());
            faulty = true;
            ++told;
        }
        if (faulty) state.ToldPlacements.insert(key);
    }
    return told;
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
    return TellFaultsOfPoses(state, changed, false);
}
