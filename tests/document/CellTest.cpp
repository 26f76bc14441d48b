#include "document/Cell.h"
#include "document/Ladder.h"
#include "document/SplitFields.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

const std::string Contact = "4@0&0@X000&0&0&0@0";
const std::string Timer = "8@0&0@T001&K50&0&0@0";

} // namespace

TEST(Cell, EmptyRowIsTwelveEmptyCells) {
    EXPECT_EQ(EmptyRow().size(), 191u);
    const FieldList cells = SplitFields(EmptyRow(), ';');
    ASSERT_EQ(cells.size(), 12u);
    for (const auto& cell : cells)
        EXPECT_EQ(cell, EmptyCell);
}

TEST(Cell, MakeCellWritesWholeCellWithoutLink) {
    EXPECT_EQ(MakeCell(KindContactNO, {"X000"}), Contact);
    EXPECT_EQ(MakeCell(KindOutCoil, {"T001", "K50"}), Timer);
    EXPECT_EQ(MakeCell(KindWordBox, {"ADD", "D000", "D001", "D002"}),
              "16@0&0@ADD&D000&D001&D002@0");
    EXPECT_EQ(MakeCell(KindEmpty, {}), EmptyCell);
}

TEST(Cell, SetCellKeepsTheOtherCellsAndSeparators) {
    for (int column : {0, 5, 11}) {
        RowList rows = StartRows();
        SetCell(rows, column, 0, Contact);
        const FieldList cells = SplitFields(rows[0], ';');
        ASSERT_EQ(cells.size(), 12u);
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(cells[c], c == column ? Contact : std::string(EmptyCell)) << column;
        EXPECT_EQ(GetCell(rows, column, 0), Contact);
        EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), ';'), 11);
    }
}

TEST(Cell, OutsideTheGridReadsEmptyAndWritesNothing) {
    RowList rows = StartRows();
    EXPECT_EQ(GetCell(rows, 0, 1), "");
    EXPECT_EQ(GetCell(rows, 12, 0), "");
    SetCell(rows, 12, 0, Contact);
    SetCell(rows, 0, -1, Contact);
    EXPECT_EQ(rows, StartRows());
}

TEST(Cell, KindAtAndOperandAtStopAtTheEndRow) {
    RowList rows = {EmptyRow(), EmptyRow()};
    SetCell(rows, 2, 0, Contact);
    SetCell(rows, 2, 1, Contact);
    EditorState editor;
    editor.EndLine = 1; // the list is longer than the program
    EXPECT_EQ(KindAt(rows, editor, 0, 2), KindContactNO);
    EXPECT_EQ(KindAt(rows, editor, 0, 3), KindEmpty);
    EXPECT_EQ(KindAt(rows, editor, 1, 2), -1);
    EXPECT_EQ(KindAt(rows, editor, 7, 2), -1);
    EXPECT_EQ(KindAt(rows, editor, 0, 12), KindEmpty);
    EXPECT_EQ(OperandAt(rows, editor, 0, 2, 0), "X000");
    EXPECT_EQ(OperandAt(rows, editor, 0, 2, 3), "0");
    EXPECT_EQ(OperandAt(rows, editor, 0, 2, 4), "");
    EXPECT_EQ(OperandAt(rows, editor, 1, 2, 0), "");
}

TEST(Cell, VerticalLinkAndTimerOperands) {
    EXPECT_TRUE(HasVerticalLink("0@3&0@0&0&0&0@0"));
    EXPECT_FALSE(HasVerticalLink(EmptyCell));
    EXPECT_TRUE(ContainsCT("T001"));
    EXPECT_TRUE(ContainsCT("XC"));
    EXPECT_FALSE(ContainsCT("Y000"));
    EXPECT_FALSE(ContainsCT("t001"));
}

TEST(Cell, EncodingFaultNamesTheFirstBadRow) {
    const std::string good = EmptyRow();
    auto withCell = [&](const std::string& cell) {
        RowList rows = StartRows();
        rows[0] = cell + good.substr(std::string(EmptyCell).size());
        return rows[0];
    };
    const struct {
        std::string row;
        const char* fault; // part of the message; nullptr: the row is good
    } cases[] = {
        {good, nullptr},
        {withCell(Timer), nullptr},
        {withCell("16@0&0@ADD&D000&D001&D002@0"), nullptr},
        {"", "holds 0 cells"},
        {good + ";" + std::string(EmptyCell), "holds 13 cells"},
        {withCell("0@0&0@0&0&0&0"), "four '@' fields"},
        {withCell("17@0&0@0&0&0&0@0"), "'17' is not a number from 0 to 16"},
        {withCell("x@0&0@0&0&0&0@0"), "'x' is not a number"},
        {withCell("0@0@0&0&0&0@0"), "two '&' sub-fields"},
        {withCell("4@0&0@X0&0&0@0"), "four slots"},
        {std::string(EmptyCell), "holds 1 cell, not 12"},
        {withCell("\xEF\xBB\xBF"
                  "4@0&0@X0&0&0&0@0"),
         "column 0: the kind '\\xEF\\xBB\\xBF4' is not"},
        {withCell("\x7F"
                  "4@0&0@X0&0&0&0@0"),
         "column 0: the kind '\\x7F4' is not"},
        {withCell("3@0&0@0&0&0&0@0"), "column 0: the kind 3 only asks for a vertical link"},
        // Read as one quoted cell, this row would be written back with 13 cells.
        {std::string(EmptyCell) + ";\"4@0&0@X;1&0&0&0@0\"" +
             good.substr(2 * std::string(EmptyCell).size() + 1),
         "column 1: the cell holds a double quote"},
    };
    for (const auto& c : cases) {
        const RowList rows = {good, c.row};
        const auto fault = FindEncodingFault(rows);
        if (!c.fault) {
            EXPECT_FALSE(fault) << c.row;
            continue;
        }
        ASSERT_TRUE(fault) << c.row;
        EXPECT_NE(fault->find("row 1"), std::string::npos) << *fault;
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}
