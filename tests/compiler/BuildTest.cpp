#include "compiler/Build.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

namespace {

using Lines = std::vector<std::string>;

const std::vector<std::string> RungA = {"X0 X1 - - - - - - - - - (Y0)",
                                        "|X2 . . . . . . . . . . ."};

bool Build(const std::vector<std::string>& rows, BuildState& build) {
    const RowList ladder = Ladder(rows);
    return BuildProgram(ladder, test::EditorOf(ladder), build);
}

} // namespace

TEST(Build, SuccessfulBuildWritesFourLines) {
    BuildState build;
    EXPECT_TRUE(Build(RungA, build));
    EXPECT_EQ(build.compilerList,
              (Lines{"Build target PLC...", "Ladder count:2(s)", "cmd-list count:5(s)",
                     "Translation to cmd-list successful..."}));
    EXPECT_TRUE(build.BuildReady);
    EXPECT_EQ(build.RungTable, (Lines{"0.1"}));
    EXPECT_EQ(build.RungSteps, (std::vector<int>{0}));
    EXPECT_EQ(InstructionText(1, build.InstructionList[1]), "1 OR X2");

    const auto first = build.InstructionList;
    EXPECT_TRUE(Build(RungA, build));
    EXPECT_EQ(build.InstructionList, first);
}

TEST(Build, EmptyRowsAndEmptyDocumentsGiveEnd) {
    BuildState build;
    EXPECT_TRUE(Build({". . . . . . . . . . . .", ". . . . . . . . . . . ."}, build));
    EXPECT_EQ(build.compilerList[1], "Ladder count:2(s)");
    EXPECT_EQ(build.compilerList[2], "cmd-list count:1(s)");
    EXPECT_EQ(build.RungSteps, (std::vector<int>{0, 0}));

    EXPECT_TRUE(Build({}, build));
    EXPECT_EQ(build.compilerList[1], "Ladder count:0(s)");
    EXPECT_EQ(build.InstructionList, (std::vector<Instruction>{{"END"}}));
    EXPECT_TRUE(build.RungTable.empty());
}

TEST(Build, FailuresKeepWhatTheLastGoodBuildLeft) {
    BuildState build;
    ASSERT_TRUE(Build(RungA, build));
    const auto list = build.InstructionList;

    // A structure error changes nothing but the messages.
    EXPECT_FALSE(Build({"X0 . . . . . . . . . . ."}, build));
    EXPECT_EQ(build.compilerList.back(), "Error:#6.2.(1-0)");
    EXPECT_EQ(build.compilerList.size(), 3u);
    EXPECT_TRUE(build.BuildReady);
    EXPECT_EQ(build.RungTable, (Lines{"0.1"}));
    EXPECT_EQ(build.InstructionList, list);

    // A translation error replaces the rungs and clears BuildReady, nothing else.
    EXPECT_FALSE(Build(
        {". . . . . . . . . . . .", "X0 X1 - - - - - - - - - (Y0)", "- |X2 . . . . . . . . . ."},
        build));
    EXPECT_EQ(build.compilerList.back(), "Error:#8.(0-2)");
    EXPECT_FALSE(build.BuildReady);
    EXPECT_TRUE(build.TranslateFailed);
    EXPECT_EQ(build.RungTable, (Lines{"0.0", "1.2"}));
    EXPECT_EQ(build.InstructionList, list);
    EXPECT_EQ(build.RungSteps, (std::vector<int>{0}));
}

TEST(Build, ABuildBelongsToTheLadderItWasMadeFrom) {
    const RowList built = Ladder({"X0 X1 - - - - - - - - - (Y0)", "X2 - - - - - - - - - - (Y1)"});
    BuildState build;
    EXPECT_FALSE(HasCurrentBuild(build, built, test::EditorOf(built)));
    ASSERT_TRUE(BuildProgram(built, test::EditorOf(built), build));
    EXPECT_TRUE(HasCurrentBuild(build, built, test::EditorOf(built)));

    const struct {
        const char* edit;
        RowList rows;
    } edits[] = {
        {"a cell changed", Ladder({"X0 X3 - - - - - - - - - (Y0)", "X2 - - - - - - - - - - (Y1)"})},
        {"rows swapped", Ladder({"X2 - - - - - - - - - - (Y1)", "X0 X1 - - - - - - - - - (Y0)"})},
        {"a row added", Ladder({"X0 X1 - - - - - - - - - (Y0)", "X2 - - - - - - - - - - (Y1)",
                                ". . . . . . . . . . . ."})},
        {"a row deleted", Ladder({"X0 X1 - - - - - - - - - (Y0)"})},
        {"emptied", {}},
    };
    for (const auto& e : edits)
        EXPECT_FALSE(HasCurrentBuild(build, e.rows, test::EditorOf(e.rows))) << e.edit;

    // The build an edit made stale stays stale when a build of the edited ladder fails.
    const RowList broken = Ladder({"X0 . . . . . . . . . . ."});
    EXPECT_FALSE(BuildProgram(broken, test::EditorOf(broken), build));
    EXPECT_FALSE(HasCurrentBuild(build, broken, test::EditorOf(broken)));
    // Back to the ladder it was made from (an undo), the build is its own again.
    EXPECT_TRUE(HasCurrentBuild(build, built, test::EditorOf(built)));

    ClearBuild(build);
    EXPECT_FALSE(HasCurrentBuild(build, built, test::EditorOf(built)));
    EXPECT_TRUE(build.compilerList.empty() && build.RungTable.empty() && build.RungSteps.empty() &&
                build.InstructionList.empty());
}
