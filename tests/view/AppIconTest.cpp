#include "view/AppIcon.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <map>
#include <string>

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

// The pixels of the icon as shipped: a change to the drawing shows here, and the
// digests are updated on purpose, after looking at the new pictures.
TEST(AppIcon, EverySizeHasTheShippedPixels) {
    const std::map<int, std::string> digests = {
        {16, "71c0812bb9bad542f0a3ff8b66801fe406d4d955a7debf6ff4c6d57661ea0896"},
        {22, "73001c2afeed2fdd183663aeb8199f730c76c155d3352842ba495d57b9c9f67e"},
        {24, "ca9862458e1f22ba12f494f1a8bc7323d379236fccdb0678af5dfe5342028f1b"},
        {32, "aa58f3d3ebd70d3a632813dbc44dc49ae33e135ff31dd77c17ea26a399368273"},
        {48, "7ca33a0f79dad978ef020442791288bd90b16a8c1bc09c7f206298323bbcabbc"},
        {64, "85dc746a06f817066ad7563e9e4bb98c2ad72d0570918eee558c0036d92b90fc"},
        {128, "ea7c4f21f10687640c8cb2cee37557d01c9126429a0d70a43d98418ee375b553"},
        {256, "6f034fdd50b011e53cd0411be957bf03b71531a9ba0b5342635a6351faa29045"},
    };
    for (const int size : AppIconSizes) {
        const QImage icon = DrawAppIcon(size).convertToFormat(QImage::Format_ARGB32);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (int y = 0; y < icon.height(); ++y)
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(icon.constScanLine(y)),
                                        icon.width() * 4));
        EXPECT_EQ(hash.result().toHex().toStdString(), digests.at(size)) << size;
    }
}
