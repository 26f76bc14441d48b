#include "view/TimingChart.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

constexpr int Y0 = 16, D5 = RegisterSignalBase + 5;

// Y0 on from 100 ms to 300 ms; D5 at 0, then 50 from 200 ms, then 100 from 250 ms; recorded to 400
// ms.
ChangeRecorder Recorded() {
    ChangeRecorder history;
    std::array<bool, BitDeviceCount> bits{};
    std::int16_t registers[6] = {};
    history.Record(0, bits, registers, 6);
    bits[Y0] = true;
    history.Record(100, bits, registers, 6);
    registers[5] = 50;
    history.Record(200, bits, registers, 6);
    registers[5] = 100;
    history.Record(250, bits, registers, 6);
    bits[Y0] = false;
    history.Record(300, bits, registers, 6);
    history.Record(400, bits, registers, 6);
    return history;
}

// The rows of the column at x that the row's trace colours.
std::vector<int> Traced(const QImage& image, int x, int row) {
    std::vector<int> ys;
    const int top = ChartRulerHeight + row * ChartRowHeight;
    for (int y = top + 1; y < top + ChartRowHeight; ++y)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) ys.push_back(y - top);
    return ys;
}

} // namespace

TEST(TimingChart, TimeAndColumnsMapBothWays) {
    const ChartView view{1000, 2.5, {}};
    EXPECT_EQ(XOfTime(view, 1000), ChartNameWidth);
    EXPECT_EQ(XOfTime(view, 1250), ChartNameWidth + 100);
    EXPECT_EQ(TimeOfX(view, ChartNameWidth + 100), 1250);
    EXPECT_EQ(TimeOfX(view, ChartNameWidth - 1), 997); // floor, left of the plot
    EXPECT_EQ(RowOfY(ChartRulerHeight - 1), -1);
    EXPECT_EQ(RowOfY(ChartRulerHeight + ChartRowHeight), 1);
    EXPECT_EQ(ChartHeight(2), ChartRulerHeight + 2 * ChartRowHeight + 1);
    EXPECT_EQ(ChartTimeText(12345), "12.345 s");
    EXPECT_EQ(ChartTimeText(-5), "-0.005 s");
}

TEST(TimingChart, BitsAreStepsAndRegistersSteppedValuesNeverRamps) {
    const ChangeRecorder history = Recorded();
    QImage image(ChartNameWidth + 500, ChartHeight(2), QImage::Format_RGB32);
    const ChartView view{0, 1, 350};
    PaintTimingChart(image, history, {Y0, D5}, view);
    const int high = 4, low = ChartRowHeight - 5;
    EXPECT_EQ(Traced(image, ChartNameWidth + 50, 0), std::vector<int>{low});
    EXPECT_EQ(Traced(image, ChartNameWidth + 150, 0), std::vector<int>{high});
    // The step at 100 ms is one column from low to high.
    EXPECT_EQ(Traced(image, ChartNameWidth + 100, 0).size(),
              static_cast<std::size_t>(low - high + 1));
    // D5 spans the row from its lowest value in view to its highest: 0, 50, 100.
    EXPECT_EQ(Traced(image, ChartNameWidth + 150, 1), std::vector<int>{low});
    EXPECT_EQ(Traced(image, ChartNameWidth + 225, 1), std::vector<int>{(high + low) / 2});
    EXPECT_EQ(Traced(image, ChartNameWidth + 275, 1), std::vector<int>{high});
    EXPECT_EQ(Traced(image, ChartNameWidth + 226, 1),
              Traced(image, ChartNameWidth + 249, 1)); // flat, no ramp
    // Nothing after the last record at 400 ms; the cursor at 350 ms is a line of its own.
    EXPECT_TRUE(Traced(image, ChartNameWidth + 450, 0).empty());
    EXPECT_EQ(image.pixel(ChartNameWidth + 350, ChartRulerHeight + 2), qRgb(0xD0, 0, 0));
}

TEST(TimingChart, ChangesWithinOneColumnDrawAsOneBar) {
    ChangeRecorder history;
    std::array<bool, BitDeviceCount> bits{};
    history.Record(0, bits, nullptr, 0);
    for (int t = 1; t <= 1000; ++t) { // Y0 toggles every millisecond
        bits[Y0] = !bits[Y0];
        history.Record(t, bits, nullptr, 0);
    }
    QImage image(ChartNameWidth + 100, ChartHeight(1), QImage::Format_RGB32);
    PaintTimingChart(image, history, {Y0}, ChartView{0, 20, {}}); // 20 changes a column
    const int high = 4, low = ChartRowHeight - 5;
    for (int x = ChartNameWidth + 1; x < ChartNameWidth + 49; ++x)
        EXPECT_EQ(Traced(image, x, 0).size(), static_cast<std::size_t>(low - high + 1)) << x;
}

TEST(TimingChart, ABusyColumnSpansEveryValueTakenAndTheNextStartsAtTheLast) {
    ChangeRecorder history;
    std::array<bool, BitDeviceCount> bits{};
    std::int16_t registers[6] = {};
    history.Record(0, bits, registers, 6);
    // In the column of 100 to 109 ms: Y0 changes 21 times (ending on), D5
    // jumps about between 0 and 90 and ends at 40; then both rest until 400 ms.
    const std::int16_t values[] = {40, 50, 45, 55, 42, 52, 48, 58, 0, 90}; // the ends come late
    for (int k = 0; k < 21; ++k) {
        bits[Y0] = !bits[Y0];
        registers[5] = values[k % 10];
        history.Record(100 + k / 3, bits, registers, 6);
    }
    history.Record(400, bits, registers, 6);
    QImage image(ChartNameWidth + 40, ChartHeight(2), QImage::Format_RGB32);
    PaintTimingChart(image, history, {Y0, D5}, ChartView{0, 10, {}});
    const int high = 4, low = ChartRowHeight - 5;
    const int busy = ChartNameWidth + 10, after = ChartNameWidth + 20;
    EXPECT_EQ(Traced(image, busy, 0).size(), static_cast<std::size_t>(low - high + 1));
    EXPECT_EQ(Traced(image, after, 0), std::vector<int>{high});
    // D5's row spans 0 to 90: the bar covers it whole, and 40 lies below the middle.
    EXPECT_EQ(Traced(image, busy, 1).size(), static_cast<std::size_t>(low - high + 1));
    EXPECT_EQ(Traced(image, after, 1),
              std::vector<int>{low - static_cast<int>(40 * (low - high) / 90.0 + 0.5)});
}
