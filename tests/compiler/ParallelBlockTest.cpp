#include "compiler/ParallelBlock.h"
#include "compiler/Build.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

namespace {

std::vector<std::string> ListOf(const std::vector<std::string>& rows) {
    const RowList ladder = Ladder(rows);
    BuildState build;
    if (!BuildProgram(ladder, test::EditorOf(ladder), build)) return {build.compilerList.back()};
    std::vector<std::string> list;
    for (const auto& instruction : build.InstructionList)
        list.push_back(InstructionWords(instruction));
    return list;
}

using List = std::vector<std::string>;

} // namespace

TEST(ParallelBlock, SingleBranchesFoldIntoOrForms) {
    const struct {
        const char* branch; // row 1, joined to row 0 right of column 0
        List list;
    } cases[] = {
        {"|X2", {"LD X0", "OR X2", "AND X1", "OUT Y0", "END"}},
        {"|!X2", {"LD X0", "ORI X2", "AND X1", "OUT Y0", "END"}},
        {"|^X2", {"LD X0", "ORP X2", "AND X1", "OUT Y0", "END"}},
        {"|_X2", {"LD X0", "ORF X2", "AND X1", "OUT Y0", "END"}},
        {"|=D0,#5", {"LD X0", "OR= D0 #5", "AND X1", "OUT Y0", "END"}},
        {"|<>D0,#5", {"LD X0", "OR<> D0 #5", "AND X1", "OUT Y0", "END"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListOf({"X0 X1 - - - - - - - - - (Y0)",
                          std::string(c.branch) + " . . . . . . . . . . ."}),
                  c.list)
            << c.branch;
    }
}

TEST(ParallelBlock, LongerBranchesKeepLdAndOrb) {
    // Two instructions in the second branch, and a wire between a contact and the line.
    EXPECT_EQ(ListOf({"X0 - X1 - - - - - - - - (Y0)", "X2 X3 |- . . . . . . . . ."}),
              (List{"LD X0", "AND X1", "LD X2", "AND X3", "ORB", "OUT Y0", "END"}));
    // INV stays its own instruction inside a branch.
    EXPECT_EQ(
        ListOf({"X0 / X1 - - - - - - - - (Y0)", "X2 X3 |X4 . . . . . . . . ."}),
        (List{"LD X0", "INV", "AND X1", "LD X2", "AND X3", "AND X4", "ORB", "OUT Y0", "END"}));
}

TEST(ParallelBlock, NestedBlockOfTheWorkedExample) {
    // A·B + (C + D)·E
    EXPECT_EQ(ListOf({"A B - - - - - - - - - (Y0)", "C |E . . . . . . . . . .",
                      "|D . . . . . . . . . . ."}),
              (List{"LD A", "AND B", "LD C", "OR D", "AND E", "ORB", "OUT Y0", "END"}));
}

TEST(ParallelBlock, ThreeBranchesAtOneLine) {
    EXPECT_EQ(ListOf({"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .",
                      "|X3 . . . . . . . . . . ."}),
              (List{"LD X0", "OR X2", "OR X3", "AND X1", "OUT Y0", "END"}));
}

TEST(ParallelBlock, FoldingWorksOnTheFlattenedTree) {
    BranchTree tree;
    tree.nodes = {{"vek", {1}}, {"0*LD X0\r\n", {}}};
    EXPECT_TRUE(FlattenBranchTree(tree).empty()); // one branch at the outer line
    EXPECT_EQ(FoldOrBranches(
                  {"0*LD A\r\nAND B\r\n", "2*LD C\r\n", "3*LD D\r\n", "ORB", "1*AND E\r\n", "ORB"}),
              (List{"LD A", "AND B", "LD C", "OR D", "AND E", "ORB"}));
    EXPECT_EQ(FoldOrBranches({"0*LD X0\r\n", "1*LD= D0 #5\r\n", "ORB"}),
              (List{"LD X0", "OR= D0 #5"}));
    EXPECT_EQ(FoldOrBranches({"0*LD X0\r\n", "1*LD X1\r\nAND X2\r\n", "ORB"}),
              (List{"LD X0", "LD X1", "AND X2", "ORB"}));
}
