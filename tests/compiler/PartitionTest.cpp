#include "compiler/Partition.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

namespace {

const char* const Full = "X0 - - - - - - - - - - (Y0)";
const char* const Empty = ". . . . . . . . . . . .";
const char* const Part = "X1 . . . . . . . . . . .";

std::vector<std::string> Rungs(const std::vector<std::string>& rows) {
    const RowList ladder = Ladder(rows);
    return PartitionRungs(CellGrid(ladder, static_cast<int>(ladder.size())));
}

std::string Text(const std::vector<Segment>& segments) {
    std::string text;
    for (const Segment& s : segments)
        text += (text.empty() ? "" : ", ") + std::to_string(s.first) + "." + std::to_string(s.last);
    return text;
}

} // namespace

TEST(Partition, RungsStartAtEmptyAndFullRows) {
    const struct {
        std::vector<std::string> rows;
        std::vector<std::string> rungs;
    } cases[] = {
        {{Full, Part, Empty, Full, Part}, {"0.1", "2.2", "3.4"}},
        {{Empty, Empty, Empty}, {"0.0", "1.1", "2.2"}},
        {{Part, Part}, {"0.1"}},
        {{Part, Full, Part}, {"1.2"}},
        // A full row that carries a link joins the rung above.
        {{Full, "|X2 - - - - - - - - - - (Y1)"}, {"0.1"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rungs(c.rows), c.rungs) << c.rows.size();
}

TEST(Partition, MarkersOfTheFirstRow) {
    const struct {
        std::vector<std::string> rows;
        std::vector<std::string> markers;
        const char* segments;
    } cases[] = {
        {{"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."}, {"R~0"}, "0.0, 1.11"},
        {{Full, ". . . . . |. X1 - - - - (Y1)"}, {"L~5"}, "0.5, 6.11"},
        // Cells on both sides of the link: a closing junction.
        {{Full, "X1 |X2 - - - - - - - - - (Y1)"}, {"R~1"}, "0.1, 2.11"},
        // Looked for further down when the row right below has neither cell.
        {{Full, ". |. . . . . . . . . . .", "X2 |X3 . . . . . . . . . ."}, {"R~1"}, "0.1, 2.11"},
        {{Full, ". . . . . . . . . . . (Y1)"}, {}, ""},
    };
    for (const auto& c : cases) {
        const RowList ladder = Ladder(c.rows);
        const CellGrid grid(ladder, static_cast<int>(ladder.size()));
        const int last = static_cast<int>(ladder.size()) - 1;
        EXPECT_EQ(CollectJunctionMarkers(grid, 0, last), c.markers) << c.rows[1];
        EXPECT_EQ(Text(SplitRungSegments(grid, 0, last)), c.segments) << c.rows[1];
    }
}

TEST(Partition, CutPointsAlternateFromTheRight) {
    const struct {
        std::vector<std::string> markers;
        const char* segments;
    } cases[] = {
        {{"R~0"}, "0.0, 1.11"},
        {{"L~5"}, "0.5, 6.11"},
        {{"R~2", "R~5"}, "0.5, 6.11"},
        {{"L~1", "R~5"}, "0.1, 2.5, 6.11"},
        {{"L~3", "L~7"}, "0.7, 8.11"},
        {{"R~0", "L~2", "L~4", "R~6", "R~8"}, "0.0, 1.4, 5.8, 9.11"},
        {{"L~0", "R~1", "L~2", "R~3"}, "0.0, 1.1, 2.2, 3.3, 4.11"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(SegmentsFromMarkers(c.markers)), c.segments) << c.segments;
}
