// The ladder on paged devices (a printer, a PDF): sheets of exact pixels scaled by whole numbers.
#include "view/PrintLadder.h"

#include "document/Cell.h"
#include "document/Error.h"
#include "view/Canvas.h"
#include "view/RenderLadder.h"

#include <QFont>
#include <QFontMetrics>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <optional>

namespace torvale {
namespace {

inline constexpr QRgb PaperColour = 0xFFFFFFFF;
inline constexpr QRgb InkColour = 0xFF000000;
// Between a row number and the ladder, and left of the footer.
inline constexpr int TextGap = 6;

// The PDF writer's bytes into the atomic file; a failed write is kept to be
// thrown once the writer has let go, as Qt's writer cannot carry an exception.
class AtomicFileDevice : public QIODevice {
  public:
    explicit AtomicFileDevice(AtomicFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    const std::optional<TorvaleError>& Error() const { return error_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (error_) return -1;
        try {
            file_.Append(data, static_cast<std::size_t>(size));
        } catch (const TorvaleError& error) {
            error_ = error;
            return -1;
        }
        return size;
    }

  private:
    AtomicFile& file_;
    std::optional<TorvaleError> error_;
};

// Each pixel as a scale x scale block of its colour. Done here rather than by
// the device's transform, as a PDF viewer would smooth an image it enlarges.
QImage ScaledExactly(const QImage& sheet, int scale) {
    QImage scaled(sheet.width() * scale, sheet.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(scaled.scanLine(y * scale));
        for (int x = 0; x < scaled.width(); ++x)
            to[x] = from[x / scale];
        for (int copy = 1; copy < scale; ++copy)
            std::copy_n(to, scaled.width(),
                        reinterpret_cast<QRgb*>(scaled.scanLine(y * scale + copy)));
    }
    return scaled;
}

// Where a comment goes, in ladder pixels from its row's top: under the element.
inline constexpr int CommentTop = 29;
inline constexpr int CommentHeight = 11;
inline constexpr QRgb CommentColour = 0xFF505050;

// The comments of a cell as they are printed: one device's alone, several's with their names.
QString PrintedComment(const PrintedLadder& print, int row, int column) {
    // Compares and boxes fill their cell down to its bottom.
    switch (FamilyOf(KindAt(print.rows, print.editor, row, column))) {
    case ElementFamily::Contact:
    case ElementFamily::OutCoil:
    case ElementFamily::FuncCoil:
        break;
    default:
        return {};
    }
    const QStringList lines =
        QString::fromUtf8(CellCommentText(print.rows, print.editor, row, column, *print.comments))
            .split('\n', Qt::SkipEmptyParts);
    if (lines.size() == 1) return lines[0].section(' ', 1);
    return lines.join(", ");
}

void PrintComments(QPainter& painter, const PrintedLadder& print, const PageLayout& layout,
                   int page, int left) {
    if (!print.comments || print.comments->byDevice.empty()) return;
    const auto [first, end] = PageRows(layout, print.firstRow, print.endRow, page);
    const int scale = layout.scale;
    QFont font("Liberation Sans");
    font.setPixelSize(CommentHeight * scale * 3 / 4);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(CommentColour));
    const QFontMetrics metrics(font, painter.device());
    for (int row = first; row < std::min(end, print.editor.EndLine); ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            const QString text = PrintedComment(print, row, column);
            if (text.isEmpty()) continue;
            const QRect place(left + (RowNumberWidth + GridLeft + column * ColumnPitch + 2) * scale,
                              ((row - first) * RowPitch + CommentTop) * scale,
                              (ColumnPitch - 4) * scale, CommentHeight * scale);
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, place.width()));
        }
}

} // namespace

QImage RenderPageSheet(const PrintedLadder& print, const PageLayout& layout, int page) {
    const auto [first, end] = PageRows(layout, print.firstRow, print.endRow, page);
    const int rowsHeight = layout.rowsPerPage * RowPitch;
    QImage sheet(SheetWidth, rowsHeight + FooterHeight, QImage::Format_RGB32);
    sheet.fill(PaperColour);
    if (end > first) {
        const QImage rows = RenderSurfaceRows(print.rows, print.editor, print.build, print.monitor,
                                              first * RowPitch, end * RowPitch, print.withCursor);
        for (int y = 0; y < rows.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(rows.constScanLine(y)), SurfaceWidth,
                        reinterpret_cast<QRgb*>(sheet.scanLine(y)) + RowNumberWidth);
    }
    const QFontMetrics metrics(LadderFont());
    const int textTop = (RowPitch - metrics.height()) / 2;
    Canvas canvas(sheet);
    for (int row = first; row < end; ++row) {
        const QString number = QString::number(row);
        canvas.TextOut(RowNumberWidth - TextGap - metrics.horizontalAdvance(number),
                       (row - first) * RowPitch + textTop, number, InkColour);
    }
    canvas.TextOut(RowNumberWidth, rowsHeight + (FooterHeight - metrics.height()) / 2,
                   QString::fromStdString(PageFooter(print.name, page, layout.pageCount)),
                   InkColour);
    return sheet;
}

void PrintLadder(QPagedPaintDevice& device, const PrintedLadder& print) {
    const PageLayout layout =
        LayOutPages(device.width(), device.height(), print.firstRow, print.endRow);
    if (layout.scale == 0) throw TorvaleError("the page is too small for a row of the ladder");
    QPainter painter(&device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A PDF would otherwise keep the sheet as a JPEG, blurring every edge.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    const int left = (device.width() - SheetWidth * layout.scale) / 2;
    for (int page = 0; page < layout.pageCount; ++page) {
        if (page > 0) device.newPage();
        painter.drawImage(QPoint(left, 0),
                          ScaledExactly(RenderPageSheet(print, layout, page), layout.scale));
        PrintComments(painter, print, layout, page, left);
    }
}

void WriteLadderPdf(AtomicFile output, const PrintedLadder& print) {
    {
        AtomicFileDevice device(output);
        {
            QPdfWriter writer(&device);
            writer.setResolution(PrintResolution);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // A third of an inch: 100 whole dots, so the blocks start on whole dots.
            writer.setPageMargins(QMarginsF(24, 24, 24, 24), QPageLayout::Point);
            writer.setTitle(QString::fromStdString(print.name));
            writer.setCreator("Torvale");
            PrintLadder(writer, print);
        }
        if (device.Error()) throw *device.Error();
    }
    output.Commit();
}

} // namespace torvale
