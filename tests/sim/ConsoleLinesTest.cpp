// The console's input cut into lines: a line of up to 4096 bytes is a command, a longer
// one is refused once and dropped up to its newline.
#include "sim/ConsoleLines.h"

#include <gtest/gtest.h>

using namespace torvale::sim;
using Lines = std::vector<std::optional<std::string>>;

TEST(ConsoleLines, CutsAtNewlinesAndRefusesALineTooLong) {
    const std::string longest(LongestConsoleLine, 'x');
    const struct {
        const char* what;
        std::vector<std::string> chunks;
        Lines lines;
    } cases[] = {
        {"two lines", {"show\nX3 on\n"}, {"show", "X3 on"}},
        {"a line over chunks", {"sh", "o", "w\nqu", "it\n"}, {"show", "quit"}},
        {"an unfinished line waits", {"show"}, {}},
        {"the longest line", {longest + "\n"}, {longest}},
        {"one byte more", {longest + "x\nshow\n"}, {std::nullopt, "show"}},
        {"too long over chunks",
         {longest, "x", std::string(9000, 'y'), "\nshow\n"},
         {std::nullopt, "show"}},
        {"empty lines stay", {"\n\n"}, {"", ""}},
    };
    for (const auto& c : cases) {
        ConsoleLines console;
        Lines lines;
        for (const auto& chunk : c.chunks)
            for (auto& line : console.Take(chunk))
                lines.push_back(std::move(line));
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}
