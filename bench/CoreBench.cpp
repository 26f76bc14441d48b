// Speed of the text operations every paint and build repeats, and of the program file.
#include "document/Ladder.h"
#include "document/SplitFields.h"
#include "files/ProgramFile.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

RowList BigProgram(int rowCount) {
    RowList rows(rowCount, EmptyRow());
    for (int r = 0; r < rowCount; ++r) {
        SetCell(rows, 0, r, "4@0&0@X000&0&0&0@0");
        SetCell(rows, 11, r, "16@0&0@ADD&D000&D001&D002@0");
    }
    return rows;
}

void BM_SplitRow(benchmark::State& state) {
    const std::string row = BigProgram(1)[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitFields(row, ';'));
}
BENCHMARK(BM_SplitRow);

void BM_KindAtWholeRow(benchmark::State& state) {
    const RowList rows = BigProgram(1);
    const EditorState editor;
    for (auto _ : state)
        for (int c = 0; c < ColumnCount; ++c)
            benchmark::DoNotOptimize(KindAt(rows, editor, 0, c));
}
BENCHMARK(BM_KindAtWholeRow);

void BM_ProgramFileRoundTrip(benchmark::State& state) {
    const RowList rows = BigProgram(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RowsFromProgramText(DecodeProgramText(EncodeProgramFile(rows))));
}
BENCHMARK(BM_ProgramFileRoundTrip)->Arg(10)->Arg(1000);

} // namespace
