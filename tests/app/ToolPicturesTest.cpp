#include "app/ToolPictures.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

int PaintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

} // namespace

TEST(ToolPictures, FortyEightPicturesWithEveryNamedOneDrawn) {
    const QVector<QImage> images = MakeImageList1();
    ASSERT_EQ(images.size(), ImageListCount);
    for (const QImage& image : images)
        EXPECT_EQ(image.size(), QSize(16, 16));
    for (int named :
         {PicBlankPage, PicSave,     PicContactNO,   PicContactNC,   PicVLine,       PicHLine,
          PicCoil,      PicFuncCoil, PicSlash,       PicContactFall, PicContactRise, PicDel,
          PicTick,      PicCross,    PicOpenFolder,  PicCmdList,     PicMessages,    PicDataGrid,
          PicBuild,     PicCmpEq,    PicCmpGt,       PicCmpLt,       PicCmpNe,       PicCmpLe,
          PicCmpGe,     PicWordBox,  PicPortSetting, PicConnect,     PicDisconnect})
        EXPECT_GT(PaintedPixels(images[named]), 8) << named;
    EXPECT_EQ(PaintedPixels(images[20]), 0);
}

TEST(ToolPictures, ContactsOfEachKindDiffer) {
    const QVector<QImage> images = MakeImageList1();
    const int contacts[] = {PicContactNO, PicContactNC, PicContactRise, PicContactFall};
    for (int a : contacts) {
        for (int b : contacts) {
            if (a != b) {
                EXPECT_NE(images[a], images[b]) << a << " " << b;
            }
        }
    }
}
