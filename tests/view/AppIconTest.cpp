#include "view/AppIcon.h"

#include <gtest/gtest.h>

using namespace torvale;

// Every size is a square plate on a clear background, so the icon keeps its shape on any panel.
TEST(AppIcon, EverySizeIsAnOpaquePlateWithClearCorners) {
    for (const int size : AppIconSizes) {
        const QImage icon = DrawAppIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 8)), 255) << size;
    }
}

TEST(AppIcon, TheSameSizeIsDrawnTheSameEveryTime) {
    EXPECT_EQ(DrawAppIcon(48), DrawAppIcon(48));
}
