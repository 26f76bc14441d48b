#include "compiler/Assemble.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

using Stream = std::vector<std::string>;

std::vector<std::string> Texts(const Assembly& assembly) {
    std::vector<std::string> texts;
    for (const auto& instruction : assembly.instructions)
        texts.push_back(InstructionWords(instruction));
    return texts;
}

} // namespace

TEST(Assemble, MarkersGoAndFirstInstructionsAreFixed) {
    const struct {
        Stream raw;
        Stream list;
        std::vector<int> steps;
    } cases[] = {
        {{"[ ]", "+++", "LD X0", "---", "MPS", "OUT Y0", "===", "MPP", "LD X1", "OUT Y1", "==="},
         {"LD X0", "MPS", "OUT Y0", "MPP", "AND X1", "OUT Y1", "END"},
         {0}},
        {{"[ ]", "===", "[ ]", "==="}, {"END"}, {0, 0}},
        // An empty rung, then one that starts with a series part: LD again after AND.
        {{"[ ]", "===", "[ ]", "+++", "LD X0", "---", "+++", "OUT Y0", "==="},
         {"LD X0", "OUT Y0", "END"},
         {0, 0}},
        {{"[ ]", "LD X0", "OUT Y0", "===", "[ ]", "LD X1", "OUT Y1", "==="},
         {"LD X0", "OUT Y0", "LD X1", "OUT Y1", "END"},
         {0, 2}},
        {{"[ ]", "LD X0", "---", "+++", "LD= D0 #5", "MPS", "OUT Y0", "==="},
         {"LD X0", "AND= D0 #5", "MPS", "OUT Y0", "END"},
         {0}},
        {{"[ ]", "+++", "LDI X0", "+++", "LDP X1", "+++", "LDF X2", "+++", "LD<> D0 D1"},
         {"LDI X0", "ANDP X1", "ANDF X2", "AND<> D0 D1", "END"},
         {0}},
        {{"[ ]", "LD X0", "ADD D0 D1 D2", "+++"}, {"LD X0", "ADD D0 D1 D2", "END"}, {0}},
        {{}, {"END"}, {}},
    };
    for (const auto& c : cases) {
        const Assembly assembly = AssembleInstructionList(c.raw);
        EXPECT_EQ(Texts(assembly), c.list) << c.raw.size();
        EXPECT_EQ(assembly.rungSteps, c.steps) << c.raw.size();
    }
    EXPECT_EQ(AssembleInstructionList({"[ ]", "LD X0", "ADD D0 D1 D2"}).instructions[1].size(), 4u);
}
