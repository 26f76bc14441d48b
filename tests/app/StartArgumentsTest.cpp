#include "app/StartArguments.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(StartArguments, HelpAndVersionAreFoundWhereverTheyStand) {
    const struct {
        std::vector<std::string> args;
        EarlyRequest request;
    } cases[] = {
        {{}, EarlyRequest::None},
        {{"prog.txt"}, EarlyRequest::None},
        {{"--version"}, EarlyRequest::Version},
        {{"prog.txt", "--help"}, EarlyRequest::Help},
        {{"-h"}, EarlyRequest::Help},
        {{"--", "--help"}, EarlyRequest::None}, // a program file named --help
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindEarlyRequest(c.args), c.request) << testing::PrintToString(c.args);
}

TEST(StartArguments, OneProgramOrAClearError) {
    EXPECT_EQ(ParseStartArguments({}).program, std::nullopt);
    EXPECT_EQ(ParseStartArguments({"prog.txt"}).program, "prog.txt");
    EXPECT_EQ(ParseStartArguments({"--", "-odd.txt"}).program, "-odd.txt");

    EXPECT_EQ(ParseStartArguments({"--frobnicate"}).error, "unknown option '--frobnicate'");
    EXPECT_EQ(ParseStartArguments({"a.txt", "b.txt"}).error, "one program at a time, not 2");
    EXPECT_EQ(ParseStartArguments({"a.txt"}).error, "");
}
