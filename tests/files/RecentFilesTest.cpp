// The recent files: the newest first, each once, eight at most.
#include "files/RecentFiles.h"

#include <gtest/gtest.h>

using namespace torvale;
using Files = std::vector<std::string>;

TEST(RecentFiles, NewestFirstEachOnceEightAtMost) {
    const struct {
        Files before;
        const char* name;
        Files after;
    } cases[] = {
        {{}, "a", {"a"}},
        {{"a", "b"}, "c", {"c", "a", "b"}},
        {{"a", "b", "c"}, "b", {"b", "a", "c"}},
        {{"a", "b", "c"}, "a", {"a", "b", "c"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithRecentFile(c.before, c.name), c.after) << c.name;
    EXPECT_EQ(WithoutRecentFile({"a", "b", "c"}, "b"), (Files{"a", "c"}));
    EXPECT_EQ(WithoutRecentFile({"a"}, "x"), (Files{"a"}));
}
