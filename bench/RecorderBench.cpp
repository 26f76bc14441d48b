// What recording the history costs a scan, and the memory of a long --vcd run.
#include "runtime/ChangeRecorder.h"
#include "runtime/ControllerDriver.h"
#include "runtime/Plant.h"
#include "runtime/ProgramLoader.h"
#include "runtime/Vcd.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace torvale;

namespace {

// The start-stop circuit with its timer and a scan counter:
// LD X0 OR Y0 ANI X1 OUT Y0 LD Y0 OUT T0 K10 LD T0 OUT Y1 LD Y0 INC D3.
const std::vector<std::uint8_t> StartStop = {1, 0,  5, 16,  4, 1,  9, 16, 1,  16, 9, 160,
                                             0, 10, 1, 160, 9, 17, 1, 16, 50, 3,  86};

// The traffic light of the examples, as torvale-sim loads it.
std::vector<ByteInstruction> TrafficLight() {
    std::ifstream file(TORVALE_SOURCE_DIR "/examples/traffic-light.tvl.txt", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return LoadProgramForController(bytes);
}

// The same driver loop with and without the recorder: the difference is what recording costs.
void Scans(benchmark::State& state, std::vector<ByteInstruction> program, bool recorded) {
    ScanEngine engine(std::move(program));
    ControllerDriver driver(engine, 10);
    ChangeRecorder recorder;
    if (recorded) driver.Observe(&recorder);
    std::int64_t scans = 0;
    for (auto _ : state) {
        // X0 pressed every 100 scans, released after one: the lamps and D3 change as in use.
        engine.SetInput(0, scans % 1000 < 900);
        engine.SetInput(1, scans % 1000 == 950);
        driver.ScanOnce();
        ++scans;
    }
    benchmark::DoNotOptimize(recorder.SampleCount());
    state.counters["scans/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StartStopWithoutRecorder(benchmark::State& state) {
    Scans(state, ReadByteCode(StartStop), false);
}
BENCHMARK(BM_StartStopWithoutRecorder);
void BM_StartStopRecorded(benchmark::State& state) {
    Scans(state, ReadByteCode(StartStop), true);
}
BENCHMARK(BM_StartStopRecorded);
void BM_TrafficLightWithoutRecorder(benchmark::State& state) {
    Scans(state, TrafficLight(), false);
}
BENCHMARK(BM_TrafficLightWithoutRecorder);
void BM_TrafficLightRecorded(benchmark::State& state) {
    Scans(state, TrafficLight(), true);
}
BENCHMARK(BM_TrafficLightRecorded);

// Simulate at "as fast as possible", as the window runs it: the plant beside
// the recorder (here without rules), the breakpoints checked, and the due
// scans taken 50 at a time, the inputs set between.
void AtFullSpeed(benchmark::State& state, std::vector<ByteInstruction> program, bool recorded) {
    constexpr int Batch = 50;
    ScanEngine engine(std::move(program));
    ControllerDriver driver(engine, 10);
    ChangeRecorder recorder;
    Plant plant({});
    if (recorded) driver.Observe(&recorder);
    driver.Observe(&plant);
    driver.SetSpeed(ControllerDriver::Fastest);
    driver.Run(0);
    std::int64_t scans = 0;
    for (auto _ : state) {
        engine.SetInput(0, scans % 1000 < 900);
        engine.SetInput(1, scans % 1000 == 950);
        scans += driver.Advance(scans, Batch);
    }
    benchmark::DoNotOptimize(recorder.SampleCount());
    state.SetItemsProcessed(scans);
}

void BM_StartStopAtFullSpeedWithoutRecorder(benchmark::State& state) {
    AtFullSpeed(state, ReadByteCode(StartStop), false);
}
BENCHMARK(BM_StartStopAtFullSpeedWithoutRecorder);
void BM_StartStopAtFullSpeedRecorded(benchmark::State& state) {
    AtFullSpeed(state, ReadByteCode(StartStop), true);
}
BENCHMARK(BM_StartStopAtFullSpeedRecorded);

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A million scans into a --vcd stream, every device that changes: the body goes
// to a file as it runs, so the peak memory does not grow with the run.
void BM_VcdOfAMillionScans(benchmark::State& state) {
    const std::string path = "/tmp/torvale-bench-" + std::to_string(getpid()) + ".vcd";
    for (auto _ : state) {
        ScanEngine engine(ReadByteCode(StartStop));
        ControllerDriver driver(engine, 10);
        {
            std::fstream body(path + ".part", std::ios::in | std::ios::out | std::ios::trunc);
            VcdStream stream(body, {});
            driver.Observe(&stream);
            for (int scan = 0; scan < 1'000'000; ++scan) {
                engine.SetInput(0, scan % 100 == 0);
                engine.SetInput(1, scan % 100 == 50);
                driver.ScanOnce();
            }
            body.seekg(0);
            std::ofstream out(path);
            stream.Finish(out, body);
        }
        std::remove((path + ".part").c_str());
    }
    std::ifstream written(path, std::ios::ate);
    state.counters["file MB"] = static_cast<double>(written.tellg()) / 1e6;
    state.counters["peak MB"] = static_cast<double>(PeakKilobytes()) / 1024;
    std::remove(path.c_str());
}
BENCHMARK(BM_VcdOfAMillionScans)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
