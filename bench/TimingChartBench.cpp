// The timing chart's repaint: 32 devices over 10 000 changes each, whole and zoomed in, a view
// painted anew, again unchanged, scrolled, after new scans, following them and after the ring let
// its oldest changes go.
#include "view/TimingChart.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

constexpr int Scans = 20'000;
constexpr double WholeMsPerPixel = 200'000.0 / 1200;

// 24 bits and 8 registers, each changing 10 000 times over 200 s of controller
// time at 10 ms scans, at rates of their own so no two rows look alike.
class Busy {
  public:
    explicit Busy(std::int64_t keepMs = ChangeRecorder::TenMinutesMs) : recorded_(keepMs) {
        recorded_.Record(0, memory_);
    }
    void Scan() {
        ++scan_;
        for (int bit = 0; bit < 24; ++bit)
            if ((scan_ + bit) % 2 == 0) memory_.bits[16 + bit] ^= 1;
        for (int d = 0; d < 8; ++d)
            if ((scan_ + d) % 2 == 0)
                memory_.registers[d] = static_cast<std::int16_t>((scan_ * (d + 3)) % 1000);
        recorded_.Record(scan_ * 10, memory_);
    }
    int Scanned() const { return scan_; }
    const ChangeRecorder& History() const { return recorded_; }

  private:
    ChangeRecorder recorded_;
    ControllerMemory memory_;
    int scan_ = 0;
};

const ChangeRecorder& Whole() {
    static const Busy busy = [] {
        Busy scanned;
        while (scanned.Scanned() < Scans)
            scanned.Scan();
        return scanned;
    }();
    return busy.History();
}

std::vector<int> Devices() {
    std::vector<int> devices;
    for (int bit = 0; bit < 24; ++bit)
        devices.push_back(16 + bit);
    for (int d = 0; d < 8; ++d)
        devices.push_back(RegisterSignalBase + d);
    return devices;
}

QImage Image() {
    return QImage(ChartNameWidth + 1200, ChartHeight(32), QImage::Format_RGB32);
}

enum class Next { NewView, SameView, Scrolled };

// NewView: a zoom so slight that the same changes stay in view, and every
// paint builds its rows anew; SameView: the view of the last paint, which the
// window's summary holds; Scrolled: a wheel notch (100 columns) back and
// forth, so each paint keeps the columns both views show.
void Repaint(benchmark::State& state, double msPerPixel, Next next) {
    const ChangeRecorder& history = Whole();
    const std::vector<int> devices = Devices();
    QImage image = Image();
    ChartView view{history.EndMs() - static_cast<std::int64_t>(1200 * msPerPixel), msPerPixel,
                   history.EndMs() / 2};
    ChartTexts texts; // as the window keeps them
    ChartSummary summary;
    const auto notchMs = static_cast<std::int64_t>(100 * msPerPixel);
    bool back = true;
    for (auto _ : state) {
        if (next == Next::NewView)
            view.msPerPixel = view.msPerPixel == msPerPixel ? msPerPixel * (1 + 1e-9) : msPerPixel;
        else if (next == Next::Scrolled)
            view.startMs += (back = !back) ? -notchMs : notchMs;
        PaintTimingChart(image, history, devices, view, texts, summary);
    }
    state.counters["changes"] = static_cast<double>(history.SampleCount());
}

// All 200 s of the history in 1200 columns: every change is in view.
void BM_ChartRepaintWhole(benchmark::State& state) {
    Repaint(state, WholeMsPerPixel, Next::NewView);
}
BENCHMARK(BM_ChartRepaintWhole)->Unit(benchmark::kMillisecond);

// Ten seconds in view.
void BM_ChartRepaintZoomed(benchmark::State& state) {
    Repaint(state, 10'000.0 / 1200, Next::NewView);
}
BENCHMARK(BM_ChartRepaintZoomed)->Unit(benchmark::kMillisecond);

// The whole history painted first, as when the chart opens: the rows' copies
// of the changes are made too.
void BM_ChartPaintFirst(benchmark::State& state) {
    const ChangeRecorder& history = Whole();
    const std::vector<int> devices = Devices();
    QImage image = Image();
    const ChartView view{0, WholeMsPerPixel, {}};
    ChartTexts texts;
    for (auto _ : state) {
        ChartSummary summary;
        PaintTimingChart(image, history, devices, view, texts, summary);
    }
}
BENCHMARK(BM_ChartPaintFirst)->Unit(benchmark::kMillisecond);

// The whole history again in the same view, as when the cursor moves.
void BM_ChartRepaintWholeUnchanged(benchmark::State& state) {
    Repaint(state, WholeMsPerPixel, Next::SameView);
}
BENCHMARK(BM_ChartRepaintWholeUnchanged)->Unit(benchmark::kMillisecond);

// The whole history scrolled by the wheel.
void BM_ChartRepaintWholeScrolled(benchmark::State& state) {
    Repaint(state, WholeMsPerPixel, Next::Scrolled);
}
BENCHMARK(BM_ChartRepaintWholeScrolled)->Unit(benchmark::kMillisecond);

// The whole history after a zoom out (the window's "−") from the middle
// 100 s of it: the middle's columns kept two by two, the 100 s outside read
// (the paint of the middle not timed).
void BM_ChartRepaintZoomedOut(benchmark::State& state) {
    const ChangeRecorder& history = Whole();
    const std::vector<int> devices = Devices();
    QImage image = Image();
    const ChartView whole{0, WholeMsPerPixel, {}};
    const ChartView middle{history.EndMs() / 4, WholeMsPerPixel / 2, {}};
    ChartTexts texts;
    ChartSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        PaintTimingChart(image, history, devices, middle, texts, summary);
        state.ResumeTiming();
        PaintTimingChart(image, history, devices, whole, texts, summary);
    }
}
BENCHMARK(BM_ChartRepaintZoomedOut)->Unit(benchmark::kMillisecond);

// All 200 s in view while the run goes on (Follow off, the end in sight):
// each paint comes after state.range(0) new scans (their recording not
// timed), from 100 s of history to 200 s.
void BM_ChartRepaintAfterScans(benchmark::State& state) {
    const std::vector<int> devices = Devices();
    QImage image = Image();
    const ChartView view{0, WholeMsPerPixel, {}};
    ChartTexts texts;
    std::optional<Busy> busy;
    ChartSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        if (!busy || busy->Scanned() + state.range(0) > Scans) {
            busy.emplace();
            while (busy->Scanned() < Scans / 2)
                busy->Scan();
            PaintTimingChart(image, busy->History(), devices, view, texts, summary);
        }
        for (int scan = 0; scan < state.range(0); ++scan)
            busy->Scan();
        state.ResumeTiming();
        PaintTimingChart(image, busy->History(), devices, view, texts, summary);
    }
}
BENCHMARK(BM_ChartRepaintAfterScans)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A chart that follows a busy run as the window's Follow does: the newest
// time a tenth from the right edge, 200 s in view.
struct FollowingChart {
    static constexpr double MsPerPixel = 200'000.0 / (1200 * 0.9);
    std::vector<int> devices = Devices();
    QImage image = Image();
    ChartView view{0, MsPerPixel, {}};
    ChartTexts texts;
    ChartSummary summary;
    std::optional<Busy> busy;

    void Paint() {
        view.startMs = busy->History().EndMs() - static_cast<std::int64_t>(1200 * 0.9 * MsPerPixel);
        PaintTimingChart(image, busy->History(), devices, view, texts, summary);
    }
};

// Following a run with 200 s in view: each paint comes after state.range(0)
// new scans (10 a refresh at 10 ms scans, 100 at ten times the speed; their
// recording not timed) and moves the view so the newest time stays a tenth
// from the right edge, as the window's Follow does, from 200 s of history to
// 220 s: some 32 x 10 000 changes always in view, and every paint a new view.
void BM_ChartRepaintFollowing(benchmark::State& state) {
    FollowingChart chart;
    for (auto _ : state) {
        state.PauseTiming();
        if (!chart.busy || chart.busy->Scanned() + state.range(0) > Scans + Scans / 10) {
            chart.busy.emplace();
            while (chart.busy->Scanned() < Scans)
                chart.busy->Scan();
            chart.Paint();
        }
        for (int scan = 0; scan < state.range(0); ++scan)
            chart.busy->Scan();
        state.ResumeTiming();
        chart.Paint();
    }
}
BENCHMARK(BM_ChartRepaintFollowing)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Following a run whose ring keeps 200 s, all of it in view as in
// BM_ChartRepaintFollowing: each paint is the first after the ring let its
// oldest changes go (it does so once the ring is a sixteenth over, every
// 12.5 s here), one scan after the last paint (the scans and that paint not
// timed).
void BM_ChartRepaintAfterTrim(benchmark::State& state) {
    constexpr std::int64_t keepMs = 200'000;
    FollowingChart chart;
    for (auto _ : state) {
        state.PauseTiming();
        Busy* busy = chart.busy ? &*chart.busy : nullptr;
        if (!busy || busy->Scanned() > 3 * Scans) {
            busy = &chart.busy.emplace(keepMs);
            while (busy->Scanned() < Scans)
                busy->Scan();
        }
        // Up to the scan that trims: the one past a sixteenth over.
        while ((busy->Scanned() + 1) * 10 <= busy->History().StartMs() + keepMs + keepMs / 16)
            busy->Scan();
        chart.Paint();
        const std::uint64_t serial = busy->History().Serial();
        busy->Scan();
        if (busy->History().Serial() == serial) state.SkipWithError("the ring kept its oldest");
        state.ResumeTiming();
        chart.Paint();
    }
}
BENCHMARK(BM_ChartRepaintAfterTrim)->Unit(benchmark::kMillisecond);

} // namespace
