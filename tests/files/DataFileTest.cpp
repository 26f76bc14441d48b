#include "files/DataFile.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

DataGrid StartGrid() {
    DataGrid grid;
    InitDataGrid(grid);
    return grid;
}

} // namespace

TEST(DataFile, StartGridHeadingsAndSavedLayout) {
    const DataGrid grid = StartGrid();
    EXPECT_EQ(grid.At(0, 0), "");
    EXPECT_EQ(grid.At(0, 1), "D000");
    EXPECT_EQ(grid.At(0, 4), "D030");
    EXPECT_EQ(grid.At(1, 0), "+0");
    EXPECT_EQ(grid.At(10, 0), "+9");
    EXPECT_EQ(grid.At(11, 0), "+10(A)");
    EXPECT_EQ(grid.At(16, 0), "+15(F)");
    const std::string text = DataFileText(grid);
    EXPECT_EQ(text.size(), 328u);
    EXPECT_EQ(text, Repeat(Repeat("0000?", 16) + "\r\n", 4));
}

TEST(DataFile, SavedGridLoadsBackCellForCell) {
    DataGrid grid = StartGrid();
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 17; ++c)
            grid.At(c, r) = std::to_string(r * 100 + c) + (c % 3 ? "" : "\xe9");
    grid.At(5, 2) = "";
    DataGrid loaded = StartGrid();
    LoadDataText(loaded, DataFileText(grid));
    EXPECT_EQ(loaded.cells, grid.cells);
}

TEST(DataFile, ShortAndLongFilesTouchOnlyTheCellsTheyReach) {
    const struct {
        const char* text;
        std::vector<std::tuple<int, int, std::string>> changed; // column, row, text
    } cases[] = {
        {"1?2?\r\n3", {{1, 1, "1"}, {2, 1, "2"}, {3, 1, ""}, {1, 2, "3"}}},
        {"5??7?", {{1, 1, "5"}, {2, 1, ""}, {3, 1, "7"}, {4, 1, ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        DataGrid grid = StartGrid();
        LoadDataText(grid, c.text);
        DataGrid expected = StartGrid();
        for (const auto& [column, row, text] : c.changed)
            expected.At(column, row) = text;
        EXPECT_EQ(grid.cells, expected.cells) << c.text;
    }

    DataGrid grid = StartGrid();
    LoadDataText(grid, Repeat(Repeat("9?", 20) + "\n", 6));
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(grid.At(16, r), "9");
    EXPECT_EQ(grid.At(0, 1), "D000");
}

TEST(DataFile, UnsavableCellsAreNamed) {
    DataGrid grid = StartGrid();
    EXPECT_EQ(FindUnsavableCell(grid), std::nullopt);
    for (const char* bad : {"1?2", "1 2", "\"1", "1\n", "\t"}) {
        grid = StartGrid();
        grid.At(3, 2) = bad;
        const auto fault = FindUnsavableCell(grid);
        ASSERT_TRUE(fault) << bad;
        EXPECT_NE(fault->find("D010 +2 (row 2, column 3)"), std::string::npos) << *fault;
    }
}
