// Ids by name, for a dictionary's look-ups: one flat table probed in place, so that finding one of tens of
// thousands of names (a drawing keeps a group per cut path) touches a slot and the name's own record, not a chain
// of nodes and a list of ids of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/ids.h"

namespace host::db {

class NameIndex {
public:
    // The ids under `key`, in the order they were added; empty when none.
    std::span<const ObjectId> find(std::string_view key) const;
    void add(std::string_view key, ObjectId id);
    // Takes `id` from under `key`; the key goes when no id is left under it.
    void remove(std::string_view key, ObjectId id);
    void clear();

private:
    // A name and its ids: `one` alone while it has one, else all of them in `many`.
    struct Named {
        std::string key;
        ObjectId one;
        bool hasOne = false;
        std::vector<ObjectId> many;
        std::span<const ObjectId> ids() const {
            if (!many.empty()) return many;
            return hasOne ? std::span<const ObjectId>(&one, 1) : std::span<const ObjectId>();
        }
    };

    static std::uint64_t hashOf(std::string_view key);
    // The slot holding `key` (hash `hash`), or the empty slot where it would go.
    std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
    void grow();

    std::vector<Named> named_;
    // Open addressing with linear probing: 0 is empty, else the hash's upper half over the record's index + 1.
    std::vector<std::uint64_t> slots_;
};

}  // namespace host::db
