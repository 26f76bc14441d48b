// Writing a ladder picture a stripe of rows at a time, in the format its file name asks for.
#include "view/PictureFile.h"

#include "document/Error.h"

#include <QImageWriter>
#include <QSaveFile>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace torvale {

std::optional<PictureFormat> PictureFormatFor(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "bmp")
        return PictureFormat::Bmp;
    if (extension == "jpg" || extension == "jpeg")
        return PictureFormat::Jpg;
    if (extension == "ppm")
        return PictureFormat::Ppm;
    return std::nullopt;
}

class PictureFile::Encoder {
public:
    Encoder(const std::string& path, int width, int height)
        : path_(path), file_(QString::fromLocal8Bit(path)), width_(width), height_(height) {
        if (!file_.open(QIODevice::WriteOnly))
            Fail(file_.errorString().toStdString());
    }
    virtual ~Encoder() = default;

    virtual void Write(const QImage& stripe) = 0;
    virtual void Finish() = 0;

    void Commit() {
        if (rowsWritten_ != height_)
            Fail("the picture got " + std::to_string(rowsWritten_) + " of its " +
                 std::to_string(height_) + " rows");
        Finish();
        if (writeFailed_ || !file_.commit())
            Fail(file_.errorString().toStdString());
    }

protected:
    [[noreturn]] void Fail(const std::string& reason) {
        file_.cancelWriting();
        throw TorvaleError("cannot write '" + path_ + "': " + reason);
    }
    void Append(const char* data, qint64 size) {
        if (!writeFailed_ && file_.write(data, size) != size)
            writeFailed_ = true;
    }

    std::string path_;
    QSaveFile file_;
    int width_, height_;
    int rowsWritten_ = 0;
    bool writeFailed_ = false;
};

namespace {

// libpng with the settings Qt's PNG writer uses for a 32-bit image without
// alpha (8-bit RGB, the library's filters and compression, the image's
// resolution in a pHYs chunk), so the bytes are those QImage::save writes,
// but fed a row at a time and without the library's limit on the height.
class PngEncoder : public PictureFile::Encoder {
public:
    PngEncoder(const std::string& path, int width, int height) : Encoder(path, width, height) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        // The resolution every new image has, as the whole picture had it.
        const QImage sample(1, 1, QImage::Format_RGB32);
        if (!png_ || !info_ || !Start(sample.dotsPerMeterX(), sample.dotsPerMeterY())) {
            const std::string reason = png_ ? error_ : "no memory for the PNG writer";
            png_destroy_write_struct(&png_, &info_);
            Fail(reason);
        }
    }
    ~PngEncoder() override { png_destroy_write_struct(&png_, &info_); }

    void Write(const QImage& stripe) override {
        for (int y = 0; y < stripe.height() && rowsWritten_ < height_; ++y, ++rowsWritten_)
            if (!WriteRow(stripe.constScanLine(y)))
                Fail(error_);
    }

    void Finish() override {
        if (!End())
            Fail(error_);
    }

private:
    // The libpng calls, each behind its own setjmp: nothing here has a destructor to skip.
    bool Start(int dotsPerMeterX, int dotsPerMeterY) {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_set_write_fn(png_, this, OnWrite, nullptr);
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        if (dotsPerMeterX > 0 || dotsPerMeterY > 0)
            png_set_pHYs(png_, info_, static_cast<png_uint_32>(dotsPerMeterX),
                         static_cast<png_uint_32>(dotsPerMeterY), PNG_RESOLUTION_METER);
        png_write_info(png_, info_);
        // QRgb rows in memory: blue, green, red, then the unused byte.
        png_set_filler(png_, 0, PNG_FILLER_AFTER);
        png_set_bgr(png_);
        return true;
    }

    bool WriteRow(const uchar* row) {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_write_row(png_, row);
        return true;
    }

    bool End() {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_write_end(png_, info_);
        return true;
    }

    static void OnWrite(png_structp png, png_bytep data, png_size_t size) {
        auto* self = static_cast<PngEncoder*>(png_get_io_ptr(png));
        self->Append(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    static void OnError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngEncoder*>(png_get_error_ptr(png));
        std::snprintf(self->error_, sizeof self->error_, "%s", message);
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char error_[200] = "the PNG writer failed";

};

// Binary PPM: "P6", the size and 255, then red, green and blue of every pixel.
class PpmEncoder : public PictureFile::Encoder {
public:
    PpmEncoder(const std::string& path, int width, int height) : Encoder(path, width, height) {
        const std::string header =
            "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        Append(header.data(), static_cast<qint64>(header.size()));
        row_.resize(static_cast<std::size_t>(width) * 3);
    }

    void Write(const QImage& stripe) override {
        for (int y = 0; y < stripe.height() && rowsWritten_ < height_; ++y, ++rowsWritten_) {
            const auto* pixels = reinterpret_cast<const QRgb*>(stripe.constScanLine(y));
            for (int x = 0; x < width_; ++x) {
                row_[3 * x] = static_cast<char>(qRed(pixels[x]));
                row_[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
                row_[3 * x + 2] = static_cast<char>(qBlue(pixels[x]));
            }
            Append(row_.data(), static_cast<qint64>(row_.size()));
        }
    }
    void Finish() override {}

private:
    std::vector<char> row_;
};

// The whole picture, then Qt's writer for the format.
class WholeImageEncoder : public PictureFile::Encoder {
public:
    WholeImageEncoder(const std::string& path, const char* format, int width, int height)
        : Encoder(path, width, height), format_(format), image_(width, height, QImage::Format_RGB32) {
        if (image_.isNull())
            Fail("no memory for a picture of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels");
    }

    void Write(const QImage& stripe) override {
        for (int y = 0; y < stripe.height() && rowsWritten_ < height_; ++y, ++rowsWritten_)
            std::copy_n(stripe.constScanLine(y), image_.bytesPerLine(), image_.scanLine(rowsWritten_));
    }
    void Finish() override {
        QImageWriter writer(&file_, format_);
        if (!writer.write(image_))
            Fail(writer.errorString().toStdString());
    }

private:
    const char* format_;
    QImage image_;
};

} // namespace

PictureFile::PictureFile(const std::string& path, PictureFormat format, int width, int height) {
    switch (format) {
    case PictureFormat::Png: encoder_ = std::make_unique<PngEncoder>(path, width, height); break;
    case PictureFormat::Ppm: encoder_ = std::make_unique<PpmEncoder>(path, width, height); break;
    case PictureFormat::Bmp:
        encoder_ = std::make_unique<WholeImageEncoder>(path, "bmp", width, height);
        break;
    case PictureFormat::Jpg:
        encoder_ = std::make_unique<WholeImageEncoder>(path, "jpg", width, height);
        break;
    }
}

PictureFile::~PictureFile() = default;

void PictureFile::Write(const QImage& stripe) { encoder_->Write(stripe); }

void PictureFile::Commit() { encoder_->Commit(); }

} // namespace torvale
