// The flat name index against a plain map: after every add and remove of a long random run, every name answers the
// same ids in the same order, through growth, collisions of the slot and removals from the middle of a probe run.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "host/db/name_index.h"

namespace host::db {
namespace {

TEST(NameIndex, AnswersAsAMapThroughAddsAndRemoves) {
    // Ids are only compared, never opened: any database pointer will do.
    Database* const db = reinterpret_cast<Database*>(std::uintptr_t{0x1000});
    for (const int names : {3, 40, 2000}) {
        SCOPED_TRACE(names);
        std::mt19937 random(static_cast<unsigned>(names));
        NameIndex index;
        std::map<std::string, std::vector<ObjectId>> model;
        const auto nameOf = [](int n) { return "DOROZ_" + std::to_string(n); };
        const auto agree = [&](int step) {
            for (int n = 0; n < names; ++n) {
                const std::string name = nameOf(n);
                const auto found = index.find(name);
                const auto it = model.find(name);
                const std::vector<ObjectId> expected = it == model.end() ? std::vector<ObjectId>() : it->second;
                ASSERT_EQ(std::vector<ObjectId>(found.begin(), found.end()), expected)
                    << "step " << step << ", " << name;
            }
            ASSERT_TRUE(index.find("DOROZ_").empty());
        };
        std::uint32_t next = 1;
        for (int step = 0; step < 3000; ++step) {
            const std::string name = nameOf(static_cast<int>(random() % static_cast<unsigned>(names)));
            std::vector<ObjectId>& ids = model[name];
            if (ids.empty() || random() % 3 != 0) {
                // Now and then a second and third id under one name.
                const ObjectId id(db, next++);
                index.add(name, id);
                ids.push_back(id);
            } else {
                const ObjectId id = ids[random() % ids.size()];
                index.remove(name, id);
                std::erase(ids, id);
                index.remove(name, ObjectId(db, 0));  // an id the name does not hold changes nothing
            }
            if (ids.empty()) model.erase(name);
            if (names > 100 && step % 97 != 0) continue;
            agree(step);
            if (HasFatalFailure()) return;
        }
        agree(-1);
        index.clear();
        EXPECT_TRUE(index.find(nameOf(0)).empty());
    }
}

}  // namespace
}  // namespace host::db
