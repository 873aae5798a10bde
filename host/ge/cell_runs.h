// Items filed under the keys of grid cells: one run sorted by key and item, found through an open table of keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::ge {

// The key of the grid cell (x, y).
inline std::uint64_t cellKey(std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y);
}

// A grid's cells made a list each (a memory block for each of a dense drawing's cells or ends); here every item
// lies in one flat run instead. Two cells whose keys are equal share their items, which only adds candidates
// that the callers' exact tests then refuse.
template <class Item>
class CellRuns {
public:
    // Files `item` under the key `cell`; index() must follow before any lookup.
    void add(std::uint64_t cell, Item item) { entries_.push_back({cell, item}); }
    void reserve(std::size_t items) { entries_.reserve(items); }

    // Sorts the run and makes the table of the keys.
    void index() {
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.item < b.item; });
        std::size_t slots = 16;
        while (slots < 2 * entries_.size()) slots *= 2;
        mask_ = slots - 1;
        first_.assign(slots, kEmpty);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i > 0 && entries_[i].key == entries_[i - 1].key) continue;
            std::size_t slot = spread(entries_[i].key) & mask_;
            while (first_[slot] != kEmpty) slot = (slot + 1) & mask_;
            first_[slot] = i;
        }
    }

    // Calls `take` with each item filed under `key`, ascending.
    template <class Take>
    void forEach(std::uint64_t key, Take take) const {
        if (first_.empty()) return;
        for (std::size_t slot = spread(key) & mask_; first_[slot] != kEmpty; slot = (slot + 1) & mask_) {
            if (entries_[first_[slot]].key != key) continue;
            for (std::size_t i = first_[slot]; i < entries_.size() && entries_[i].key == key; ++i)
                take(entries_[i].item);
            return;
        }
    }

private:
    static constexpr std::size_t kEmpty = ~std::size_t{0};

    struct Entry {
        std::uint64_t key;
        Item item;
    };

    // The slot a key starts looking from: its bits mixed so that neighbouring cells spread over the table.
    static std::size_t spread(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }

    std::vector<Entry> entries_;
    std::vector<std::size_t> first_;  // the first of each key's items in entries_, or kEmpty
    std::size_t mask_ = 0;
};

}  // namespace host::ge
