#include "document/GridKeys.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(GridKeys, NothingWithoutGridFocus) {
    EditorState editor;
    editor.EndLine = 3;
    for (GridKey key :
         {GridKey::Space, GridKey::Delete, GridKey::Backslash, GridKey::Right, GridKey::Down}) {
        EXPECT_EQ(ApplyGridKey(editor, key), GridCommand::None);
    }
    EXPECT_EQ(editor.CursorCol, 0);
    EXPECT_EQ(editor.CursorRow, 0);
}

TEST(GridKeys, ToolKeysRunTheirTools) {
    EditorState editor;
    editor.GridKeyFocus = true;
    EXPECT_EQ(ApplyGridKey(editor, GridKey::Space), GridCommand::PlaceHLine);
    EXPECT_EQ(ApplyGridKey(editor, GridKey::Delete), GridCommand::DeleteElement);
    EXPECT_EQ(ApplyGridKey(editor, GridKey::Backslash), GridCommand::PlaceVLink);
    EXPECT_EQ(ApplyGridKey(editor, GridKey::Other), GridCommand::None);
}

TEST(GridKeys, ArrowsStayOffTheEndRow) {
    const struct {
        int col, row;
        GridKey key;
        int wantCol, wantRow;
    } cases[] = {
        {0, 0, GridKey::Right, 1, 0}, {11, 0, GridKey::Right, 11, 0},
        {3, 0, GridKey::Left, 2, 0},  {0, 0, GridKey::Left, 0, 0},
        {0, 1, GridKey::Down, 0, 2},  {0, 2, GridKey::Down, 0, 2}, // last program row
        {0, 0, GridKey::Up, 0, 0},    {5, 3, GridKey::Up, 5, 2},   // END row: Up leaves it
        {5, 3, GridKey::Down, 5, 3},  {5, 3, GridKey::Left, 5, 3},
        {5, 3, GridKey::Right, 5, 3},
    };
    for (const auto& c : cases) {
        EditorState editor;
        editor.EndLine = 3;
        editor.GridKeyFocus = true;
        editor.CursorCol = c.col;
        editor.CursorRow = c.row;
        const GridCommand command = ApplyGridKey(editor, c.key);
        EXPECT_EQ(editor.CursorCol, c.wantCol) << c.col << "," << c.row;
        EXPECT_EQ(editor.CursorRow, c.wantRow) << c.col << "," << c.row;
        const bool moved = c.col != c.wantCol || c.row != c.wantRow;
        EXPECT_EQ(command, moved ? GridCommand::CursorMoved : GridCommand::None);
    }
}
