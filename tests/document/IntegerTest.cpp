#include "document/Integer.h"
#include "document/Error.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(StrToInt, AcceptsDecimalSignsAndHex) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},    {"16", 16},  {"-5", -5},   {"+7", 7},
        {" 12", 12}, {"$1F", 31}, {"0x10", 16}, {"2147483647", 2147483647},
        {"", {}},    {"12 ", {}}, {"X1A", {}},  {"2147483648", {}},
        {"-", {}},   {"$", {}},   {"1.5", {}},  {"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, QuotesTheTextInItsError) {
    try {
        StrToInt("X1A");
        FAIL();
    } catch (const TorvaleError& error) {
        EXPECT_STREQ(error.what(), "'X1A' is not a valid integer value");
    }
}
