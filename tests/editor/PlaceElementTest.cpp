#include "editor/PlaceElement.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

struct Fixture {
    RowList rows = {EmptyRow(), EmptyRow()};
    EditorState editor;
    Fixture() { editor.EndLine = 2; }
};

} // namespace

TEST(PlaceElement, UpperCasesOnlyTheThirteenLetters) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"set m000", "SET M000"},
        {"mov k1 d000", "Mov K1 D000"}, // 'o' and 'v' are not among the letters
        {"inc d1", "inC D1"},
        {"add", "aDD"},
        {"xymstcerplfkd", "XYMSTCERPLFKD"},
        {"abghinouvwjqz", "abghinouvwjqz"},
        {"X0 \xe9", "X0 \xe9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpperCaseEntry(c.typed), c.shown) << c.typed;
}

TEST(PlaceElement, HelpLineFollowsDeviceLetters) {
    EXPECT_EQ(HelpLineFor('x'), "Help:> X000-255  [SET.RST.PLS.PLF.MC.MCR]");
    EXPECT_EQ(HelpLineFor('C'), "Help:> C000-255  [SET.RST.PLS.PLF.MC.MCR]");
    EXPECT_EQ(HelpLineFor('k'), std::nullopt);
    EXPECT_EQ(HelpLineFor('0'), std::nullopt);
}

TEST(PlaceElement, WritesTheCellItsKindAsks) {
    const struct {
        int kind;
        const char* text;
        int column; // where the cell lands; -1: nothing stored
        const char* cell;
    } cases[] = {
        {KindHLine, "", 3, "1@0&0@0&0&0&0@0"},
        {KindInv, "ignored", 3, "2@0&0@0&0&0&0@0"},
        {KindContactNO, "X001 X002", 3, "4@0&0@X001&0&0&0@0"},
        {KindContactNC, "X1", 3, "5@0&0@X1&0&0&0@0"},
        {KindContactRise, "M5", 3, "6@0&0@M5&0&0&0@0"},
        {KindContactFall, "S7", 3, "7@0&0@S7&0&0&0@0"},
        {KindOutCoil, "Y000", 11, "8@0&0@Y000&0&0&0@0"},
        {KindOutCoil, "T000", -1, nullptr},
        {KindOutCoil, "T000 K100", 11, "8@0&0@T000&K100&0&0@0"},
        {KindOutCoil, "C3,K5", 11, "8@0&0@C3&K5&0&0@0"},
        {KindFuncCoil, "SET M000", 11, "9@0&0@SET&M000&0&0@0"},
        {KindFuncCoil, "MC N0 M100", 11, "9@0&0@MC&N0&0&0@0"},
        {KindFuncCoil, "SET", -1, nullptr},
        {KindFuncCoil, "NEG D0", -1, nullptr},
        {KindCmpEq, "D0 K5", 3, "10@0&0@D0&K5&0&0@0"},
        {KindCmpGe, "D0 , D1", 3, "15@0&0@D0&D1&0&0@0"},
        {KindCmpLt, "D0", -1, nullptr},
        {KindWordBox, "MOV K1 D000", 11, "16@0&0@MOV&K1&D000&0@0"},
        {KindWordBox, "MOV K1 D000 D001", -1, nullptr},
        {KindWordBox, "ADD D000 D001", -1, nullptr},
        {KindWordBox, "CMP D000 K5 M000", 11, "16@0&0@CMP&D000&K5&M000@0"},
        {KindWordBox, "Mov K1 D000", -1, nullptr},
        {KindEmpty, "X0", -1, nullptr},
        {-1, "X0", -1, nullptr},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.editor.CursorCol = 3;
        f.editor.PendingKind = c.kind;
        EXPECT_EQ(PlaceElement(f.rows, f.editor, c.text).outcome, PlaceOutcome::Done) << c.text;
        RowList expected = {EmptyRow(), EmptyRow()};
        if (c.column >= 0) SetCell(expected, c.column, 0, c.cell);
        EXPECT_EQ(f.rows, expected) << c.kind << " " << c.text;
    }
}

TEST(PlaceElement, RefusalsThatKeepTheWindowOpen) {
    const struct {
        int kind;
        int row;
        const char* text;
        PlaceOutcome outcome;
    } cases[] = {
        {KindContactNO, 2, "X0", PlaceOutcome::OnEndRow},
        {KindHLine, 2, "", PlaceOutcome::OnEndRow},
        {KindContactNO, 0, "", PlaceOutcome::NoToken},
        {KindOutCoil, 0, "   ", PlaceOutcome::NoToken},
        {KindContactNO, 0, "X0;1", PlaceOutcome::BadOperand},
        {KindFuncCoil, 0, "SET M@0", PlaceOutcome::BadOperand},
        {KindCmpEq, 0, "D0 K&5", PlaceOutcome::BadOperand},
        {KindContactNO, 0, "\"X 0\"", PlaceOutcome::BadOperand},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.editor.CursorRow = c.row;
        f.editor.PendingKind = c.kind;
        const PlaceResult result = PlaceElement(f.rows, f.editor, c.text);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        EXPECT_EQ(f.rows, (RowList{EmptyRow(), EmptyRow()})) << c.text;
        if (c.outcome == PlaceOutcome::BadOperand) {
            EXPECT_NE(result.helpLine.find("Help:>"), std::string::npos);
        }
    }
}

TEST(PlaceElement, ElementReplacesALinkAndVerticalLinksSkipRowZero) {
    Fixture f;
    f.editor.CursorRow = 1;
    f.editor.CursorCol = 4;
    f.editor.PendingKind = KindVLink;
    PlaceElement(f.rows, f.editor, "");
    EXPECT_EQ(GetCell(f.rows, 4, 1), "0@3&0@0&0&0&0@0");
    f.editor.PendingKind = KindContactNO;
    PlaceElement(f.rows, f.editor, "X0");
    EXPECT_EQ(GetCell(f.rows, 4, 1), "4@0&0@X0&0&0&0@0");

    f.editor.CursorRow = 0;
    f.editor.PendingKind = KindVLink;
    EXPECT_EQ(PlaceElement(f.rows, f.editor, "").outcome, PlaceOutcome::Done);
    EXPECT_EQ(f.rows[0], EmptyRow());
}

TEST(PlaceElement, ReEditGivesTheOperandsBackAndSetsTheKind) {
    Fixture f;
    SetCell(f.rows, 11, 0, "8@0&0@T000&K100&0&0@0");
    SetCell(f.rows, 2, 0, "4@0&0@X000&0&0&0@0");
    SetCell(f.rows, 3, 0, "1@0&0@0&0&0&0@0");
    f.editor.CursorCol = 11;
    EXPECT_EQ(ReEditText(f.rows, f.editor), "T000 K100 ");
    EXPECT_EQ(f.editor.PendingKind, KindOutCoil);

    // Confirming the unchanged text stores the same cell.
    const RowList before = f.rows;
    PlaceElement(f.rows, f.editor, "T000 K100 ");
    EXPECT_EQ(f.rows, before);

    f.editor.CursorCol = 2;
    EXPECT_EQ(ReEditText(f.rows, f.editor), "X000 ");
    for (int col : {0, 3}) {
        f.editor.CursorCol = col;
        EXPECT_EQ(ReEditText(f.rows, f.editor), std::nullopt);
    }
    EXPECT_EQ(f.editor.PendingKind, KindHLine);
    f.editor.CursorRow = 2;
    EXPECT_EQ(ReEditText(f.rows, f.editor), std::nullopt);
    EXPECT_EQ(f.editor.PendingKind, -1);
}
