// The undo history: steps, the redo branch, the limit and the saved mark.
#include "document/History.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// Row 0 set to text; the history only ever sees before and after.
Change SetRow(RowList& rows, const std::string& text) {
    Change change{"Set " + text, {{0, {rows[0]}, {text}}}, {}, {}, {}};
    rows[0] = text;
    return change;
}

} // namespace

TEST(History, UndoRedoWalkTheStepsAndANewStepDropsTheRedoBranch) {
    RowList rows = {"a"};
    EditorState editor;
    History history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(rows, editor), nullptr);
    history.Push(SetRow(rows, "b"));
    history.Push(SetRow(rows, "c"));
    EXPECT_EQ(history.NextUndo().name, "Set c");
    history.Undo(rows, editor);
    history.Undo(rows, editor);
    EXPECT_EQ(rows[0], "a");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Redo(rows, editor)->name, "Set b");
    EXPECT_EQ(rows[0], "b");
    history.Push(SetRow(rows, "d"));
    EXPECT_FALSE(history.CanRedo());
    history.Undo(rows, editor);
    EXPECT_EQ(rows[0], "b");
    EXPECT_EQ(history.NextRedo().name, "Set d");
}

TEST(History, TheSavedMarkFollowsUndoAndRedo) {
    RowList rows = {"a"};
    EditorState editor;
    History history;
    EXPECT_FALSE(history.IsModified());
    history.Push(SetRow(rows, "b"));
    EXPECT_TRUE(history.IsModified());
    history.MarkSaved();
    history.Push(SetRow(rows, "c"));
    EXPECT_TRUE(history.IsModified());
    history.Undo(rows, editor);
    EXPECT_FALSE(history.IsModified()); // back at the saved state
    history.Undo(rows, editor);
    EXPECT_TRUE(history.IsModified());
    history.Redo(rows, editor);
    EXPECT_FALSE(history.IsModified());
    // Undone past the save, then a new step: the saved state cannot come back.
    history.Undo(rows, editor);
    history.Push(SetRow(rows, "e"));
    history.Undo(rows, editor);
    EXPECT_TRUE(history.IsModified());
    history.Clear();
    EXPECT_FALSE(history.IsModified());
    EXPECT_FALSE(history.CanUndo());
}

TEST(History, AThousandStepsUndoAndTheOldestGoPastTheLimit) {
    RowList rows = {"0"};
    EditorState editor;
    History history;
    for (int i = 1; i <= 1001; ++i)
        history.Push(SetRow(rows, std::to_string(i)));
    EXPECT_EQ(history.Size(), 1000u);
    int undone = 0;
    while (history.Undo(rows, editor))
        ++undone;
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(rows[0], "1");
    EXPECT_TRUE(history.IsModified()); // the saved start fell off the end
}

TEST(History, HunksUndoInReverseOverInsertsAndDeletes) {
    RowList rows = {"a", "b", "c"};
    EditorState editor;
    editor.EndLine = 3;
    // Delete row 0, then insert "x" at row 1 of what is left: "b", "x", "c".
    Change change{"both", {{0, {"a"}, {}}, {1, {}, {"x"}}}, {}, {2, 0}, {4, 1}};
    ApplyRowHunks(rows, editor, change, false);
    EXPECT_EQ(rows, (RowList{"b", "x", "c"}));
    EXPECT_EQ(editor.CursorCol, 4);
    ApplyRowHunks(rows, editor, change, true);
    EXPECT_EQ(rows, (RowList{"a", "b", "c"}));
    EXPECT_EQ(editor.EndLine, 3);
    EXPECT_EQ(editor.CursorCol, 2);
}
