// What a build holds on the heap beside its rows, for the tall and long shapes that once took
// several times a load.
#include "HeapPeak.h"
#include "LadderText.h"

#include "compiler/Build.h"
#include "files/ProgramFile.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// Every allocation costs tens of times more under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t RowCount = 4000;
#else
constexpr std::size_t RowCount = 20000;
#endif

RowList Repeated(const std::vector<std::string>& rung, std::size_t rowCount) {
    std::vector<std::string> texts;
    while (texts.size() < rowCount)
        for (const auto& row : rung)
            if (texts.size() < rowCount) texts.push_back(row);
    return test::Ladder(texts);
}

RowList Tall(const std::string& first, const std::string& rest, std::size_t rowCount) {
    std::vector<std::string> texts(rowCount, rest);
    texts[0] = first;
    return test::Ladder(texts);
}

} // namespace

// The window and torvale-cli load a program and then build it: the build's
// peak, with the rows it reads, stays within half as much again as the load's.
TEST(BuildHeap, ABuildWithItsRowsHoldsAtMostHalfAsMuchAgainAsTheLoad) {
    const std::size_t rowCount = RowCount;
    const struct {
        const char* shape;
        RowList rows;
    } cases[] = {
        {"long series", Repeated({"X0 !X1 ^X2 _X3 X4 X5 X6 X7 X8 X9 X10 (Y0)"}, rowCount)},
        {"one tall parallel block",
         Tall("X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .", rowCount)},
        {"one rung linked top to bottom",
         Tall("X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)", rowCount)},
        {"nested blocks", Repeated({"A B - - - - - - - - - (Y0)", "C |E . . . . . . . . . .",
                                    "|D . . . . . . . . . . ."},
                                   rowCount)},
        {"word boxes",
         Repeated({"X3 - - - - - - - - - - {ADD,D0,D1,D2}", "=D0,K5 - - - - - - - - - - (T0,K10)"},
                  rowCount)},
    };
    for (const auto& c : cases) {
        const Bytes file = EncodeProgramFile(c.rows);
        const std::size_t start = test::HeapInUse();
        test::ResetHeapPeak();
        const RowList rows = RowsFromProgramText(DecodeProgramText(file));
        const std::size_t load = test::HeapPeak() - start;

        const std::size_t withRows = test::HeapInUse();
        test::ResetHeapPeak();
        BuildState build;
        ASSERT_TRUE(BuildProgram(rows, test::EditorOf(rows), build)) << c.shape;
        const std::size_t buildPeak = test::HeapPeak() - start;
        EXPECT_LE(buildPeak, load + load / 2) << c.shape << ": load " << load << ", rows "
                                              << withRows - start << ", build " << buildPeak;
    }
}
