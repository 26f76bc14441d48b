// TextList: texts kept end to end in blocks come back whole, across block ends and beyond a block's
// size.
#include "compiler/TextList.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(TextList, EveryTextComesBackWholeAcrossBlocks) {
    std::vector<std::string> texts;
    for (int i = 0; i < 120000; ++i)
        texts.push_back(i % 7 == 0 ? std::string() : "LD X" + std::to_string(i));
    texts.insert(texts.begin() + 50000, std::string(600000, 'A')); // longer than a block
    texts.push_back(std::string(300000, 'B'));
    texts.push_back("END");

    const TextList list(texts);
    ASSERT_EQ(list.size(), texts.size());
    std::size_t i = 0;
    for (std::string_view text : list) {
        ASSERT_EQ(text, texts[i]) << i;
        ASSERT_EQ(list[i], texts[i]) << i;
        ++i;
    }
    EXPECT_EQ(list.back(), "END");

    TextList copy;
    for (const auto& text : texts)
        copy.push_back(text);
    EXPECT_EQ(copy, list);
    copy.push_back("");
    EXPECT_FALSE(copy == list);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy, TextList{});
}
