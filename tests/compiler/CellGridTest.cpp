#include "compiler/CellGrid.h"
#include "compiler/Build.h"
#include "document/Integer.h"
#include "document/SplitFields.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// What the queries gave when every query took the cell's text apart again.
struct SplitCell {
    int kind = KindEmpty;
    bool link = false;
    FieldList operands;
};

SplitCell SplitCellOf(const std::string& row, int column) {
    const FieldList cells = SplitFields(row, ';');
    SplitCell cell;
    if (column >= static_cast<int>(cells.size())) return cell;
    const FieldList fields = SplitFields(cells[column], '@');
    if (!fields.empty()) cell.kind = TryStrToInt(fields[0]).value_or(KindEmpty);
    cell.link = HasVerticalLink(cells[column]);
    if (fields.size() >= 3) cell.operands = SplitFields(fields[2], '&');
    return cell;
}

std::string RowWith(const std::string& cell) {
    FieldList cells(ColumnCount, std::string(EmptyCell));
    cells[3] = cell;
    return JoinFields(cells, ';');
}

std::vector<std::string> ListOf(const RowList& rows) {
    BuildState build;
    if (!BuildProgram(rows, test::EditorOf(rows), build)) return {build.compilerList.back()};
    std::vector<std::string> list;
    for (const auto& instruction : build.InstructionList)
        list.push_back(InstructionWords(instruction));
    return list;
}

} // namespace

TEST(CellGrid, ParsedCellsGiveTheFieldsSplitFieldsGives) {
    const std::string rows[] = {
        RowWith("4@0&0@X0&0&0&0@0"),
        RowWith("\"4@3&0@X 0&0&0&0@0\""),        // quoted, a blank inside
        RowWith("\"4@0&0@\"\"X1\"\"&0&0&0@0\""), // doubled quotes inside
        RowWith("4@\"3&0\"@X0&\"K 5\"&0&0@0"),   // quoted fields inside a plain cell
        RowWith("8@0&0@Y0&K5@0"),                // two slots
        RowWith("16@0&0@ADD&D0&D1&D2&D3@0"),     // five slots
        RowWith("4@0&0"),                        // no operand field
        RowWith("x@3&0@X0&0&0&0@0"),             // a kind that is no number
        RowWith("-1@0&0@X0&0&0&0@0"),
        RowWith("300@0&0@X0&0&0&0@0"),
        RowWith("$10@3&1@X0&0&0&0@0"),
        RowWith("\"open@3&0@X0"),      // an unterminated quote takes the rest
        RowWith("4@0&0@X0;1&0&0&0@0"), // a ';' splits the cell
        RowWith(""),
        "4@0&0@X0&0&0&0@0;;8@3&0@Y0&0&0&0@0",    // short row
        " 4@0&0@X0&0&0&0@0 ;\t5@3&0@X1&0&0&0@0", // blanks around cells
    };
    for (const std::string& row : rows) {
        const RowList ladder{row};
        const CellGrid grid(ladder, 1);
        for (int c = 0; c < ColumnCount; ++c) {
            const SplitCell expected = SplitCellOf(row, c);
            EXPECT_EQ(grid.K(0, c), expected.kind) << row << " column " << c;
            EXPECT_EQ(grid.V(0, c), expected.link) << row << " column " << c;
            for (int n = 0; n < OperandSlotCount; ++n)
                EXPECT_EQ(grid.Operand(0, c, n), n < static_cast<int>(expected.operands.size())
                                                     ? expected.operands[n]
                                                     : "")
                    << row << " column " << c << " slot " << n;
        }
    }
}

TEST(CellGrid, SegmentsReadTheRungsCellsMovedToColumnZero) {
    const RowList ladder =
        test::Ladder({"X0 - - - - - - - - - - (Y0)", ". . . . . |. X1 - - - - (Y1)"});
    const CellGrid grid(ladder, 2);
    const CellGrid outputs = grid.Segment(0, 2, 5, 11);
    EXPECT_EQ(outputs.RowCount(), 2);
    EXPECT_TRUE(outputs.V(1, 0));
    EXPECT_EQ(outputs.K(1, 1), KindContactNO);
    EXPECT_EQ(outputs.Operand(1, 1, 0), "X1");
    EXPECT_EQ(outputs.K(0, 6), KindOutCoil);
    // Right of the segment: empty cells with their four "0" slots; below it: no row.
    EXPECT_EQ(outputs.K(0, 7), KindEmpty);
    EXPECT_EQ(outputs.Operand(0, 7, 3), "0");
    EXPECT_EQ(outputs.K(2, 0), -1);
    EXPECT_EQ(outputs.K(0, 12), KindEmpty);
    EXPECT_EQ(outputs.Operand(0, 12, 0), "");
}

TEST(CellGrid, AQuotedCellInARungOfSeveralRowsBuildsAsItsJoinedAndSplitRows) {
    // A segment's rows used to be joined into texts and split again, so a quoted
    // cell holding a ';' turned into two cells there; such segments still do.
    RowList ladder = test::Ladder({"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."});
    FieldList cells = SplitFields(ladder[0], ';');
    cells[1] = "\"4@0&0@X1;8@0&0@Y5&0&0&0@0\"";
    ladder[0] = JoinFields(cells, ';');
    EXPECT_EQ(ListOf(ladder),
              (std::vector<std::string>{"LD X0", "OR X2", "AND X1", "OUT Y5", "OUT Y0", "END"}));
}
