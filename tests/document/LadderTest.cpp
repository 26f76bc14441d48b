#include "document/Ladder.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(Ladder, StartsWithOneEmptyRow) {
    const RowList rows = StartRows();
    const EditorState editor;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], EmptyRow());
    EXPECT_EQ(editor.EndLine, 1);
    EXPECT_EQ(SurfaceHeight(editor), 82);
    EXPECT_EQ(editor.CursorCol, 0);
    EXPECT_EQ(editor.PendingKind, 0);
    EXPECT_FALSE(editor.GridKeyFocus);
}

TEST(Ladder, HitTestMapsPixelsToCells) {
    const struct {
        int x, y;
        int col, row; // expected cursor, from a start of (4, 1)
    } cases[] = {
        {10, 0, 0, 0},   {24, 40, 0, 0},  {25, 41, 0, 1},   {76, 0, 1, 0},
        {636, 0, 11, 0}, {637, 0, 11, 0}, {660, 50, 11, 1}, {687, 0, 11, 0},
        {688, 0, 4, 1},  {700, 0, 4, 1},  {-5, -3, 0, 0},   {30, 500, 0, 2},
    };
    for (const auto& c : cases) {
        EditorState editor;
        editor.EndLine = 2;
        editor.CursorCol = 4;
        editor.CursorRow = 1;
        HitTest(editor, c.x, c.y);
        EXPECT_EQ(editor.CursorCol, c.col) << c.x << "," << c.y;
        EXPECT_EQ(editor.CursorRow, c.row) << c.x << "," << c.y;
    }
}

TEST(Ladder, InsertRowAtCursorAndOnTheEndRow) {
    RowList rows = StartRows();
    rows[0] = "marked";
    EditorState editor;
    InsertRow(rows, editor);
    EXPECT_EQ(rows, (RowList{EmptyRow(), "marked"}));
    EXPECT_EQ(editor.EndLine, 2);
    EXPECT_EQ(editor.CursorRow, 0);

    editor.CursorRow = 2; // the END row
    InsertRow(rows, editor);
    EXPECT_EQ(rows, (RowList{EmptyRow(), "marked", EmptyRow()}));
    EXPECT_EQ(editor.EndLine, 3);
    EXPECT_EQ(SurfaceHeight(editor), 164);
}

TEST(Ladder, DeleteRowKeepsTheLastProgramRowAndTheEndRow) {
    RowList rows = StartRows();
    EditorState editor;
    DeleteRow(rows, editor);
    EXPECT_EQ(rows.size(), 1u);

    rows = {"a", "b", "c"};
    editor.EndLine = 3;
    editor.CursorRow = 3;
    DeleteRow(rows, editor);
    EXPECT_EQ(rows.size(), 3u);

    editor.CursorRow = 1;
    DeleteRow(rows, editor);
    EXPECT_EQ(rows, (RowList{"a", "c"}));
    EXPECT_EQ(editor.EndLine, 2);
    EXPECT_EQ(editor.CursorRow, 1);
}

TEST(Ladder, ReplaceRowsKeepsTheCursorWithinTheProgram) {
    RowList rows = {"a", "b", "c", "d"};
    EditorState editor;
    editor.EndLine = 4;
    editor.CursorRow = 3;
    editor.CursorCol = 7;
    ReplaceRows(rows, editor, {"x"});
    EXPECT_EQ(editor.EndLine, 1);
    EXPECT_EQ(editor.CursorRow, 1);
    EXPECT_EQ(editor.CursorCol, 7);

    ReplaceRows(rows, editor, {});
    EXPECT_EQ(editor.EndLine, 0);
    EXPECT_EQ(editor.CursorRow, 0);
    EXPECT_EQ(SurfaceHeight(editor), 41);

    editor.CursorRow = 0;
    ReplaceRows(rows, editor, {"a", "b", "c"});
    EXPECT_EQ(editor.CursorRow, 0);
}
