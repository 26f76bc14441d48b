#include "app/StartArguments.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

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

// Without any screen Qt would end the program, so wrong usage is said before it starts.
TEST(StartArguments, AScreenIsGivenByTheEnvironmentOrByPlatform) {
    const struct {
        std::vector<std::string> args;
        const char *display, *wayland, *platform;
        bool given;
    } cases[] = {
        {{"--bogus"}, nullptr, nullptr, nullptr, false},
        {{"--bogus"}, "", "", "", false},
        {{}, ":0", nullptr, nullptr, true},
        {{}, nullptr, "wayland-0", nullptr, true},
        {{}, nullptr, nullptr, "offscreen", true},
        {{"-platform", "offscreen"}, nullptr, nullptr, nullptr, true},
        {{"--platform=offscreen"}, nullptr, nullptr, nullptr, true},
        {{"--", "-platform"}, nullptr, nullptr, nullptr, false}, // a program file of that name
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformGiven(c.args, c.display, c.wayland, c.platform), c.given)
            << testing::PrintToString(c.args);
}

TEST(StartArguments, OneProgramOrAClearError) {
    EXPECT_EQ(ParseStartArguments({}).program, std::nullopt);
    EXPECT_EQ(ParseStartArguments({"prog.txt"}).program, "prog.txt");
    EXPECT_EQ(ParseStartArguments({"--", "-odd.txt"}).program, "-odd.txt");

    EXPECT_EQ(ParseStartArguments({"--frobnicate"}).error, "unknown option '--frobnicate'");
    EXPECT_EQ(ParseStartArguments({"a.txt", "b.txt"}).error, "one program at a time, not 2");
    EXPECT_EQ(ParseStartArguments({"a.txt"}).error, "");
}

TEST(StartArguments, AProgramThatIsNoFileIsNamedWithTheReason) {
    const test::TempFolder temp;
    const std::string program = temp.Path("prog.txt");
    std::ofstream(program) << "";
    const std::string missing = temp.Path("missing.txt");
    const std::string folder = temp.Folder().string();
    EXPECT_EQ(StartProgramNotice(program), "");
    EXPECT_EQ(StartProgramNotice(missing),
              "torvale: cannot open '" + missing + "': no such file; the ladder starts empty\n");
    EXPECT_EQ(StartProgramNotice(folder),
              "torvale: cannot open '" + folder + "': is a directory; the ladder starts empty\n");
}
