// Speed of the text operations every paint and build repeats, and of the program file.
#include "compiler/Build.h"
#include "document/Ladder.h"
#include "document/SplitFields.h"
#include "files/ProgramFile.h"
#include "target/Encoder.h"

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

namespace {

// Rungs of a parallel block and two outputs, as a large program holds them.
RowList ParallelProgram(int rungs) {
    RowList rows;
    for (int i = 0; i < rungs; ++i) {
        RowList rung(3, EmptyRow());
        SetCell(rung, 0, 0, "4@0&0@X0&0&0&0@0");
        SetCell(rung, 1, 0, "4@0&0@X1&0&0&0@0");
        for (int c = 2; c < 11; ++c)
            SetCell(rung, c, 0, "1@0&0@0&0&0&0@0");
        SetCell(rung, 11, 0, "8@0&0@Y0&0&0&0@0");
        SetCell(rung, 0, 1, "4@3&0@X2&0&0&0@0");
        rows.insert(rows.end(), rung.begin(), rung.end());
    }
    return rows;
}

void BM_BuildProgram(benchmark::State& state) {
    const RowList rows = ParallelProgram(static_cast<int>(state.range(0)));
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    for (auto _ : state) {
        BuildState build;
        benchmark::DoNotOptimize(BuildProgram(rows, editor, build));
    }
}
BENCHMARK(BM_BuildProgram)->Arg(10)->Arg(300);

void BM_Encode(benchmark::State& state) {
    const RowList rows = ParallelProgram(300);
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    BuildState build;
    BuildProgram(rows, editor, build);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeInstructionList(build.InstructionList));
}
BENCHMARK(BM_Encode);

} // namespace
