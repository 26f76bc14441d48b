#include "compiler/Build.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

namespace {

const char* const Full = "X0 - - - - - - - - - - (Y0)";
const char* const Empty = ". . . . . . . . . . . .";

// The third line of a build: the first error, or "cmd-list count..." when the checks pass.
std::string Outcome(const std::vector<std::string>& rows) {
    const RowList ladder = Ladder(rows);
    BuildState build;
    BuildProgram(ladder, test::EditorOf(ladder), build);
    return build.compilerList.size() > 2 ? build.compilerList[2] : "";
}

} // namespace

TEST(Checks, EachCodeInItsScanOrder) {
    const struct {
        std::vector<std::string> rows;
        const char* line;
    } cases[] = {
        {{Full, "|X2 . . . . . . . . . . ."}, "cmd-list count:4(s)"},
        {{Full, "|X2 X3 . . . . . . . . . ."}, "Error:#1.(0-1)"},
        {{Full, "X1 |- . . . . . . . . . .", "|X2 . . . . . . . . . . ."}, "Error:#2.(0-2)"},
        {{Full, ". . . |. . . . . . . . ."}, "Error:#3.1.(3-1)"},
        {{Empty, "|X1 . . . . . . . . . . ."}, "Error:#3.2.(0-1)"},
        {{"/ X0 - - - - - - - - - (Y0)"}, "Error:#7.(0-0)"},
        {{"- X0 - - - - - - - - - (Y0)", "X1 |X2 . . . . . . . . . ."}, "Error:#5.(0-0)"},
        {{"X0 . X1 - - - - - - - - (Y0)"}, "Error:#6.4.(1-0)"},
        {{"X0 X1 . . . . . . . . . .", ". |X2 . . . . . . . . . ."}, "Error:#6.3.(2-0)"},
        {{Empty, Empty, "X0 . . . . . . . . . . ."}, "Error:#6.2.(1-2)"},
        {{"X0 . . . . . . . . . . (Y0)"}, "Error:#6.2.(1-0)"},
        {{". . . . . . . . . . . (Y0)"}, "cmd-list count:2(s)"},
        {{"- - - - - - - - - - - -"}, "cmd-list count:1(s)"},
        {{Empty, Empty}, "cmd-list count:1(s)"},
        // The last row has no row below it to continue a link into: 6.2, never 6.3.
        {{Full, "X1 X2 . . . . . . . . . ."}, "Error:#6.2.(2-1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.rows), c.line) << c.rows.back();
}

TEST(Checks, JunctionsBeforeEndsBeforeGaps) {
    // 6.4 and 6.2 in one row: every left gap comes first.
    EXPECT_EQ(Outcome({"X0 . X1 . . . . . . . . (Y0)"}), "Error:#6.4.(1-0)");
    // CheckLinkEnds works row by row: row 0's INV comes before row 2's loose link.
    EXPECT_EQ(Outcome({"/ - - - - - - - - - - (Y0)", Full, ". . . |. . . . . . . . ."}),
              "Error:#7.(0-0)");
    // A junction error anywhere wins over an earlier row's gap.
    EXPECT_EQ(Outcome({"X0 . . . . . . . . . . .", Full, "|X2 X3 . . . . . . . . . ."}),
              "Error:#1.(0-2)");
}
