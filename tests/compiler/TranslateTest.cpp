#include "compiler/Translate.h"
#include "compiler/Partition.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

namespace {

using Stream = TextList;

Stream RawStreamOf(const std::vector<std::string>& rows, std::string* error = nullptr) {
    const RowList ladder = Ladder(rows);
    const CellGrid grid(ladder, static_cast<int>(ladder.size()));
    Stream stream;
    const auto failure = TranslateRungs(grid, PartitionRungs(grid), stream);
    if (error) *error = failure.value_or("");
    return stream;
}

} // namespace

TEST(Translate, EmitCellGivesLdFormsInColumnZeroOnly) {
    const struct {
        const char* cell;
        const char* atZero;
        const char* elsewhere;
    } cases[] = {
        {"X0", "LD X0", "AND X0"},
        {"!X0", "LDI X0", "ANI X0"},
        {"^X0", "LDP X0", "ANDP X0"},
        {"_X0", "LDF X0", "ANDF X0"},
        {"/", "INV", "INV"},
        {"(Y0)", "OUT Y0", "OUT Y0"},
        {"(T0,K10)", "OUT T0 K10", "OUT T0 K10"},
        {"[SET,M0]", "SET M0", "SET M0"},
        {"{ADD,D0,D1,D2}", "ADD D0 D1 D2", "ADD D0 D1 D2"},
        {"{MOV,#10,D0}", "MOV #10 D0", "MOV #10 D0"},
        {"=D0,#5", "LD= D0 #5", "AND= D0 #5"},
        {">D0,#5", "LD> D0 #5", "AND> D0 #5"},
        {"<D0,#5", "LD< D0 #5", "AND< D0 #5"},
        {"<>D0,#5", "LD<> D0 #5", "AND<> D0 #5"},
        {"<=D0,#5", "LD<= D0 #5", "AND<= D0 #5"},
        {">=D0,#5", "LD>= D0 #5", "AND>= D0 #5"},
        {".", nullptr, nullptr},
        {"-", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const RowList row = Ladder({std::string(c.cell) + " . . . " + c.cell + " . . . . . . ."});
        const CellGrid grid(row, 1);
        const auto zero = EmitCell(grid, 0, 0), four = EmitCell(grid, 0, 4);
        EXPECT_EQ(zero.value_or("(none)"), c.atZero ? c.atZero : "(none)") << c.cell;
        EXPECT_EQ(four.value_or("(none)"), c.elsewhere ? c.elsewhere : "(none)") << c.cell;
    }
}

TEST(Translate, StreamsOfTheWorkedRungs) {
    EXPECT_EQ(RawStreamOf({"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."}),
              (Stream{"[ ]", "LD X0", "OR X2", "---", "+++", "LD X1", "OUT Y0", "==="}));
    EXPECT_EQ(RawStreamOf({"X0 - - - - - - - - - - (Y0)", ". . . . . |. X1 - - - - (Y1)"}),
              (Stream{"[ ]", "+++", "LD X0", "---", "MPS", "OUT Y0", "===", "MPP", "LD X1",
                      "OUT Y1", "==="}));
    EXPECT_EQ(RawStreamOf({"X0 - - X1 - - - - - - - (Y0)"}),
              (Stream{"[ ]", "LD X0", "AND X1", "OUT Y0", "==="}));
    EXPECT_EQ(RawStreamOf({". . . . . . . . . . . .", "- - - - - - - - - - - -"}),
              (Stream{"[ ]", "===", "[ ]", "==="}));
}

TEST(Translate, ThreeOutputRowsUseTheStack) {
    EXPECT_EQ(RawStreamOf({"X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)",
                           ". . |. - - - - - - - - (Y2)"}),
              (Stream{"[ ]", "+++", "LD X0", "---", "MPS", "OUT Y0", "===", "MRD", "LD X1",
                      "OUT Y1", "===", "MPP", "OUT Y2", "==="}));
}

TEST(Translate, UnreadableDrawingsStopWithTheirLine) {
    const struct {
        std::vector<std::string> rows;
        const char* error;
    } cases[] = {
        // A parallel segment whose second row starts with a wire.
        {{"X0 X1 - - - - - - - - - (Y0)", "- |X2 . . . . . . . . . ."}, "Error:#8.(0-1)"},
        // A rung of two rows whose first row has no link down.
        {{"X0 - - - - - - - - - - (Y0)", ". . . . . . . . . . . |(Y1)"}, "Error:#9.(0-1)"},
        // A branch starting with INV inside a block: no line to follow it to.
        {{"X0 X1 X4 - - - - - - - - (Y0)", "|. / |X2 . . . . . . . . ."}, "Error:#9.(1-1)"},
    };
    for (const auto& c : cases) {
        std::string error;
        RawStreamOf(c.rows, &error);
        EXPECT_EQ(error, c.error) << c.rows[1];
    }
}
