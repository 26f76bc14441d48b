#include "document/SplitFields.h"

#include <gtest/gtest.h>

using torvale::SplitFields;

TEST(SplitFields, BlanksAndDelimitersSeparateAlike) {
    const struct {
        const char* text;
        char delimiter;
        std::vector<std::string> items;
    } cases[] = {
        {"", ';', {}},
        {"   ", ';', {}},
        {"a;;b", ';', {"a", "", "b"}},
        {"a;", ';', {"a", ""}},
        {";", ';', {"", ""}},
        {"SET,M000", ',', {"SET", "M000"}},
        {"SET M000", ',', {"SET", "M000"}},
        {" SET , M000 ", ',', {"SET", "M000"}},
        {"a\tb\x01"
         "c",
         ';',
         {"a", "b", "c"}},
        {"0@0&0@0&0&0&0@0", '@', {"0", "0&0", "0&0&0&0", "0"}},
        {"X0.Y1", '.', {"X0", "Y1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFields(c.text, c.delimiter), c.items) << '"' << c.text << '"';
}

TEST(SplitFields, QuotedItemsKeepBlanksDelimitersAndDoubledQuotes) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"\"a b\",c", {"a b", "c"}},
        {"\"a,b\"", {"a,b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\",x", {"", "x"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"a\"b", {"a\"b"}},
        // An unterminated quote keeps the rest of the text as its item.
        {"\"open ,end", {"open ,end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFields(c.text, ','), c.items) << c.text;
}

TEST(SplitFields, HighCharactersBelongToItems) {
    const std::string text = "\xe4\xb0;\xff";
    EXPECT_EQ(SplitFields(text, ';'), (std::vector<std::string>{"\xe4\xb0", "\xff"}));
}
