// Cell blocks for the clipboard: copy, row text round trips, refused texts and the plain text.
#include "document/CellBlock.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

TEST(CellBlock, CopiedRowTextComesBackCellForCell) {
    const RowList rows =
        Ladder({"X0 |!X1 - - - - - - - - - (T0,K10)", "=D0,K5 . . . . . . . . . . {ADD,D0,D1,D2}"});
    const EditorState editor = test::EditorOf(rows);
    const struct {
        CellRect rect;
        std::size_t rows, cols;
    } cases[] = {
        {SpanOf(0, 0, 1, 1), 2, 2},
        {SpanOf(11, 1, 10, 0), 2, 2}, // corners in either order
        {SpanOf(0, 0, 11, 0), 1, 12},
        {SpanOf(0, 1, 0, 2), 1, 1}, // the END row is no part of a copy
    };
    for (const auto& c : cases) {
        const CellBlock block = CopyBlock(rows, editor, c.rect);
        ASSERT_EQ(block.size(), c.rows);
        EXPECT_EQ(block[0].size(), c.cols);
        EXPECT_EQ(block[0][0], GetCell(rows, c.rect.col, c.rect.row));
        EXPECT_EQ(ParseBlockRowText(BlockRowText(block)), block);
    }
    // Line ends of another system and a last line without one read alike.
    EXPECT_EQ(
        ParseBlockRowText("0@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0\r\n1@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0"),
        (CellBlock{{std::string(EmptyCell), "1@0&0@0&0&0&0@0"},
                   {"1@0&0@0&0&0&0@0", std::string(EmptyCell)}}));
}

TEST(CellBlock, TextsThatAreNoBlockAreRefused) {
    for (const char* text : {"", "hello world", "0@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0\n1@0&0@0&0&0&0@0",
                             "3@0&0@0&0&0&0@0", "4@0&0@X\"0&0&0&0@0", "99@0&0@0&0&0&0@0",
                             "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
                             "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
                             "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
                             "0@0&0@0&0&0&0@0"})
        EXPECT_FALSE(ParseBlockRowText(text)) << text;
}

TEST(CellBlock, PlainTextReadsLikeTheLadder) {
    const RowList rows = Ladder({"X0 |!X1 - . . . . . . . [SET,M0] (T0,K10)"});
    const EditorState editor = test::EditorOf(rows);
    EXPECT_EQ(BlockPlainText(CopyBlock(rows, editor, SpanOf(0, 0, 3, 0))),
              "-[X0]- |-[/X1]- --- .\n");
    EXPECT_EQ(BlockPlainText(CopyBlock(rows, editor, SpanOf(10, 0, 11, 0))), "[SET M0] (T0 K10)\n");
}
