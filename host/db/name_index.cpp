// Ids by name in one flat table.
#include "host/db/name_index.h"

#include <algorithm>
#include <functional>

namespace host::db {

namespace {

constexpr std::uint64_t kEmpty = 0;
constexpr std::size_t kFirstSlots = 16;

std::uint64_t slotValue(std::uint64_t hash, std::size_t record) {
    return (hash & 0xffffffff00000000ULL) | (static_cast<std::uint64_t>(record) + 1);
}

std::size_t recordOf(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xffffffffULL) - 1; }

}  // namespace

std::uint64_t NameIndex::hashOf(std::string_view key) {
    // The upper half tells records apart in the slots, the lower picks the slot: mixed so that both vary.
    std::uint64_t h = std::hash<std::string_view>()(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::size_t NameIndex::slotOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t s = slots_[i];
        if (s == kEmpty) return i;
        if ((s >> 32) == (hash >> 32) && named_[recordOf(s)].key == key) return i;
    }
}

std::span<const ObjectId> NameIndex::find(std::string_view key) const {
    if (named_.empty()) return {};
    const std::uint64_t s = slots_[slotOf(key, hashOf(key))];
    return s == kEmpty ? std::span<const ObjectId>() : named_[recordOf(s)].ids();
}

void NameIndex::grow() {
    std::vector<std::uint64_t> slots(std::max(kFirstSlots, slots_.size() * 2), kEmpty);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t r = 0; r < named_.size(); ++r) {
        const std::uint64_t hash = hashOf(named_[r].key);
        std::size_t i = hash & mask;
        while (slots[i] != kEmpty) i = (i + 1) & mask;
        slots[i] = slotValue(hash, r);
    }
    slots_ = std::move(slots);
}

void NameIndex::add(std::string_view key, ObjectId id) {
    // Kept at most half full, so that a probe meets an empty slot soon.
    if ((named_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(key);
    const std::size_t i = slotOf(key, hash);
    if (slots_[i] != kEmpty) {
        Named& n = named_[recordOf(slots_[i])];
        if (n.many.empty()) {
            n.many.push_back(n.one);
            n.hasOne = false;
        }
        n.many.push_back(id);
        return;
    }
    Named n;
    n.key = std::string(key);
    n.one = id;
    n.hasOne = true;
    named_.push_back(std::move(n));
    slots_[i] = slotValue(hash, named_.size() - 1);
}

void NameIndex::remove(std::string_view key, ObjectId id) {
    if (named_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(key, hashOf(key));
    if (slots_[i] == kEmpty) return;
    const std::size_t record = recordOf(slots_[i]);
    Named& n = named_[record];
    if (!n.many.empty()) {
        std::erase(n.many, id);
        if (!n.many.empty()) return;
    } else if (n.hasOne && n.one == id) {
        n.hasOne = false;
    } else {
        return;
    }
    // The name has no id left: its slot is emptied and the slots after it in its run moved back where a probe
    // from their own slot finds them.
    slots_[i] = kEmpty;
    for (std::size_t j = (i + 1) & mask; slots_[j] != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = hashOf(named_[recordOf(slots_[j])].key) & mask;
        // The entry at j may move to the hole at i when its home does not lie cyclically in (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        slots_[j] = kEmpty;
        i = j;
    }
    // The last record takes the place of the removed one.
    const std::size_t last = named_.size() - 1;
    if (record != last) {
        const std::uint64_t hash = hashOf(named_[last].key);
        const std::size_t at = slotOf(named_[last].key, hash);
        named_[record] = std::move(named_[last]);
        slots_[at] = slotValue(hash, record);
    }
    named_.pop_back();
}

void NameIndex::clear() {
    named_.clear();
    slots_.clear();
}

}  // namespace host::db
