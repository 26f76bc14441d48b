// torvale-cli xref: one line a place, the findings after them, and --strict on a double coil.
#include "cli/Cli.h"
#include "io/FileIO.h"

#include "CommandFixture.h"
#include "LadderText.h"

#include <fstream>

using namespace torvale;

namespace {

class XrefCommandTest : public test::CommandFixture<&cli::RunCli> {};

} // namespace

TEST_F(XrefCommandTest, ListsPlacesAndFailsOnlyWhenStrict) {
    WriteProgramFile(Path("p.txt"),
                     test::Ladder({"X0 . . . . . . . . . . (Y0)", "X1 . . . . . . . . . . (Y0)"}));
    EXPECT_EQ(Run({"xref", Path("p.txt")}), 0);
    EXPECT_EQ(out.str(), "X0 0 0 contact\nX1 1 0 contact\nY0 0 11 coil\nY0 1 11 coil\n"
                         "double-coil Y0 0,11 1,11\n");
    EXPECT_EQ(Run({"xref", Path("p.txt"), "--strict"}), 1);
    WriteProgramFile(Path("q.txt"), test::Ladder({"X0 . . . . . . . . . . (Y0)"}));
    EXPECT_EQ(Run({"xref", Path("q.txt"), "--strict"}), 0);
    EXPECT_EQ(Run({"xref", Path("missing.txt")}), 2);
}

TEST_F(XrefCommandTest, CommentsEndTheirLinesOnlyWhenAskedFor) {
    WriteProgramFile(Path("belt.tvl.txt"), test::Ladder({"X0 . . . . . . . . . . (Y0)"}));
    std::ofstream(Path("belt.comments.txt"), std::ios::binary)
        << "Y0 Conveyor \xE2\x86\x92 motor\nbad line\n";
    EXPECT_EQ(Run({"xref", Path("belt.tvl.txt")}), 0);
    EXPECT_EQ(out.str(), "X0 0 0 contact\nY0 0 11 coil\n");
    EXPECT_EQ(Run({"xref", Path("belt.tvl.txt"), "--comments"}), 0);
    EXPECT_EQ(out.str(), "X0 0 0 contact\nY0 0 11 coil # Conveyor \xE2\x86\x92 motor\n");
    EXPECT_EQ(err.str(), "torvale-cli: warning: " + Path("belt.comments.txt") +
                             " line 2: 'bad' is no device (X, Y, M, S, T, C or D and a number); "
                             "kept as it is\n");
}
