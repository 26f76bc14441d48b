// The printed sheets: the ladder's exact pixels beside row numbers, a footer a page, and the PDF.
// The test text form first: Qt's headers define "slots".
#include "LadderText.h"

#include "document/Error.h"
#include "view/PrintLadder.h"
#include "view/RenderLadder.h"

#include "SaveFaults.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvale;

namespace {

inline constexpr QRgb Paper = 0xFFFFFFFF;

RowList ThirtyRows() {
    std::vector<std::string> text;
    for (int i = 0; i < 30; ++i)
        text.push_back(i % 3 == 0 ? "X0 - - - - - - - - - - (Y0)" : "|X1 . . . . . . . . . . .");
    return test::Ladder(text);
}

// The sheet's pixels from x0 to x1, rows y0 to y1 (not included): anything but paper?
bool Inked(const QImage& sheet, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((sheet.pixel(x, y) | 0xFF000000) != Paper) return true;
    return false;
}

} // namespace

TEST(PrintLadder, ASheetIsTheLadderRowsNumberedWithTheFooterUnder) {
    const RowList rows = ThirtyRows();
    EditorState editor = test::EditorOf(rows);
    editor.CursorCol = 2;
    editor.CursorRow = 27;
    const BuildState build;
    // Rows 0 to 30, the END row too: 26 on the first page, 5 on the second.
    const PageLayout layout = LayOutPages(2280, 3307, 0, 31);
    ASSERT_EQ(layout.pageCount, 2);
    const int rowsHeight = 26 * RowPitch;
    for (const bool withCursor : {false, true}) {
        const PrintedLadder print{rows, editor, build, nullptr, 0, 31, withCursor, "thirty.tvl"};
        const QImage first = RenderPageSheet(print, layout, 0);
        const QImage second = RenderPageSheet(print, layout, 1);
        for (const QImage& sheet : {first, second})
            ASSERT_EQ(sheet.size(), QSize(748, rowsHeight + FooterHeight));
        EXPECT_EQ(first.copy(RowNumberWidth, 0, SurfaceWidth, rowsHeight),
                  RenderSurfaceRows(rows, editor, build, nullptr, 0, rowsHeight, withCursor));
        EXPECT_EQ(
            second.copy(RowNumberWidth, 0, SurfaceWidth, 5 * RowPitch),
            RenderSurfaceRows(rows, editor, build, nullptr, rowsHeight, 31 * RowPitch, withCursor));
        EXPECT_NE(withCursor, RenderSurfaceRows(rows, editor, build, nullptr, rowsHeight,
                                                31 * RowPitch, false) ==
                                  second.copy(RowNumberWidth, 0, SurfaceWidth, 5 * RowPitch));
        // Below the last row the page stays paper, the row numbers' column too.
        EXPECT_FALSE(Inked(second, 0, SheetWidth, 5 * RowPitch, rowsHeight));
    }
    const PrintedLadder print{rows, editor, build, nullptr, 0, 31, false, "thirty.tvl"};
    const QImage first = RenderPageSheet(print, layout, 0);
    const QImage second = RenderPageSheet(print, layout, 1);
    // Every row has its number, and nothing of it reaches into the ladder.
    for (int row = 0; row < 26; ++row)
        EXPECT_TRUE(Inked(first, 0, RowNumberWidth, row * RowPitch, (row + 1) * RowPitch)) << row;
    EXPECT_FALSE(Inked(first, RowNumberWidth - 5, RowNumberWidth, 0, rowsHeight));
    // The footers differ in the page they name, and nothing else is drawn there.
    const auto footer = [&](const QImage& sheet) {
        return sheet.copy(0, rowsHeight, SheetWidth, FooterHeight);
    };
    EXPECT_TRUE(Inked(first, RowNumberWidth, SheetWidth, rowsHeight, rowsHeight + FooterHeight));
    EXPECT_FALSE(Inked(first, 0, RowNumberWidth, rowsHeight, rowsHeight + FooterHeight));
    EXPECT_NE(footer(first), footer(second));
}

TEST(PrintLadder, APdfThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
    test::TempFolder temp;
    const RowList rows = ThirtyRows();
    const EditorState editor = test::EditorOf(rows);
    const BuildState build;
    const PrintedLadder print{rows, editor, build, nullptr, 0, 31, false, "thirty.tvl"};
    const std::string path = temp.Path("full.pdf");
    try {
        WriteLadderPdf(AtomicFile(path, {}, test::DiskWithRoomFor(1000)), print);
        ADD_FAILURE() << "a full disk was not reported";
    } catch (const TorvaleError& error) {
        EXPECT_NE(std::string(error.what()).find("full.pdf"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path("")));
}
