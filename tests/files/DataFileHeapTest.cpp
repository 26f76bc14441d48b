// What a data file's load holds on the heap: the lines its grid has rows for, not every line break.
#include "HeapPeak.h"

#include "files/DataFile.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(DataFileHeap, ALoadReadsOnlyTheLinesTheGridHasRowsFor) {
    for (const char* lineBreak : {"\r", "\n", "\r\n"}) {
        std::string text = "1?2?\r\n3?4?\r\n";
        while (text.size() < (4u << 20))
            text += lineBreak;
        text += "5?6?\r\n";
        DataGrid grid;
        const std::size_t before = test::HeapInUse();
        test::ResetHeapPeak();
        test::SetHeapLimit(before + (64u << 20));
        try {
            LoadDataText(grid, text);
        } catch (const std::bad_alloc&) {
        }
        test::SetHeapLimit(0);
        EXPECT_LE(test::HeapPeak() - before, 64u * 1024) << lineBreak[0] + 0;
        EXPECT_EQ(grid.At(1, 1), "1");
        EXPECT_EQ(grid.At(2, 2), "4");
        EXPECT_EQ(grid.At(1, 3), "");
    }
}
