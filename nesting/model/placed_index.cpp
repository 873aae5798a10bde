// The grid of placed parts behind the pose tests.
#include "nesting/model/placed_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "nesting/model/nesting_engine.h"

namespace {

// Cells along the sheet's longer side.
constexpr double kCellsAlongSheet = 128.0;

// Only trial poses count here, not committed ones, and only instances on the engine's current
// stock.
bool OnSheet(const CNestingEngine& engine, const PartInstance& instance) {
    return instance.TrialPose && instance.TrialPose->Valid != 0 && instance.Stock == engine.CurrentStock;
}

// Worked example with origin 0, size 50 and count 4: v = -3 gives 0, v = 120 gives floor(2.4) = 2,
// and v = 500 gives 10, clamped to 3. NaN fails c >= 0 and gives 0.
int CellIndex(double v, double origin, double size, int count) {
    const double c = std::floor((v - origin) / size);
    if (!(c >= 0.0)) {
        return 0;  // below the grid, or not a number
    }
    return c >= static_cast<double>(count - 1) ? count - 1 : static_cast<int>(c);
}

}  // namespace

void PlacedPartIndex::Build(const CNestingEngine& engine) {
    // The instance array's address, its size and the stock are recorded so that Update and Near
    // can detect an index gone stale.
    ++builds_;
    instances_ = engine.PartInstances.data();
    instanceCount_ = engine.PartInstances.size();
    stock_ = engine.CurrentStock;
    BoundingBox sheet = BoundingBox::Empty();
    if (engine.CurrentStockInstance != nullptr && engine.CurrentStockInstance->Type != nullptr) {
        sheet = engine.CurrentStockInstance->Type->OuterBox;
    }
    const double w = sheet.maxX - sheet.minX;
    const double h = sheet.maxY - sheet.minY;
    // Cells about as large as the parts (a part then reaches a few cells, and a cell holds a few parts), but
    // no more than kCellsAlongSheet along the sheet's longer side.
    double sides = 0.0;
    // Averages the longer box side over every instance whose type has a finite, positive box.
    std::size_t parts = 0;
    for (const PartInstance& instance : engine.PartInstances) {
        if (instance.Type != nullptr) {
            const BoundingBox& b = instance.Type->OuterBox;
            const double side = std::max(b.maxX - b.minX, b.maxY - b.minY);
            if (std::isfinite(side) && side > 0.0) {
                sides += side;
                ++parts;
            }
        }
    }
    const double partSide = parts > 0 ? sides / static_cast<double>(parts) : 0.0;
    if (std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0) {
        // Worked example: a 3000 x 1500 sheet with parts averaging 200 gives max(23.4375, 200) =
        // 200, so 15 columns and 8 rows. With no measurable parts it gives 23.4375, so 128 columns
        // and 64 rows.
        cellSize_ = std::max(std::max(w, h) / kCellsAlongSheet, std::min(partSide, std::max(w, h)));
        originX_ = sheet.minX;
        originY_ = sheet.minY;
        columns_ = std::max(1, static_cast<int>(std::ceil(w / cellSize_)));
        rows_ = std::max(1, static_cast<int>(std::ceil(h / cellSize_)));
    } else {
        // No sheet box to lay a grid on: one cell holds every part.
        cellSize_ = 1.0;
        originX_ = originY_ = 0.0;
        columns_ = rows_ = 1;
    }
    // The cells keep their buffers from one build to the next.
    const std::size_t cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Cells are reallocated only when their count changes. Otherwise clear() keeps each cell's
    // capacity.
    if (cells_.size() != cellCount) {
        cells_.assign(cellCount, {});
    } else {
        for (std::vector<std::int32_t>& cell : cells_) {
            cell.clear();
        }
    }
    // Every instance's held range is reset. Update reads held.x0 <= held.x1 as meaning the
    // instance sits in the grid.
    held_.assign(instanceCount_, Cells{});
    // Stamps and query_ are reset together, so an old stamp can never equal the current query.
    if (stamp_.size() != instanceCount_) {
        stamp_.assign(instanceCount_, 0);
        query_ = 0;
    }
    for (std::size_t i = 0; i < instanceCount_; ++i) {
        const PartInstance& instance = engine.PartInstances[i];
        if (OnSheet(engine, instance)) {
            Insert(static_cast<int>(i), instance.TrialPose->Box);
        }
    }
    built_ = true;
}

// Raising x1 and y1 to at least x0 and y0 makes even a box whose maximum maps lower than its
// minimum cover one cell.
PlacedPartIndex::Cells PlacedPartIndex::CellsOf(const BoundingBox& box) const {
    // Each side's cell once: every pose test and every committed pose asks this.
    const int x0 = CellIndex(box.minX, originX_, cellSize_, columns_);
    const int y0 = CellIndex(box.minY, originY_, cellSize_, rows_);
    return {x0, y0, std::max(CellIndex(box.maxX, originX_, cellSize_, columns_), x0),
            std::max(CellIndex(box.maxY, originY_, cellSize_, rows_), y0)};
}

void PlacedPartIndex::Insert(int i, const BoundingBox& box) {
    Cells c = CellsOf(box);
    // A reversed box or one with NaN sides is put in every cell, so no query can miss it.
    if (!(box.minX <= box.maxX) || !(box.minY <= box.maxY)) {
        c = {0, 0, columns_ - 1, rows_ - 1};  // a box that is not one: held everywhere
    }
    held_[static_cast<std::size_t>(i)] = c;
    for (int y = c.y0; y <= c.y1; ++y) {
        for (int x = c.x0; x <= c.x1; ++x) {
            // Cells are stored row by row: index = y * columns_ + x.
            cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)]
                .push_back(i);
        }
    }
}

// Each cell holds i at most once, because Insert pushes it once per cell. Swapping with the last
// entry and popping reorders the cell, which is why Near sorts its result.
void PlacedPartIndex::Remove(int i) {
    Cells& c = held_[static_cast<std::size_t>(i)];
    for (int y = c.y0; y <= c.y1; ++y) {
        for (int x = c.x0; x <= c.x1; ++x) {
            std::vector<std::int32_t>& cell =
                cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)];
            const auto at = std::find(cell.begin(), cell.end(), i);
            if (at != cell.end()) {
                *at = cell.back();
                cell.pop_back();
            }
        }
    }
    // Marks the instance as held nowhere, so that a later Remove of it does nothing.
    c = Cells{};
}

void PlacedPartIndex::Update(const CNestingEngine& engine, int i) {
    // Any mismatch with the last build, or an index out of range, only marks the index unbuilt.
    // The next Near then rebuilds it from scratch.
    if (!built_ || instances_ != engine.PartInstances.data() || instanceCount_ != engine.PartInstances.size() ||
        stock_ != engine.CurrentStock || i < 0 || static_cast<std::size_t>(i) >= instanceCount_) {
        built_ = false;
        return;
    }
    const PartInstance& instance = engine.PartInstances[static_cast<std::size_t>(i)];
    const bool onSheet = OnSheet(engine, instance);
    const Cells& held = held_[static_cast<std::size_t>(i)];
    // Fast path: the instance is still on the sheet, already held, and its new box covers exactly
    // the same cells.
    if (onSheet && held.x0 <= held.x1) {
        const BoundingBox& box = instance.TrialPose->Box;
        if (box.minX <= box.maxX && box.minY <= box.maxY) {
            const Cells c = CellsOf(box);
            if (c.x0 == held.x0 && c.y0 == held.y0 && c.x1 == held.x1 && c.y1 == held.y1) {
                return;  // a small move within the same cells
            }
        }
    }
    // Otherwise the instance leaves its old cells. It is reinserted only while it stays on the
    // sheet.
    Remove(i);
    if (onSheet) {
        Insert(i, instance.TrialPose->Box);
    }
}

// Caches, for up to two lists told apart by address, each instance's first position among the
// first count entries. If the cached copy is a prefix of the list and count has not shrunk, only
// new entries are scanned. Example: cached {4,7}, list {4,7,4} with count 3 scans only position 2,
// and first[4] stays 0.
const std::vector<std::int32_t>& PlacedPartIndex::Positions(const std::vector<std::int32_t>& list, int count) {
    ListPositions* entry = nullptr;
    for (ListPositions& l : lists_) {
        if (l.list == &list) {
            entry = &l;
        }
    }
    if (entry == nullptr) {
        // When neither slot holds this list, the two slots are reused in turn.
        entry = &lists_[nextList_];
        nextList_ = (nextList_ + 1) % 2;
        entry->list = &list;
        entry->copy.clear();
        entry->first.clear();
    }
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t kept = entry->copy.size();
    // A first table sized for a different instance count forces a full rescan.
    const bool sameStart = kept <= n && entry->first.size() == instanceCount_ &&
                           (kept == 0 || std::memcmp(list.data(), entry->copy.data(), kept * sizeof(std::int32_t)) == 0);
    std::size_t from = kept;
    if (!sameStart) {
        entry->copy.clear();
        entry->first.assign(instanceCount_, -1);
        from = 0;
    }
    for (std::size_t c = from; c < n; ++c) {
        const std::int32_t q = list[c];
        entry->copy.push_back(q);
        // Negative or out-of-range entries are skipped and keep no position.
        if (q >= 0 && static_cast<std::size_t>(q) < instanceCount_ && entry->first[static_cast<std::size_t>(q)] < 0) {
            entry->first[static_cast<std::size_t>(q)] = static_cast<std::int32_t>(c);
        }
    }
    return entry->first;
}

// Answers the on-sheet instances in cells the box reaches that appear among the first count
// entries of list, ordered by their first position there. The answer is valid until the next call.
const std::vector<std::int32_t>& PlacedPartIndex::Near(const CNestingEngine& engine,
                                                       const std::vector<std::int32_t>& list, int count,
                                                       const BoundingBox& box) {
    if (!built_ || instances_ != engine.PartInstances.data() || instanceCount_ != engine.PartInstances.size() ||
        stock_ != engine.CurrentStock) {
        Build(engine);
    }
    near_.clear();
    count = std::clamp(count, 0, static_cast<int>(list.size()));
    const std::vector<std::int32_t>& first = Positions(list, count);
    // On wraparound to 0, all stamps are cleared so that no old stamp matches the new query.
    if (++query_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        query_ = 1;
    }
    Cells c = CellsOf(box);
    if (!(box.minX <= box.maxX) || !(box.minY <= box.maxY)) {
        c = {0, 0, columns_ - 1, rows_ - 1};
    }
    for (int y = c.y0; y <= c.y1; ++y) {
        for (int x = c.x0; x <= c.x1; ++x) {
            for (const std::int32_t q :
                 cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)]) {
                // An instance held in several cells is considered only once per query.
                std::uint32_t& seen = stamp_[static_cast<std::size_t>(q)];
                if (seen == query_) {
                    continue;
                }
                seen = query_;
                const std::int32_t at = first[static_cast<std::size_t>(q)];
                if (at >= 0 && at < count) {
                    near_.push_back(q);
                }
            }
        }
    }
    // Sorting by first position gives the answer in the list's order, whatever order the cells
    // hold their entries in.
    std::sort(near_.begin(), near_.end(), [&first](std::int32_t a, std::int32_t b) {
        return first[static_cast<std::size_t>(a)] < first[static_cast<std::size_t>(b)];
    });
    return near_;
}
