// One signal's recorded changes in the chart's own compact copy, which a new view reads fast.
#pragma once

#include "runtime/ChangeRecorder.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <utility>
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

// The recorder's samples read in place as a copy is read: each change's time
// (from 0) and value.
class SampleTimes {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::int64_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::int64_t; // a packed sample's time, read whole

    SampleTimes() = default;
    explicit SampleTimes(const Sample* at) : at_(at) {}
    reference operator*() const { return at_->timeMs; }
    reference operator[](difference_type n) const { return at_[n].timeMs; }
    SampleTimes& operator++() {
        ++at_;
        return *this;
    }
    SampleTimes operator++(int) { return SampleTimes(at_++); }
    SampleTimes& operator--() {
        --at_;
        return *this;
    }
    SampleTimes operator--(int) { return SampleTimes(at_--); }
    SampleTimes& operator+=(difference_type n) {
        at_ += n;
        return *this;
    }
    SampleTimes& operator-=(difference_type n) {
        at_ -= n;
        return *this;
    }
    SampleTimes operator+(difference_type n) const { return SampleTimes(at_ + n); }
    SampleTimes operator-(difference_type n) const { return SampleTimes(at_ - n); }
    difference_type operator-(SampleTimes other) const { return at_ - other.at_; }
    auto operator<=>(const SampleTimes&) const = default;

  private:
    const Sample* at_ = nullptr;
};

struct SampleValues {
    const Sample* samples;
    std::int32_t operator[](std::ptrdiff_t n) const { return samples[n].value; }
};

struct ChartSamples {
    explicit ChartSamples(std::span<const Sample> all)
        : times(all.data()), values{all.data()}, size(all.size()), samples(all.data()) {}
    // The first count of them.
    ChartSamples First(std::size_t count) const { return ChartSamples({samples, count}); }
    std::size_t After(std::size_t from, std::int64_t timeMs) const {
        return static_cast<std::size_t>(std::upper_bound(times + static_cast<std::ptrdiff_t>(from),
                                                         times + static_cast<std::ptrdiff_t>(size),
                                                         timeMs) -
                                        times);
    }

    SampleTimes times;
    SampleValues values;
    std::size_t size;
    std::int64_t baseMs = 0;

  private:
    const Sample* samples;
};

// A list's storage that leaves the elements it grows by unwritten, as the
// copy writes each itself: writing them twice would read the copy's lines in
// from memory first.
template <class T> struct UnwrittenGrowth : std::allocator<T> {
    template <class U> struct rebind { using other = UnwrittenGrowth<U>; };
    UnwrittenGrowth() = default;
    template <class U> UnwrittenGrowth(const UnwrittenGrowth<U>&) {}
    template <class U> void construct(U* at) { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A view at a new zoom reads every change in view, and the recorder's
// 12-byte samples of 32 rows outgrow the processor's caches: this copy keeps
// a change's time in 4 bytes (from the oldest kept change, while the ring
// spans less than 49 days; in 8 once it does) and its value apart, so a bit,
// read by its times, reads a quarter as much. It follows the recorder: it
// adds the changes recorded since, lets go of those the ring forgot, and
// starts again after Clear().
class ChartChanges {
  public:
    // Keeping leaves the changes taken in the processor's caches, for a
    // reader of the copy; Passing sends them to memory, for a reader of the
    // recorder's samples as they are taken.
    enum Stores { Keeping, Passing };
    // Takes the changes recorded since, at most most of them; true once it
    // holds them all.
    bool Follow(const ChangeRecorder& history, int signal,
                std::size_t most = std::numeric_limits<std::size_t>::max(),
                Stores stores = Keeping);
    // The changes held, counted from the ring's oldest.
    std::size_t Size() const { return values_.size() - first_; }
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
    std::vector<std::uint32_t, UnwrittenGrowth<std::uint32_t>> times_;
    std::vector<std::int64_t, UnwrittenGrowth<std::int64_t>> wideTimes_;
    std::vector<std::int32_t, UnwrittenGrowth<std::int32_t>> values_;
};

template <class Time>
std::size_t ChartChangeTimes<Time>::After(std::size_t from, std::int64_t timeMs) const {
    const std::int64_t offset = timeMs - baseMs;
    const Time* found = std::upper_bound(times + from, times + size, offset,
                                         [](std::int64_t t, Time s) { return t < s; });
    return static_cast<std::size_t>(found - times);
}

} // namespace torvale
