// ImageList1: the 48 pictures of 16 x 16 pixels shared by the tool bars and the entry window.
#pragma once

#include <QIcon>
#include <QImage>
#include <QVector>

namespace torvale {

inline constexpr int ImageListCount = 48;
inline constexpr int ImageSize = 16;

// Indices the windows refer to; entries not named here stay blank.
enum Picture : int {
    PicBlankPage = 0,
    PicSave = 1,
    PicContactNO = 2,
    PicContactNC = 3,
    PicVLine = 6,
    PicHLine = 7,
    PicCoil = 8,
    PicFuncCoil = 9,
    PicSlash = 10,
    PicContactFall = 11,
    PicContactRise = 12,
    PicDel = 15,
    PicTick = 16,
    PicCross = 17,
    PicOpenFolder = 28,
    PicCmdList = 31,
    PicMessages = 32,
    PicDataGrid = 34,
    PicBuild = 35,
    PicCmpEq = 36,
    PicCmpGt = 37,
    PicCmpLt = 38,
    PicCmpNe = 39,
    PicCmpLe = 40,
    PicCmpGe = 41,
    PicWordBox = 42,
    PicPortSetting = 45,
    PicConnect = 46,
    PicDisconnect = 47,
};

// Drawn by our own code, once per call; transparent where nothing is drawn.
QVector<QImage> MakeImageList1();

class ImageList {
  public:
    ImageList();
    QIcon Icon(int index) const;
    const QImage& Image(int index) const { return images_[index]; }

  private:
    QVector<QImage> images_;
};

} // namespace torvale
