// Pictures through the checked writes of a save: a full disk or a broken output is reported.
#include "view/PictureFile.h"
#include "document/Error.h"
#include "io/FileIO.h"

#include "SaveFaults.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

// Pixels a coder cannot squeeze much, so every format needs more than the room given.
QImage Stripe(int height) {
    QImage stripe(300, height, QImage::Format_RGB32);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stripe.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            stripe.setPixel(x, y, 0xFF000000u | (noise >> 8));
        }
    return stripe;
}

// The message of a picture of two stripes into the output, or "" when it was written.
std::string WriteError(AtomicFile output, PictureFormat format) {
    try {
        PictureFile picture(std::move(output), format, 300, 400);
        picture.Write(Stripe(200));
        picture.Write(Stripe(200));
        picture.Commit();
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(PictureFile, EveryFormatOnAFullDiskSaysSoAndKeepsTheOldPicture) {
    test::TempFolder temp;
    const struct {
        const char* name;
        PictureFormat format;
    } cases[] = {
        {"p.png", PictureFormat::Png},
        {"p.ppm", PictureFormat::Ppm},
        {"p.bmp", PictureFormat::Bmp},
        {"p.jpg", PictureFormat::Jpg},
    };
    for (const auto& c : cases) {
        const std::string path = temp.Path(c.name);
        WriteFileAtomically(path, Bytes{'o', 'l', 'd'});
        for (std::size_t room : {0, 8192}) {
            const std::string error =
                WriteError(AtomicFile(path, {}, test::DiskWithRoomFor(room)), c.format);
            EXPECT_EQ(error, "cannot write '" + path + "': disk full: wrote " +
                                 std::to_string(room) + " bytes")
                << c.name;
            EXPECT_EQ(ReadWholeFile(path), (Bytes{'o', 'l', 'd'})) << c.name;
        }
        // With room, the same picture replaces the old one.
        EXPECT_EQ(WriteError(AtomicFile(path), c.format), "") << c.name;
        EXPECT_GT(ReadWholeFile(path).size(), 8192u) << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Folder()), {}), std::size(cases));
}

TEST(PictureFile, StandardOutputGetsTheFileBytesOrSaysItFailed) {
    test::TempFolder temp;
    const std::string path = temp.Path("p.png");
    ASSERT_EQ(WriteError(AtomicFile(path), PictureFormat::Png), "");
    std::ostringstream out;
    ASSERT_EQ(WriteError(AtomicFile::StandardOutput(out), PictureFormat::Png), "");
    const Bytes file = ReadWholeFile(path);
    EXPECT_EQ(out.str(), std::string(file.begin(), file.end()));

    std::ostream closed(nullptr); // a stream that takes nothing, as a closed pipe
    EXPECT_EQ(WriteError(AtomicFile::StandardOutput(closed), PictureFormat::Ppm)
                  .rfind("cannot write to standard output: ", 0),
              0u);
}

TEST(PictureFile, AJpgTooHighForTheFormatIsRefusedBeforeAnyWork) {
    test::TempFolder temp;
    const std::string path = temp.Path("tall.jpg");
    try {
        PictureFile picture(AtomicFile(path), PictureFormat::Jpg, 708, 65501);
        FAIL() << "a jpg of 65501 rows was started";
    } catch (const TorvaleError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot write '" + path +
                                                 "': a jpg picture is at most 65500 pixels "
                                                 "high, this one 65501; give a png");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Folder()), {}), 0);
}
