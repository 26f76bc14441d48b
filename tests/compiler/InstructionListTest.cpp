// InstructionList: one text per step, its words handed out as an Instruction of their own.
#include "compiler/InstructionList.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(InstructionList, WordsComeBackAsTheyWereGivenAndStreamTextsAreTidied) {
    const std::vector<Instruction> given = {
        {"LD", "X0"}, {"ADD", "D0", "D1", "D2"}, {"OUT", "T0", "K10"}, {"LD", ""}, {}, {"END"}};
    const InstructionList list(given);
    ASSERT_EQ(list.size(), given.size());
    for (std::size_t step = 0; step < given.size(); ++step)
        EXPECT_EQ(list[step], given[step]) << step;
    EXPECT_EQ(list.Words(2), "OUT T0 K10");
    EXPECT_EQ(std::vector<Instruction>(list.begin(), list.end()), given);

    const struct {
        const char* text;
        Instruction words;
    } cases[] = {
        {"LD X0", {"LD", "X0"}},
        {"  OUT  Y0 ", {"OUT", "Y0"}},
        {"AND= D0 K5", {"AND=", "D0", "K5"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        InstructionList appended;
        appended.AppendWords(c.text);
        EXPECT_EQ(appended[0], c.words) << '"' << c.text << '"';
        EXPECT_EQ(appended, InstructionList{c.words}) << '"' << c.text << '"';
    }
}
