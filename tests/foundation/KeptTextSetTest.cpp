#include "foundation/KeptTextSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts that are prefixes or extensions of each other, the empty text and texts past the room set aside are told
// apart: each is new once, and only once.
TEST(KeptTextSetTest, EachTextIsNewExactlyOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> inserts;
        std::vector<bool> fresh;
    };
    const std::string longText(300, 'x');
    const Case cases[] = {
        {"a repeat", {"window:Bangkok:1", "window:Bangkok:1"}, {true, false}},
        {"prefix then longer", {"window:Bangkok:1", "window:Bangkok:10", "window:Bangkok:10"}, {true, true, false}},
        {"longer then prefix", {"window:Bangkok:10", "window:Bangkok:1", "window:Bangkok:1"}, {true, true, false}},
        {"a suffix of a kept text", {"Chest:Bangkok:1", "Bangkok:1", "Chest:Bangkok:1"}, {true, true, false}},
        {"the empty text", {"a", "", "", "a"}, {true, true, false, false}},
        {"past the room set aside", {longText, longText + "y", longText, "z"}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptTextSet set;
        set.Reserve(64);
        for (size_t i = 0; i < c.inserts.size(); ++i) {
            EXPECT_EQ(set.Insert(c.inserts[i]), c.fresh[i]) << "insert " << i;
            EXPECT_TRUE(set.Contains(c.inserts[i]));
        }
        EXPECT_FALSE(set.Contains("never inserted"));
    }
}

} // namespace
