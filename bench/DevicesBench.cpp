// The cross-reference of a 100 000-row ladder, as the Devices window makes it again after an edit.
#include "document/CrossReference.h"

#include "../tests/LadderText.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

constexpr int LadderRowCount = 100000;

// Rungs of contacts, coils, timers, compares and boxes over a few thousand devices.
RowList ManyDevices() {
    std::vector<std::string> text;
    for (int n = 0; text.size() < LadderRowCount; ++n) {
        const std::string x = std::to_string(n % 512), m = std::to_string(n % 4000),
                          d = std::to_string(n % 200);
        text.push_back("X" + x + " !M" + m + " - - - - - - - - - (Y" + std::to_string(n % 64) +
                       ")");
        text.push_back("|M" + m + " . . . . . . . . . . .");
        text.push_back("=D" + d + ",#5 T" + std::to_string(n % 100) + " - - - - - - - - - (M" + m +
                       ")");
        text.push_back("X" + x + " - - - - - - - - - - {ADD,D" + d + ",D1,D" +
                       std::to_string((n + 1) % 200) + "}");
        text.push_back("M" + m + " - - - - - - - - - - (T" + std::to_string(n % 100) + ",K10)");
    }
    return test::Ladder(text);
}

void BM_CrossReference(benchmark::State& state) {
    const RowList rows = ManyDevices();
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    std::size_t uses = 0;
    for (auto _ : state) {
        const CrossReference reference = MakeCrossReference(rows, editor);
        uses = reference.uses.size();
        benchmark::DoNotOptimize(reference.findings.data());
    }
    state.counters["uses"] = static_cast<double>(uses);
}
BENCHMARK(BM_CrossReference)->Unit(benchmark::kMillisecond);

// The reading of the cells alone, without the sort and the findings.
void BM_DeviceUses(benchmark::State& state) {
    const RowList rows = ManyDevices();
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    for (auto _ : state) {
        const std::vector<DeviceUse> uses = DeviceUses(rows, editor);
        benchmark::DoNotOptimize(uses.data());
    }
}
BENCHMARK(BM_DeviceUses)->Unit(benchmark::kMillisecond);

} // namespace
