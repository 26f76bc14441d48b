// The timing chart's repaint: 32 devices over 10 000 changes each, whole and zoomed in.
#include "view/TimingChart.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

// 24 bits and 8 registers, each changing 10 000 times over 100 s of controller
// time at 10 ms scans, at rates of their own so no two rows look alike.
const ChangeRecorder& Busy() {
    static const ChangeRecorder history = [] {
        ChangeRecorder recorded;
        ControllerMemory memory;
        recorded.Record(0, memory);
        for (int scan = 1; scan <= 20'000; ++scan) {
            for (int bit = 0; bit < 24; ++bit)
                if ((scan + bit) % 2 == 0) memory.bits[16 + bit] ^= 1;
            for (int d = 0; d < 8; ++d)
                if ((scan + d) % 2 == 0)
                    memory.registers[d] = static_cast<std::int16_t>((scan * (d + 3)) % 1000);
            recorded.Record(scan * 10, memory);
        }
        return recorded;
    }();
    return history;
}

std::vector<int> Devices() {
    std::vector<int> devices;
    for (int bit = 0; bit < 24; ++bit)
        devices.push_back(16 + bit);
    for (int d = 0; d < 8; ++d)
        devices.push_back(RegisterSignalBase + d);
    return devices;
}

void Repaint(benchmark::State& state, double msPerPixel) {
    const ChangeRecorder& history = Busy();
    const std::vector<int> devices = Devices();
    QImage image(ChartNameWidth + 1200, ChartHeight(32), QImage::Format_RGB32);
    const ChartView view{history.EndMs() - static_cast<std::int64_t>(1200 * msPerPixel), msPerPixel,
                         history.EndMs() / 2};
    ChartTexts texts; // as the window keeps them
    for (auto _ : state)
        PaintTimingChart(image, history, devices, view, texts);
    state.counters["changes"] = static_cast<double>(history.SampleCount());
}

// All 200 s of the history in 1200 columns: every change is in view.
void BM_ChartRepaintWhole(benchmark::State& state) {
    Repaint(state, 200'000.0 / 1200);
}
BENCHMARK(BM_ChartRepaintWhole)->Unit(benchmark::kMillisecond);

// Ten seconds in view, as while following a run.
void BM_ChartRepaintZoomed(benchmark::State& state) {
    Repaint(state, 10'000.0 / 1200);
}
BENCHMARK(BM_ChartRepaintZoomed)->Unit(benchmark::kMillisecond);

} // namespace
