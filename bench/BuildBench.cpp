// Build against load of the same program, for every shape of ladder a build must stay linear on.
#include "compiler/Build.h"
#include "document/Error.h"
#include "files/ProgramFile.h"

#include "../tests/HeapPeak.h"
#include "../tests/LadderText.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

using namespace torvale;

namespace {

using Rung = std::vector<std::string>;

// The rungs of bench/make_ladder.py, drawn in the test text form.
const std::vector<Rung>& MixedRungs() {
    static const std::vector<Rung> rungs = {
        {"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."},
        {"X0 - - - - - - - - - - (Y0)", ". . . . . |. X1 - - - - (Y1)"},
        {"X0 - - X1 - - - - - - - (Y0)"},
        {"X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)",
         ". . |. - - - - - - - - (Y2)"},
        {"=D0,#5 - - - - - - - - - - (T0,K10)"},
        {"X3 - - - - - - - - - - {ADD,D0,D1,D2}"},
        {"X0 X1 - - - - - - - - - (Y0)", "X2 |X4 . . . . . . . . . .", "|X3 . . . . . . . . . . ."},
        {". . . . . . . . . . . ."},
    };
    return rungs;
}

Rung Repeated(const std::string& first, const std::string& rest, int count) {
    Rung rung{first};
    rung.insert(rung.end(), static_cast<std::size_t>(count - 1), rest);
    return rung;
}

enum class Shape { Mixed, Empty, Series, Branches, Outputs, Nested, Block, Linked, Deep };

RowList LadderOf(Shape shape, int rowCount) {
    std::vector<Rung> rungs;
    switch (shape) {
    case Shape::Mixed:
        rungs = MixedRungs();
        break;
    case Shape::Empty:
        rungs = {{". . . . . . . . . . . ."}};
        break;
    case Shape::Series:
        rungs = {{"X0 !X1 ^X2 _X3 X4 X5 X6 X7 X8 X9 X10 (Y0)"}};
        break;
    case Shape::Branches:
        rungs = {Repeated("X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .", 1000)};
        break;
    case Shape::Outputs:
        rungs = {Repeated("X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)", 1000)};
        break;
    case Shape::Nested:
        rungs = {MixedRungs()[6]};
        break;
    // One parallel block, and one rung of outputs linked top to bottom, as tall as the ladder.
    case Shape::Block:
        rungs = {Repeated("X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .", rowCount)};
        break;
    case Shape::Linked:
        rungs = {Repeated("X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)", rowCount)};
        break;
    // Rungs of 1 000 rows, each branch nested around the one before.
    case Shape::Deep: {
        Rung rung = Repeated("X0 X1 - - - - - - - - - (Y0)", "X2 |X4 . . . . . . . . . .", 999);
        rung.push_back("|X3 . . . . . . . . . . .");
        rungs = {rung};
        break;
    }
    }
    std::vector<std::string> texts;
    for (std::size_t i = 0; static_cast<int>(texts.size()) < rowCount; ++i)
        for (const auto& row : rungs[i % rungs.size()])
            if (static_cast<int>(texts.size()) < rowCount) texts.push_back(row);
    return test::Ladder(texts);
}

// The most heap one step holds beyond what it is given, in MiB (the
// counting operator new of tests/HeapPeak.cpp), measured once beside the timing.
template <typename Step> void CountHeap(benchmark::State& state, Step step) {
    const std::size_t before = test::HeapInUse();
    test::ResetHeapPeak();
    step();
    state.counters["heap_MiB"] = static_cast<double>(test::HeapPeak() - before) / (1u << 20);
}

void BM_Build(benchmark::State& state, Shape shape) {
    const RowList rows = LadderOf(shape, static_cast<int>(state.range(0)));
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    CountHeap(state, [&] {
        BuildState build;
        BuildProgram(rows, editor, build);
    });
    for (auto _ : state) {
        BuildState build;
        benchmark::DoNotOptimize(BuildProgram(rows, editor, build));
    }
    state.SetComplexityN(state.range(0));
}

// Load: inflate the program file, split and check its rows.
void BM_Load(benchmark::State& state, Shape shape) {
    const Bytes file = EncodeProgramFile(LadderOf(shape, static_cast<int>(state.range(0))));
    CountHeap(state, [&] { RowsFromProgramText(DecodeProgramText(file)); });
    for (auto _ : state)
        benchmark::DoNotOptimize(RowsFromProgramText(DecodeProgramText(file)));
    state.SetComplexityN(state.range(0));
}

#define TORVALE_SHAPE(NAME)                                                                        \
    BENCHMARK_CAPTURE(BM_Build, NAME, Shape::NAME)                                                 \
        ->Arg(10000)                                                                               \
        ->Arg(100000)                                                                              \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK_CAPTURE(BM_Load, NAME, Shape::NAME)                                                  \
        ->Arg(10000)                                                                               \
        ->Arg(100000)                                                                              \
        ->Unit(benchmark::kMillisecond)

TORVALE_SHAPE(Mixed);
TORVALE_SHAPE(Empty);
TORVALE_SHAPE(Series);
TORVALE_SHAPE(Branches);
TORVALE_SHAPE(Outputs);
TORVALE_SHAPE(Nested);
TORVALE_SHAPE(Block);
TORVALE_SHAPE(Linked);
TORVALE_SHAPE(Deep);

// A 65 KB file whose text is 64 MiB of line breaks: refused at its first row.
void BM_LoadRefused(benchmark::State& state) {
    const std::string text(MaxProgramTextLength, '\r');
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    Bytes file(4 + size);
    compress2(file.data() + 4, &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 9);
    file.resize(4 + size);
    for (int i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(text.size() >> (8 * i));
    auto load = [&] {
        try {
            RowsFromProgramText(DecodeProgramText(file));
        } catch (const TorvaleError&) {
        }
    };
    CountHeap(state, load);
    for (auto _ : state)
        load();
    state.counters["file_KB"] = static_cast<double>(file.size()) / 1000;
}
BENCHMARK(BM_LoadRefused)->Unit(benchmark::kMillisecond);

} // namespace
