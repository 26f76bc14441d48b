// Speed of one paint of a long ladder scrolled to its middle, as the window paints it,
// disconnected and as the connected view.
#include "document/Ladder.h"
#include "link/MonitorImage.h"
#include "view/Canvas.h"
#include "view/PaintLadder.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

RowList LongLadder(std::size_t rowCount) {
    RowList rows(rowCount, EmptyRow());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SetCell(rows, 0, static_cast<int>(r), "4@0&0@X000&0&0&0@0");
        for (int c = 1; c < 11; ++c)
            SetCell(rows, c, static_cast<int>(r), "1@0&0@0&0&0&0@0");
        SetCell(rows, 11, static_cast<int>(r), "8@0&0@T001&K50&0&0@0");
    }
    return rows;
}

// The rows in sight of the middle of the ladder, as the window paints them;
// with a monitor image, the connected view with every rung lit.
void PaintBand(benchmark::State& state, const MonitorImage* monitor) {
    const RowList rows = LongLadder(static_cast<std::size_t>(state.range(0)));
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    const std::vector<std::string> rungs;
    const std::vector<int> steps;
    const int S = 400, P = SurfaceHeight(editor) / 2;
    QImage band(SurfaceWidth, S, QImage::Format_RGB32);
    for (auto _ : state) {
        band.fill(FaceColour);
        Canvas canvas(band, P, SurfaceHeight(editor));
        LadderScene scene{rows, editor, rungs, steps, S, P, monitor};
        PaintLadder(canvas, scene);
        benchmark::DoNotOptimize(band.constBits());
    }
}

void BM_PaintBandOfLongLadder(benchmark::State& state) {
    PaintBand(state, nullptr);
}
BENCHMARK(BM_PaintBandOfLongLadder)->Arg(10)->Arg(3000);

// Against the 200 ms poll period: one connected paint should stay under 2 ms.
void BM_PaintBandOfLongLadderConnected(benchmark::State& state) {
    MonitorImage monitor;
    SetDevice(monitor, "X0", true);
    PaintBand(state, &monitor);
}
BENCHMARK(BM_PaintBandOfLongLadderConnected)->Arg(10)->Arg(3000);

} // namespace
