// One signal's recorded changes in the chart's own compact copy, which a new view reads fast.
#include "view/ChartChanges.h"

#include <algorithm>
#include <limits>

namespace torvale {
namespace {

constexpr std::int64_t NarrowMs = std::numeric_limits<std::uint32_t>::max();

} // namespace

void ChartChanges::Follow(const ChangeRecorder& history, int signal) {
    const std::uint64_t forgotten = history.Forgotten(signal);
    if (&history != history_ || history.ClearSerial() != cleared_ || signal != signal_ ||
        forgotten < forgotten_)
        Start(history, signal);
    const auto changes = history.Changes(signal);
    // Let go of what the ring forgot.
    const std::size_t kept = values_.size() - first_;
    const std::uint64_t gone = forgotten - forgotten_;
    first_ += static_cast<std::size_t>(std::min<std::uint64_t>(gone, kept));
    forgotten_ = forgotten;
    if (first_ > 0 && first_ * 2 >= values_.size()) {
        const auto from = static_cast<std::ptrdiff_t>(first_);
        values_.erase(values_.begin(), values_.begin() + from);
        if (wide_)
            wideTimes_.erase(wideTimes_.begin(), wideTimes_.begin() + from);
        else
            times_.erase(times_.begin(), times_.begin() + from);
        first_ = 0;
    }
    std::size_t have = values_.size() - first_;
    if (have > changes.size()) { // cannot be while it follows the ring: start again
        Start(history, signal);
        have = 0;
    }
    if (have == changes.size()) return;
    const std::size_t adding = changes.size() - have;
    // A whole ring at once, or a few changes a paint: grown by half at least.
    auto grow = [adding](auto& list) {
        if (list.capacity() < list.size() + adding)
            list.reserve(std::max(list.size() + adding, list.capacity() * 3 / 2));
    };
    grow(values_);
    if (!wide_ && (values_.size() == first_ || changes.back().timeMs - baseMs_ > NarrowMs))
        Rebase(changes[have].timeMs, changes.back().timeMs);
    if (wide_) {
        grow(wideTimes_);
        for (std::size_t i = have; i < changes.size(); ++i)
            wideTimes_.push_back(changes[i].timeMs);
    } else {
        grow(times_);
        for (std::size_t i = have; i < changes.size(); ++i)
            times_.push_back(static_cast<std::uint32_t>(changes[i].timeMs - baseMs_));
    }
    for (std::size_t i = have; i < changes.size(); ++i)
        values_.push_back(changes[i].value);
}

void ChartChanges::Start(const ChangeRecorder& history, int signal) {
    history_ = &history;
    cleared_ = history.ClearSerial();
    forgotten_ = history.Forgotten(signal);
    signal_ = signal;
    wide_ = false;
    first_ = 0;
    times_.clear();
    wideTimes_.clear();
    values_.clear();
}

// Times from the oldest kept change, or from the first new one when none is
// kept; in 8 bytes when the kept ones and the newest lie too far apart.
void ChartChanges::Rebase(std::int64_t firstNewMs, std::int64_t newestMs) {
    const std::size_t kept = values_.size() - first_;
    const std::int64_t oldestMs = kept ? baseMs_ + times_[first_] : firstNewMs;
    std::vector<std::uint32_t> times(times_.begin() + static_cast<std::ptrdiff_t>(first_),
                                     times_.end());
    values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
    times_.clear();
    if (newestMs - oldestMs > NarrowMs) {
        wide_ = true;
        wideTimes_.clear();
        for (const std::uint32_t t : times)
            wideTimes_.push_back(baseMs_ + t);
        return;
    }
    for (const std::uint32_t t : times)
        times_.push_back(static_cast<std::uint32_t>(baseMs_ + t - oldestMs));
    baseMs_ = oldestMs;
}

} // namespace torvale
