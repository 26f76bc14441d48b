// Writing a ladder picture a stripe of rows at a time, in the format its file name asks for.
#include "view/PictureFile.h"

#include "document/Error.h"

#include <QBuffer>
#include <QImageWriter>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace torvale {

std::string LowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::optional<PictureFormat> PictureFormatFor(const std::string& path) {
    const std::string extension = LowerExtension(path);
    if (extension == "png") return PictureFormat::Png;
    if (extension == "bmp") return PictureFormat::Bmp;
    if (extension == "jpg" || extension == "jpeg") return PictureFormat::Jpg;
    if (extension == "ppm") return PictureFormat::Ppm;
    return std::nullopt;
}

class PictureFile::Encoder {
  public:
    Encoder(AtomicFile output, int width, int height)
        : file_(std::move(output)), width_(width), height_(height) {}
    virtual ~Encoder() = default;

    virtual void Write(const QImage& stripe) = 0;
    virtual void Finish() = 0;

    void Commit() {
        if (rowsWritten_ != height_)
            file_.Fail("the picture got " + std::to_string(rowsWritten_) + " of its " +
                       std::to_string(height_) + " rows");
        Finish();
        file_.Commit();
    }

  protected:
    void Append(const char* data, qint64 size) {
        file_.Append(data, static_cast<std::size_t>(size));
    }

    AtomicFile file_;
    int width_, height_;
    int rowsWritten_ = 0;
};

namespace {

// libpng with the settings Qt's PNG writer uses for a 32-bit image without
// alpha (8-bit RGB, the library's filters and compression, the image's
// resolution in a pHYs chunk), so the bytes are those QImage::save writes,
// but fed a row at a time and without the library's limit on the height.
class PngEncoder : public PictureFile::Encoder {
  public:
    PngEncoder(AtomicFile output, int width, int height)
        : Encoder(std::move(output), width, height) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png_) info_ = png_create_info_struct(png_);
        // The resolution every new image has, as the whole picture had it.
        const QImage sample(1, 1, QImage::Format_RGB32);
        if (!png_ || !info_ || !Start(sample.dotsPerMeterX(), sample.dotsPerMeterY())) {
            const std::string reason = png_ ? error_ : "no memory for the PNG writer";
            png_destroy_write_struct(&png_, &info_);
            Failed(reason);
        }
    }
    ~PngEncoder() override { png_destroy_write_struct(&png_, &info_); }

    void Write(const QImage& stripe) override {
        for (int y = 0; y < stripe.height() && rowsWritten_ < height_; ++y, ++rowsWritten_)
            if (!WriteRow(stripe.constScanLine(y))) Failed(error_);
    }

    void Finish() override {
        if (!End()) Failed(error_);
    }

  private:
    // The libpng calls, each behind its own setjmp: nothing here has a destructor to skip.
    bool Start(int dotsPerMeterX, int dotsPerMeterY) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_write_fn(png_, this, OnWrite, nullptr);
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width_),
                     static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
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
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_row(png_, row);
        return true;
    }

    bool End() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_end(png_, info_);
        return true;
    }

    // A failed write of the output has given the file up already; its
    // message is kept, and the writer is stopped outside the catch, as a
    // jump must not leave a handler.
    [[noreturn]] void Failed(const std::string& reason) {
        if (!writeError_.empty()) throw TorvaleError(writeError_);
        file_.Fail(reason);
    }

    static void OnWrite(png_structp png, png_bytep data, png_size_t size) {
        auto* self = static_cast<PngEncoder*>(png_get_io_ptr(png));
        try {
            self->Append(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        } catch (const TorvaleError& error) {
            self->writeError_ = error.what();
        }
        if (!self->writeError_.empty()) png_error(png, "the output failed");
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
    std::string writeError_;
};

// Binary PPM: "P6", the size and 255, then red, green and blue of every pixel.
class PpmEncoder : public PictureFile::Encoder {
  public:
    PpmEncoder(AtomicFile output, int width, int height)
        : Encoder(std::move(output), width, height) {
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

inline constexpr int MaxJpegSide = 65500;

// The whole picture, then Qt's writer for the format into memory, then the output.
class WholeImageEncoder : public PictureFile::Encoder {
  public:
    WholeImageEncoder(AtomicFile output, const char* format, int width, int height)
        : Encoder(std::move(output), width, height), format_(format) {
        // The JPEG format itself holds no larger side; Qt's writer would only say "Unknown error".
        if (std::string(format) == "jpg" && std::max(width, height) > MaxJpegSide)
            file_.Fail("a jpg picture is at most " + std::to_string(MaxJpegSide) +
                       " pixels high, this one " + std::to_string(height) + "; give a png");
        image_ = QImage(width, height, QImage::Format_RGB32);
        if (image_.isNull())
            file_.Fail("no memory for a picture of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
    }

    void Write(const QImage& stripe) override {
        for (int y = 0; y < stripe.height() && rowsWritten_ < height_; ++y, ++rowsWritten_)
            std::copy_n(stripe.constScanLine(y), image_.bytesPerLine(),
                        image_.scanLine(rowsWritten_));
    }
    void Finish() override {
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        QImageWriter writer(&encoded, format_);
        if (!writer.write(image_)) file_.Fail(writer.errorString().toStdString());
        Append(encoded.data().constData(), encoded.data().size());
    }

  private:
    const char* format_;
    QImage image_;
};

} // namespace

PictureFile::PictureFile(AtomicFile output, PictureFormat format, int width, int height) {
    switch (format) {
    case PictureFormat::Png:
        encoder_ = std::make_unique<PngEncoder>(std::move(output), width, height);
        break;
    case PictureFormat::Ppm:
        encoder_ = std::make_unique<PpmEncoder>(std::move(output), width, height);
        break;
    case PictureFormat::Bmp:
        encoder_ = std::make_unique<WholeImageEncoder>(std::move(output), "bmp", width, height);
        break;
    case PictureFormat::Jpg:
        encoder_ = std::make_unique<WholeImageEncoder>(std::move(output), "jpg", width, height);
        break;
    }
}

PictureFile::~PictureFile() = default;

void PictureFile::Write(const QImage& stripe) {
    encoder_->Write(stripe);
}

void PictureFile::Commit() {
    encoder_->Commit();
}

} // namespace torvale
