// Paste and cut as undo steps: where a block fits, what it covers, and rows added past the program.
#include "editor/ClipboardSteps.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

TEST(ClipboardSteps, PasteWritesTheBlockAndUndoesAsOneStep) {
    RowList rows = Ladder({"X0 X1 . . . . . . . . . (Y0)", ". . . . . . . . . . . ."});
    EditorState editor = test::EditorOf(rows);
    const CellBlock block = CopyBlock(rows, editor, SpanOf(0, 0, 1, 0));
    const RowList before = rows;

    const struct {
        int col, row;
        std::vector<std::string> after;
    } cases[] = {
        {5, 1, {"X0 X1 . . . . . . . . . (Y0)", ". . . . . X0 X1 . . . . ."}},
        {
            10,
            0,
            {"X0 X1 . . . . . . . . X0 X1"},
        },
        {0,
         2,
         {"X0 X1 . . . . . . . . . (Y0)", ". . . . . . . . . . . .", "X0 X1 . . . . . . . . . ."}},
    };
    for (const auto& c : cases) {
        editor.CursorCol = c.col;
        editor.CursorRow = c.row;
        auto change = PasteBlockStep(rows, editor, block);
        ASSERT_TRUE(change);
        RowList expected = before;
        const RowList written = Ladder(c.after);
        expected.resize(std::max(expected.size(), written.size()), EmptyRow());
        for (std::size_t r = 0; r < written.size(); ++r)
            if (written[r] != Ladder({". . . . . . . . . . . ."})[0] || r >= before.size())
                expected[r] = written[r];
        EXPECT_EQ(rows, expected) << c.col << "," << c.row;
        EXPECT_EQ(editor.EndLine, static_cast<int>(rows.size()));
        History history;
        history.Push(*change);
        history.Undo(rows, editor);
        EXPECT_EQ(rows, before);
        EXPECT_EQ(editor.EndLine, 2);
    }
}

TEST(ClipboardSteps, ABlockThatDoesNotFitOrCoversCellsIsKnownFirst) {
    RowList rows = Ladder({"X0 X1 . . . . . . . . . (Y0)"});
    EditorState editor = test::EditorOf(rows);
    const CellBlock block = CopyBlock(rows, editor, SpanOf(0, 0, 2, 0));
    editor.CursorCol = 10;
    ASSERT_TRUE(PasteFault(block, editor));
    EXPECT_EQ(*PasteFault(block, editor),
              "The block is 3 columns wide: from column 10 it does not fit the 12 columns.");
    EXPECT_FALSE(PasteBlockStep(rows, editor, block));
    editor.CursorCol = 9;
    EXPECT_FALSE(PasteFault(block, editor));
    EXPECT_EQ(OccupiedCellsUnder(rows, editor, block), 1); // the coil
    editor.CursorCol = 2;
    EXPECT_EQ(OccupiedCellsUnder(rows, editor, block), 0);
    editor.CursorCol = 1;
    EXPECT_EQ(OccupiedCellsUnder(rows, editor, block), 1);
    editor.CursorCol = 11;
    EXPECT_EQ(OccupiedCellsUnder(rows, editor, {{"1@0&0@0&0&0&0@0"}}), 1);
    EXPECT_TRUE(PasteFault({}, editor));
}

TEST(ClipboardSteps, CutEmptiesTheRectangle) {
    RowList rows = Ladder({"X0 X1 - . . . . . . . . (Y0)", "|X2 X3 . . . . . . . . . ."});
    EditorState editor = test::EditorOf(rows);
    auto change = CutRectStep(rows, editor, SpanOf(0, 0, 1, 1));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->name, "Cut (0, 0) to (1, 1)");
    EXPECT_EQ(rows, Ladder({". . - . . . . . . . . (Y0)", ". . . . . . . . . . . ."}));
    EXPECT_FALSE(CutRectStep(rows, editor, SpanOf(0, 0, 1, 1)));
}
