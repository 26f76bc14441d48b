// Scans per second of the soft controller: the largest program the user area holds, and a short
// one.
#include "runtime/ScanEngine.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

// A mix of contacts, stacks, coils, timers, counters, compares and word
// instructions, repeated until the program fills 4096 bytes with its END.
std::vector<std::uint8_t> LargestProgram() {
    const std::vector<std::vector<std::uint8_t>> mix = {
        {1, 0, 3, 33, 5, 16, 9, 17},                         // LD X0 AND M1 OR Y0 OUT Y1
        {7, 1, 23, 9, 34, 24, 4, 2, 9, 35, 25, 9, 36},       // LDP, MPS/MRD/MPP
        {1, 0, 1, 1, 5, 2, 19, 9, 37},                       // LD LD OR ANB OUT
        {1, 0, 9, 160, 0, 10},                               // OUT T0 K10
        {1, 1, 9, 192, 0, 5},                                // OUT C0 K5
        {57, 0, 0, 5, 63, 1, 255, 255, 9, 38},               // LD= D0 #5 AND= D1 #-1 OUT M6
        {1, 0, 78, 0, 0, 1, 1, 48, 1, 2, 3, 81, 3, 0, 7, 4}, // ADD, MUL, DIV
        {1, 0, 45, 4, 5, 50, 6, 17, 40},                     // MOV, INC, PLS
    };
    std::vector<std::uint8_t> code;
    for (std::size_t i = 0;; ++i) {
        const auto& piece = mix[i % mix.size()];
        if (code.size() + piece.size() + 1 > 4096) break;
        code.insert(code.end(), piece.begin(), piece.end());
    }
    code.resize(4095, 26); // NOPs up to the last byte, then END
    code.push_back(86);
    return code;
}

void Scan(benchmark::State& state, const std::vector<std::uint8_t>& code) {
    ScanEngine engine(ReadByteCode(code));
    bool input = false;
    for (auto _ : state) {
        engine.SetInput(0, input = !input);
        engine.Scan(10);
    }
    benchmark::DoNotOptimize(engine.Memory());
    state.counters["scans/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ScanLargestProgram(benchmark::State& state) {
    Scan(state, LargestProgram());
}
BENCHMARK(BM_ScanLargestProgram);

// The start-stop circuit with its timer: LD X0 OR Y0 ANI X1 OUT Y0 LD Y0 OUT T0 K10 LD T0 OUT Y1.
void BM_ScanShortProgram(benchmark::State& state) {
    Scan(state, {1, 0, 5, 16, 4, 1, 9, 16, 1, 16, 9, 160, 0, 10, 1, 160, 9, 17, 86});
}
BENCHMARK(BM_ScanShortProgram);

} // namespace
