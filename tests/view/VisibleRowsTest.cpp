#include "view/VisibleRows.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(VisibleRows, ShortSurfacePaintsEveryRow) {
    EXPECT_EQ(VisibleRows(82, 300, 0, 1, {}), std::make_pair(0, 0));
    EXPECT_EQ(VisibleRows(41, 300, 0, 0, {}), std::make_pair(0, -1));
}

TEST(VisibleRows, WidensToWholeRungsAndCapsAtTheLastRow) {
    const std::vector<std::string> rungs = {"0.0", "1.3", "4.4", "5.9"};
    const int H = 11 * 41;
    // Scrolled 41 pixels into the middle of the rung 1.3 with a 3-row box.
    EXPECT_EQ(VisibleRows(H, 123, 82, 10, rungs), std::make_pair(1, 9));
    EXPECT_EQ(VisibleRows(H, 82, 0, 10, rungs), std::make_pair(0, 3));
    EXPECT_EQ(VisibleRows(H, 41, 164, 10, rungs), std::make_pair(4, 9));
    // Rows outside every rung are not widened; the END row is never painted.
    EXPECT_EQ(VisibleRows(H, 82, 0, 10, {"5.9", "bad"}), std::make_pair(0, 2));
    EXPECT_EQ(VisibleRows(H, 123, 328, 10, {}), std::make_pair(8, 9));
}
