// One stripe of torvale-cli render's picture, in the middle of short and long ladders:
// its cost must not grow with the ladder, so a whole render grows linearly.
// The test text form first: Qt's headers define "slots".
#include "../tests/LadderText.h"

#include "compiler/Build.h"
#include "view/RenderLadder.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

void BM_RenderStripeOfLadder(benchmark::State& state) {
    std::vector<std::string> text;
    while (static_cast<int>(text.size()) < state.range(0))
        for (const char* row : {"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .",
                                "=D0,#5 - - - - - - - - - - (T0,K10)", ". . . . . . . . . . . ."})
            text.push_back(row);
    const RowList rows = test::Ladder(text);
    const EditorState editor = test::EditorOf(rows);
    BuildState build;
    BuildProgram(rows, editor, build);
    const int top = static_cast<int>(rows.size()) / 2 * RowPitch;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RenderSurfaceRows(rows, editor, build, nullptr, top, top + 32 * RowPitch));
}
BENCHMARK(BM_RenderStripeOfLadder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
