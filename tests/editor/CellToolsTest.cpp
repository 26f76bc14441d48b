#include "editor/CellTools.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

const std::string Contact = "4@0&0@X000&0&0&0@0";
const std::string Coil = "8@0&0@Y000&0&0&0@0";
const std::string LinkedContact = "4@3&0@X000&0&0&0@0";

struct Ladder {
    RowList rows = {EmptyRow(), EmptyRow(), EmptyRow()};
    EditorState editor;
    Ladder() { editor.EndLine = 3; }
    void Press(int col, int row, PressState press) {
        editor.CursorCol = col;
        editor.CursorRow = row;
        ApplyPick(rows, editor, press);
    }
};

PressState ShiftLeft() {
    return {.shift = true, .left = true};
}
PressState AltLeft() {
    return {.alt = true, .left = true};
}
PressState CtrlLeft() {
    return {.ctrl = true, .left = true};
}
PressState Left() {
    return {.left = true};
}

} // namespace

TEST(CellTools, VerticalLinkKeepsTheElementButNotInColumn11OrTheEndRow) {
    Ladder l;
    SetCell(l.rows, 2, 1, Contact);
    SetVerticalLink(l.rows, l.editor, 2, 1, true);
    EXPECT_EQ(GetCell(l.rows, 2, 1), LinkedContact);
    SetVerticalLink(l.rows, l.editor, 2, 1, false);
    EXPECT_EQ(GetCell(l.rows, 2, 1), Contact);
    const RowList before = l.rows;
    SetVerticalLink(l.rows, l.editor, 11, 1, true);
    SetVerticalLink(l.rows, l.editor, 2, 3, true);
    EXPECT_EQ(l.rows, before);
}

TEST(CellTools, DeleteAndAutoLine) {
    Ladder l;
    SetCell(l.rows, 0, 1, Contact);
    SetCell(l.rows, 5, 1, "0@3&0@0&0&0&0@0");
    SetCell(l.rows, 11, 1, Coil);
    AutoLine(l.rows, l.editor, 1);
    for (int c = 1; c < 11; ++c)
        EXPECT_EQ(GetCell(l.rows, c, 1), "1@0&0@0&0&0&0@0") << c;
    EXPECT_EQ(GetCell(l.rows, 0, 1), Contact);
    EXPECT_EQ(GetCell(l.rows, 11, 1), Coil);

    SetCell(l.rows, 4, 2, LinkedContact);
    DeleteElement(l.rows, l.editor, 4, 2);
    EXPECT_EQ(GetCell(l.rows, 4, 2), EmptyCell);

    const RowList before = l.rows;
    AutoLine(l.rows, l.editor, 3);
    DeleteElement(l.rows, l.editor, 0, 3);
    EXPECT_EQ(l.rows, before);
}

TEST(CellTools, ShiftThenAltMovesTheCell) {
    Ladder l;
    SetCell(l.rows, 2, 0, Contact);
    l.Press(2, 0, ShiftLeft());
    EXPECT_TRUE(l.editor.PickActive);
    l.Press(6, 1, AltLeft());
    EXPECT_FALSE(l.editor.PickActive);
    EXPECT_EQ(GetCell(l.rows, 2, 0), EmptyCell);
    EXPECT_EQ(GetCell(l.rows, 6, 1), Contact);
}

TEST(CellTools, CtrlClicksCopyUntilAPlainClick) {
    Ladder l;
    SetCell(l.rows, 2, 0, Contact);
    l.Press(2, 0, ShiftLeft());
    for (int c : {3, 4, 5})
        l.Press(c, 1, CtrlLeft());
    EXPECT_TRUE(l.editor.PickActive);
    for (int c : {2, 3, 4, 5})
        EXPECT_EQ(GetCell(l.rows, c, c == 2 ? 0 : 1), Contact) << c;
    l.Press(0, 0, Left());
    EXPECT_FALSE(l.editor.PickActive);
}

TEST(CellTools, ModifierSetsMustMatchExactly) {
    const PressState others[] = {
        {.shift = true, .ctrl = true, .left = true},
        {.shift = true, .right = true},
        {.alt = true, .left = true, .right = true},
        {.shift = true, .left = true, .doubleClick = true},
    };
    for (const PressState& press : others) {
        Ladder l;
        SetCell(l.rows, 2, 0, Contact);
        l.Press(2, 0, ShiftLeft());
        l.Press(4, 1, press);
        EXPECT_FALSE(l.editor.PickActive);
        EXPECT_EQ(GetCell(l.rows, 4, 1), EmptyCell);
    }
}

TEST(CellTools, EndRowAndStalePicks) {
    Ladder l;
    SetCell(l.rows, 2, 0, Contact);
    l.Press(2, 3, ShiftLeft()); // END row: no pick
    EXPECT_FALSE(l.editor.PickActive);
    l.Press(2, 0, ShiftLeft());
    l.Press(5, 3, ShiftLeft()); // END row keeps the earlier pick
    EXPECT_TRUE(l.editor.PickActive);
    EXPECT_EQ(l.editor.PickRow, 0);
    l.Press(5, 3, AltLeft()); // drop on the END row: pick ends, nothing moves
    EXPECT_FALSE(l.editor.PickActive);
    EXPECT_EQ(GetCell(l.rows, 2, 0), Contact);

    // The picked row is gone: the drop moves nothing and ends the pick.
    l.Press(2, 0, ShiftLeft());
    l.editor.PickRow = 2;
    l.rows.resize(2);
    l.editor.EndLine = 2;
    const RowList before = l.rows;
    l.Press(4, 1, CtrlLeft());
    EXPECT_FALSE(l.editor.PickActive);
    EXPECT_EQ(l.rows, before);
}

TEST(CellTools, CopiedLinksStayOnlyInColumn11) {
    Ladder l;
    SetCell(l.rows, 3, 1, LinkedContact);
    MoveOrCopyCell(l.rows, l.editor, 3, 1, 5, 2, false);
    EXPECT_EQ(GetCell(l.rows, 5, 2), Contact);
    MoveOrCopyCell(l.rows, l.editor, 3, 1, 11, 2, false);
    EXPECT_EQ(GetCell(l.rows, 11, 2), LinkedContact);
    MoveOrCopyCell(l.rows, l.editor, 3, 1, 3, 1, true); // onto itself: the link goes
    EXPECT_EQ(GetCell(l.rows, 3, 1), Contact);
}
