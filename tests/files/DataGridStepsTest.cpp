// Data grid edits as undo steps: a typed cell and a loaded data file come back on undo.
#include "files/DataGridSteps.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(DataGridSteps, ACellAndALoadUndoAndRedo) {
    DataGrid grid;
    InitDataGrid(grid);
    const DataGrid start = grid;
    EXPECT_FALSE(DataCellStep(grid, 3, 2, "0000")); // unchanged
    EXPECT_FALSE(DataCellStep(grid, 0, 2, "x"));    // a heading
    const auto typed = DataCellStep(grid, 3, 2, "1234");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->name, "Edit " + DataCellName(grid, 3, 2));
    EXPECT_EQ(grid.At(3, 2), "1234");
    ApplyGridEdits(grid, *typed, true);
    EXPECT_EQ(grid.cells, start.cells);

    const auto loaded = LoadDataTextStep(grid, "1?2?\r\n", "d.txt");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, "Open data file d.txt");
    EXPECT_EQ(grid.At(1, 1), "1");
    ApplyGridEdits(grid, *loaded, true);
    EXPECT_EQ(grid.cells, start.cells);
    ApplyGridEdits(grid, *loaded, false);
    EXPECT_EQ(grid.At(2, 1), "2");
}
