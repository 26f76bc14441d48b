// One signal's recorded changes in the chart's own compact copy, which a new view reads fast.
#pragma once

#include "runtime/ChangeRecorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvale {

// A copy's changes as the chart reads them: times as Time from baseMs,
// values apart, both from the ring's oldest.
template <class Time> struct ChartChangeTimes {
    const Time* times;
    const std::int32_t* values;
    std::size_t size;
    std::int64_t baseMs;

    // The first change after timeMs, or size.
    std::size_t After(std::size_t from, std::int64_t timeMs) const;
};

// A view at a new zoom reads every change in view, and the recorder's
// 16-byte samples of 32 rows outgrow the processor's caches: this copy keeps
// a change's time in 4 bytes (from the oldest kept change, while the ring
// spans less than 49 days; in 8 once it does) and its value apart, so a bit,
// read by its times, reads a quarter as much. It follows the recorder: it
// adds the changes recorded since, lets go of those the ring forgot, and
// starts again after Clear().
class ChartChanges {
  public:
    void Follow(const ChangeRecorder& history, int signal);
    int Signal() const { return signal_; }
    bool Wide() const { return wide_; }
    ChartChangeTimes<std::uint32_t> Narrow() const {
        return {times_.data() + first_, values_.data() + first_, values_.size() - first_, baseMs_};
    }
    ChartChangeTimes<std::int64_t> WideTimes() const {
        return {wideTimes_.data() + first_, values_.data() + first_, values_.size() - first_, 0};
    }

  private:
    void Start(const ChangeRecorder& history, int signal);
    void Rebase(std::int64_t firstNewMs, std::int64_t newestMs);

    const ChangeRecorder* history_ = nullptr;
    std::uint64_t cleared_ = 0, forgotten_ = 0; // the recorder's, at the oldest kept change
    int signal_ = -1;
    bool wide_ = false;
    std::int64_t baseMs_ = 0;
    std::size_t first_ = 0; // those before it are forgotten, and go when they are half
    std::vector<std::uint32_t> times_;
    std::vector<std::int64_t> wideTimes_;
    std::vector<std::int32_t> values_;
};

template <class Time>
std::size_t ChartChangeTimes<Time>::After(std::size_t from, std::int64_t timeMs) const {
    const std::int64_t offset = timeMs - baseMs;
    const Time* found = std::upper_bound(times + from, times + size, offset,
                                         [](std::int64_t t, Time s) { return t < s; });
    return static_cast<std::size_t>(found - times);
}

} // namespace torvale
