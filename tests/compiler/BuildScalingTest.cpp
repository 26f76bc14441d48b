#include "compiler/Build.h"

#include "LadderText.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvale;

namespace {

// Under the sanitizers every step costs tens of times more: a tenth of the rows
// there still shows a quadratic step, which would take hours.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t EmptyRowCount = 34700;
#else
constexpr std::size_t EmptyRowCount = 347000;
#endif

} // namespace

// 347 000 empty rows, about the most a program file can hold, build in time that grows
// with its rows; the bound is generous, to catch a return to quadratic cost only.
TEST(BuildScaling, AProgramFileFullOfEmptyRowsBuildsWithinTwentySeconds) {
    const RowList rows(EmptyRowCount, EmptyRow());
    BuildState build;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(BuildProgram(rows, test::EditorOf(rows), build));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    EXPECT_EQ(build.RungSteps.size(), rows.size());
    EXPECT_EQ(build.InstructionList.size(), 1u); // END alone
}
