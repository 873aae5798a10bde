// The handle index against a plain map: handles given out one after another, after gaps, below the last one
// (a file's records in another order) and taken back, every handle near them asked after each change.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "host/db/handle_index.h"

namespace host::db {
namespace {

TEST(HandleIndex, FindsWhatAMapFindsThroughGapsOutOfOrderHandlesAndRemovals) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 random(seed);
        HandleIndex index;
        std::map<std::uint64_t, std::uint32_t> model;
        std::uint64_t next = 1 + random() % 50;
        std::uint32_t slot = 0;
        const auto agree = [&](int step) {
            const std::uint64_t top = next + 5;
            for (std::uint64_t h = 0; h <= top; ++h) {
                const auto it = model.find(h);
                const std::optional<std::uint32_t> expected =
                    it == model.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
                ASSERT_EQ(index.find(h), expected) << "step " << step << ", handle " << h;
            }
            ASSERT_FALSE(index.find(std::numeric_limits<std::uint64_t>::max()).has_value());
            ASSERT_EQ(index.size(), model.size());
        };
        for (int step = 0; step < 600; ++step) {
            const unsigned what = unsigned(random() % 10);
            if (what < 6) {
                // The next handle, or one after a gap.
                next += what < 4 ? 1 : 1 + random() % 20;
                index.insert(next, slot);
                model[next] = slot++;
            } else if (what < 8) {
                // A handle below the last that is not given out.
                const std::uint64_t h = random() % (next + 1);
                if (model.count(h) == 0) {
                    index.insert(h, slot);
                    model[h] = slot++;
                }
            } else if (!model.empty()) {
                auto it = model.begin();
                std::advance(it, std::ptrdiff_t(random() % model.size()));
                index.erase(it->first);
                model.erase(it);
            }
            agree(step);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace host::db
