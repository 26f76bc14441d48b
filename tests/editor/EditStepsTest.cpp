// Undo steps of the editing tools: the rows after the edit, after undo and after redo.
#include "editor/EditSteps.h"

#include "LadderText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvale;
using test::Ladder;

namespace {

using Step = std::function<std::optional<Change>(RowList&, EditorState&)>;

std::optional<Change> Place(RowList& rows, EditorState& editor, int kind, const char* text) {
    editor.PendingKind = kind;
    return PlaceElementStep(rows, editor, text).change;
}

} // namespace

TEST(EditSteps, UndoAndRedoGiveTheRowsBeforeAndAfter) {
    const std::vector<std::string> start = {
        "X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . .", "X2 . . . . . . . . . . (Y1)"};
    const struct {
        const char* what;
        int col, row;
        Step step;
        std::vector<std::string> after;
        const char* name;
    } cases[] = {
        {"delete",
         1,
         0,
         DeleteElementStep,
         {"X0 . - - - - - - - - - (Y0)", ". . . . . . . . . . . .", "X2 . . . . . . . . . . (Y1)"},
         "Delete cell (1, 0)"},
        {"autoline",
         0,
         2,
         AutoLineStep,
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . .", "X2 - - - - - - - - - - (Y1)"},
         "AutoLine row 2"},
        {"insert",
         5,
         1,
         InsertRowStep,
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . .", ". . . . . . . . . . . .",
          "X2 . . . . . . . . . . (Y1)"},
         "Insert row 1"},
        {"insert on the END row",
         0,
         3,
         InsertRowStep,
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . .", "X2 . . . . . . . . . . (Y1)",
          ". . . . . . . . . . . ."},
         "Insert row 3"},
        {"delete row",
         0,
         0,
         DeleteRowStep,
         {". . . . . . . . . . . .", "X2 . . . . . . . . . . (Y1)"},
         "Delete row 0"},
        {"contact",
         3,
         1,
         [](RowList& r, EditorState& e) { return Place(r, e, KindContactNO, "M5"); },
         {"X0 X1 - - - - - - - - - (Y0)", ". . . M5 . . . . . . . .",
          "X2 . . . . . . . . . . (Y1)"},
         "Enter element (3, 1)"},
        {"coil goes to column 11",
         3,
         1,
         [](RowList& r, EditorState& e) { return Place(r, e, KindOutCoil, "Y7"); },
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . (Y7)",
          "X2 . . . . . . . . . . (Y1)"},
         "Enter element (11, 1)"},
        {"vertical link",
         0,
         2,
         [](RowList& r, EditorState& e) { return Place(r, e, KindVLink, ""); },
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . .",
          "|X2 . . . . . . . . . . (Y1)"},
         "Vertical link (0, 2)"},
        {"move across rows",
         11,
         1,
         [](RowList& r, EditorState& e) {
             e.PickActive = true;
             e.PickCol = 0;
             e.PickRow = 2;
             return ApplyPickStep(r, e, {.alt = true, .left = true}).change;
         },
         {"X0 X1 - - - - - - - - - (Y0)", ". . . . . . . . . . . X2", ". . . . . . . . . . . (Y1)"},
         "Move cell (0, 2) to (11, 1)"},
    };
    for (const auto& c : cases) {
        RowList rows = Ladder(start);
        EditorState editor = test::EditorOf(rows);
        editor.CursorCol = c.col;
        editor.CursorRow = c.row;
        auto change = c.step(rows, editor);
        ASSERT_TRUE(change) << c.what;
        EXPECT_EQ(change->name, c.name) << c.what;
        EXPECT_EQ(rows, Ladder(c.after)) << c.what;

        History history;
        history.Push(*change);
        editor.CursorCol = editor.CursorRow = 0;
        history.Undo(rows, editor);
        EXPECT_EQ(rows, Ladder(start)) << c.what;
        EXPECT_EQ(editor.EndLine, 3) << c.what;
        EXPECT_EQ(editor.CursorCol, c.col) << c.what;
        EXPECT_EQ(editor.CursorRow, c.row) << c.what;
        history.Redo(rows, editor);
        EXPECT_EQ(rows, Ladder(c.after)) << c.what;
        EXPECT_EQ(editor.EndLine, static_cast<int>(c.after.size())) << c.what;
    }
}

TEST(EditSteps, AnEditThatChangesNothingIsNoStep) {
    RowList rows = Ladder({"- . . . . . . . . . . .", ". . . . . . . . . . . ."});
    EditorState editor = test::EditorOf(rows);
    editor.CursorCol = 3;
    EXPECT_FALSE(DeleteElementStep(rows, editor));
    editor.CursorRow = 2; // the END row
    EXPECT_FALSE(DeleteElementStep(rows, editor));
    EXPECT_FALSE(DeleteRowStep(rows, editor));
    EXPECT_FALSE(Place(rows, editor, KindContactNO, "X0"));
    editor.CursorRow = 1;
    EXPECT_FALSE(Place(rows, editor, KindContactNO, "")); // no operand: nothing placed
    rows.resize(1);
    editor.EndLine = 1;
    editor.CursorRow = 0;
    EXPECT_FALSE(DeleteRowStep(rows, editor)); // the last program row stays
}

TEST(EditSteps, AStepKeepsOnlyTheRowsItChanged) {
    RowList rows(1000, EmptyRow());
    EditorState editor = test::EditorOf(rows);
    editor.CursorRow = 500;
    const auto change = Place(rows, editor, KindContactNO, "X1");
    ASSERT_TRUE(change);
    ASSERT_EQ(change->rows.size(), 1u);
    EXPECT_EQ(change->rows[0].first, 500);
    EXPECT_LT(ChangeBytes(*change), 1024u);
}
