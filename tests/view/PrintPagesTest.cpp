// The printed pages: whole-number scale, whole rows a page, and what every page holds.
#include "view/PrintPages.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(PrintPages, TheLargestWholeScaleAndWholeRowsAPage) {
    const struct {
        int width, height, first, end;
        int scale, rowsPerPage, pageCount;
        std::pair<int, int> lastPage;
    } cases[] = {
        // A4 at 300 dpi inside margins of 100 dots: 3 dots a pixel, 26 rows a page.
        {2280, 3307, 0, 5, 3, 26, 1, {0, 5}},
        {2280, 3307, 0, 26, 3, 26, 1, {0, 26}},
        {2280, 3307, 0, 27, 3, 26, 2, {26, 27}},
        {2280, 3307, 10, 62, 3, 26, 2, {36, 62}},
        {2280, 3307, 0, 101, 3, 26, 4, {78, 101}},
        // The height limits the scale: one row and the footer at 2.
        {3000, 130, 0, 3, 2, 1, 3, {2, 3}},
        // Just wide and high enough for one row at 1.
        {748, 65, 0, 2, 1, 1, 2, {1, 2}},
        {1495, 10000, 0, 2, 1, 243, 1, {0, 2}},
        // No rows: one page whose footer still names the program.
        {2280, 3307, 4, 4, 3, 26, 1, {4, 4}},
    };
    for (const auto& c : cases) {
        const PageLayout layout = LayOutPages(c.width, c.height, c.first, c.end);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " rows " + std::to_string(c.first) + "-" + std::to_string(c.end);
        EXPECT_EQ(layout.scale, c.scale) << name;
        EXPECT_EQ(layout.rowsPerPage, c.rowsPerPage) << name;
        EXPECT_EQ(layout.pageCount, c.pageCount) << name;
        EXPECT_EQ(PageRows(layout, c.first, c.end, layout.pageCount - 1), c.lastPage) << name;
        // The pages follow on without a gap or a row twice.
        int next = c.first;
        for (int page = 0; page < layout.pageCount; ++page) {
            const auto [first, end] = PageRows(layout, c.first, c.end, page);
            EXPECT_EQ(first, next) << name << " page " << page;
            EXPECT_LE(end - first, layout.rowsPerPage) << name;
            next = end;
        }
        EXPECT_EQ(next, c.end) << name;
        // The sheet at its scale stays on the page.
        EXPECT_LE(SheetWidth * layout.scale, c.width) << name;
        EXPECT_LE((layout.rowsPerPage * 41 + FooterHeight) * layout.scale, c.height) << name;
    }
}

TEST(PrintPages, APageTooSmallForOneRowHasNoScale) {
    for (const auto& [width, height] : {std::pair{747, 1000}, {1000, 64}, {0, 0}}) {
        const PageLayout layout = LayOutPages(width, height, 0, 10);
        EXPECT_EQ(layout.scale, 0) << width << "x" << height;
        EXPECT_EQ(layout.pageCount, 0) << width << "x" << height;
    }
}

TEST(PrintPages, TheFooterNamesTheFileAndThePage) {
    EXPECT_EQ(PageFooter("conveyor.tvl", 0, 1), "conveyor.tvl - page 1 of 1");
    EXPECT_EQ(PageFooter("conveyor.tvl", 11, 12), "conveyor.tvl - page 12 of 12");
}
