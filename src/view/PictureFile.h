// Writing a ladder picture a stripe of rows at a time, in the format its file name asks for.
#pragma once

#include "io/AtomicWrite.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace torvale {

enum class PictureFormat { Png, Bmp, Jpg, Ppm };

// The extensions a picture may have, as told to the user.
inline constexpr const char* PictureExtensions = "png, bmp, jpg, ppm";

// What follows the file name's last dot, in lower case; empty without one.
std::string LowerExtension(const std::string& path);

// The format the file name's extension names, in any case ("jpeg" is jpg);
// nothing for any other name.
std::optional<PictureFormat> PictureFormatFor(const std::string& path);

// A picture of width x height pixels handed over in stripes, top to bottom,
// into the output (a file that takes its place at Commit, or standard
// output). Every format goes through the output's checked writes. PNG and PPM
// are encoded as the stripes come, so a picture of any height takes the
// memory of one stripe; BMP and JPG are encoded by Qt from the whole picture.
class PictureFile {
  public:
    PictureFile(AtomicFile output, PictureFormat format, int width, int height);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The next rows of the picture, as wide as the picture.
    void Write(const QImage& stripe);
    // Throws TorvaleError when the file cannot be written or not all rows came.
    void Commit();

    class Encoder;

  private:
    std::unique_ptr<Encoder> encoder_;
};

} // namespace torvale
