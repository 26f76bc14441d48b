#include "view/TimingChart.h"
#include "view/ChartChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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
    EXPECT_EQ(TimeOfX(view, ChartNameWidth - 1), 998); // the column of 997.5 to 1000 ms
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

namespace {

// A run of random scans: bits and registers changing now and then, 1 to 40 ms apart.
class RandomRun {
  public:
    explicit RandomRun(unsigned seed) : random_(seed) {}
    void Scans(ChangeRecorder& history, int count) {
        for (int k = 0; k < count; ++k) {
            for (int bit = 0; bit < 4; ++bit)
                if (random_() % 3 == 0) bits_[Y0 + bit] = !bits_[Y0 + bit];
            if (random_() % 4 == 0) registers_[5] = static_cast<std::int16_t>(random_() % 200 - 50);
            history.Record(timeMs_, bits_, registers_, 6);
            timeMs_ += 1 + static_cast<std::int64_t>(random_() % 40);
        }
    }
    std::mt19937& Random() { return random_; }

  private:
    std::mt19937 random_;
    std::array<bool, BitDeviceCount> bits_{};
    std::int16_t registers_[6] = {};
    std::int64_t timeMs_ = 0;
};

} // namespace

// The window keeps its texts and the summary of its view between paints: the
// picture must be the one a first paint of that view gives, after new scans,
// after a zoom, a scroll of a pixel or of many, a resize, while following the
// run's end, with other devices, and after the ring forgot its oldest or was
// cleared.
TEST(TimingChart, APaintFromTheKeptSummaryIsTheFreshPicture) {
    for (unsigned seed = 1; seed <= 160; ++seed) {
        RandomRun run(seed);
        std::mt19937& random = run.Random();
        // A short ring or a small budget, so some seeds forget their oldest
        // changes on the way, between any two paints.
        ChangeRecorder history(seed % 3 == 0 ? 3000 : ChangeRecorder::TenMinutesMs,
                               seed % 5 == 1 ? 50 + random() % 200 : 2'000'000);
        ChartTexts texts;
        ChartSummary summary;
        std::vector<int> devices{Y0, Y0 + 1, Y0 + 2, Y0 + 3, D5};
        int width = 100 + static_cast<int>(random() % 300);
        ChartView view{static_cast<std::int64_t>(random() % 2000) - 500,
                       std::pow(10.0, static_cast<double>(random() % 40) / 10 - 1),
                       {}};
        bool following = false;
        run.Scans(history, 1 + static_cast<int>(random() % 50));
        for (int step = 0; step < 16; ++step) {
            switch (random() % 10) {
            case 0:
                view.msPerPixel *= random() % 2 ? 2 : 0.5;
                break;
            case 1:
                view.startMs += static_cast<std::int64_t>(random() % 400) - 200;
                break;
            case 2: // a wheel notch either way, or a pixel's time
                view.startMs += static_cast<std::int64_t>(
                    (random() % 2 ? 100 : 1) * (random() % 2 ? 1 : -1) * view.msPerPixel);
                break;
            case 3:
                view.cursorMs = static_cast<std::int64_t>(random() % 3000);
                break;
            case 4:
                if (random() % 4 == 0) history.Clear();
                break;
            case 5:
                following = !following;
                break;
            case 6:
                width = std::max(20, width + static_cast<int>(random() % 81) - 40);
                break;
            case 7:
                std::rotate(devices.begin(), devices.begin() + 1, devices.end());
                devices.resize(2 + random() % 4, Y0);
                break;
            case 8: // the chart opened again: rows and copies made anew
                summary = ChartSummary();
                break;
            default:
                break; // the same view again
            }
            // Now and then a long run, so a new copy takes its changes in many pieces.
            run.Scans(history, static_cast<int>(random() % 16 == 0 ? 7000 : random() % 60));
            if (following) // as the window keeps the run's end in view
                view.startMs =
                    history.EndMs() - static_cast<std::int64_t>(width * 0.9 * view.msPerPixel);
            QImage kept(ChartNameWidth + width, ChartHeight(5), QImage::Format_RGB32);
            QImage fresh = kept;
            PaintTimingChart(kept, history, devices, view, texts, summary);
            if (random() % 2) // and again unchanged
                PaintTimingChart(kept, history, devices, view, texts, summary);
            PaintTimingChart(fresh, history, devices, view);
            ASSERT_TRUE(kept == fresh) << "seed " << seed << " step " << step;
        }
    }
}

TEST(ChartChanges, FollowTheRingThroughTrimsClearsAndTimesFarApart) {
    std::mt19937 random(7);
    // A ring long enough to span more than 32 bits of milliseconds, and a
    // budget small enough to let changes go at almost every record.
    ChangeRecorder history(std::int64_t{1} << 40, 40);
    ChartChanges often, seldom, pieces;
    std::array<bool, BitDeviceCount> bits{};
    std::int16_t registers[6] = {};
    std::int64_t timeMs = 0;
    history.Record(timeMs, bits, registers, 6);
    // The copy holds the ring's oldest changes, all of them unless partly.
    auto same = [&](const ChartChanges& copy, int signal, bool partly = false) {
        const auto changes = history.Changes(signal);
        auto matches = [&](const auto& times) {
            if (partly ? times.size > changes.size() : times.size != changes.size()) return false;
            for (std::size_t i = 0; i < times.size; ++i)
                if (times.baseMs + static_cast<std::int64_t>(times.times[i]) != changes[i].timeMs ||
                    times.values[i] != changes[i].value)
                    return false;
            return true;
        };
        return copy.Wide() ? matches(copy.WideTimes()) : matches(copy.Narrow());
    };
    bool wentWide = false;
    for (int record = 1; record <= 3000; ++record) {
        const unsigned jump = random() % 100;
        timeMs += jump == 0 ? std::int64_t{3} << 31 : jump == 1 ? std::int64_t{1} << 31 : 1 + jump;
        bits[Y0] = random() % 2;
        registers[5] = static_cast<std::int16_t>(random() % 7);
        history.Record(timeMs, bits, registers, 6);
        if (random() % 500 == 0) history.Clear();
        const int signal = random() % 2 ? Y0 : D5;
        often.Follow(history, signal);
        ASSERT_TRUE(same(often, signal)) << "record " << record;
        wentWide = wentWide || often.Wide();
        if (record % 37 == 0) {
            seldom.Follow(history, D5);
            ASSERT_TRUE(same(seldom, D5)) << "record " << record;
        }
        // A few changes at a time, past the caches, as a new row reads them.
        if (record % 23 == 0) {
            while (!pieces.Follow(history, Y0, 1 + random() % 24, ChartChanges::Passing))
                ASSERT_TRUE(same(pieces, Y0, true)) << "record " << record;
            ASSERT_TRUE(same(pieces, Y0)) << "record " << record;
        }
    }
    EXPECT_TRUE(wentWide);
}
