// torvale-cli xref: one line a place, the findings after them, and --strict on a double coil.
#include "cli/Cli.h"
#include "io/FileIO.h"

#include "CommandFixture.h"
#include "LadderText.h"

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
