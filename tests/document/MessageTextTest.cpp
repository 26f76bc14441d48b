// Quoted texts show every byte; counts take the right noun form.
#include "document/MessageText.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(MessageText, QuotedShowsInvisibleBytesAsHex) {
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"", "''"},
        {"X1A", "'X1A'"},
        {"\xEF\xBB\xBF"
         "4",
         "'\\xEF\\xBB\\xBF4'"}, // a UTF-8 byte order mark
        {"a\tb\r\n", "'a\\x09b\\x0D\\x0A'"},
        {std::string("K\0"
                     "5",
                     3),
         "'K\\x005'"},
        {"\x7F", "'\\x7F'"},
        {"\xDC"
         "bung",
         "'\\xDCbung'"}, // a lone 8-bit byte
        {"\xC3\x9C"
         "bung.txt",
         "'\xC3\x9C"
         "bung.txt'"},       // whole UTF-8 letters stay
        {"\xC3", "'\\xC3'"}, // a sequence cut short
        {"a\xE2\x80\x8B"
         "b",
         "'a\\xE2\\x80\\x8Bb'"}, // zero-width space
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quoted(c.text), c.quoted);
}

TEST(MessageText, CountOfTakesTheNounForm) {
    EXPECT_EQ(CountOf(0, "cell"), "0 cells");
    EXPECT_EQ(CountOf(1, "cell"), "1 cell");
    EXPECT_EQ(CountOf(13, "cell"), "13 cells");
    EXPECT_EQ(CountOf(1, "byte"), "1 byte");
    EXPECT_EQ(CountOf(2, "entry", "entries"), "2 entries");
}
