// One signal's recorded changes in the chart's own compact copy, which a new view reads fast.
#include "view/ChartChanges.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvale {
namespace {

constexpr std::int64_t NarrowMs = std::numeric_limits<std::uint32_t>::max();

// The recorder's samples into times from baseMs and values apart, a block at
// a time in a loop the compiler vectorizes. The samples come from memory, five
// to a cache line, so the next block's lines are asked for while one is copied.
template <class Time>
void Copy(const Sample* from, std::size_t count, std::int64_t baseMs, Time* times,
          std::int32_t* values) {
    constexpr std::size_t Block = 64, UnderALine = 4;
    for (std::size_t i = 0; i < count; i += Block) {
        const std::size_t end = std::min(i + Block, count);
        for (std::size_t next = end; next < std::min(end + Block, count); next += UnderALine)
            __builtin_prefetch(from + next);
        for (std::size_t k = i; k < end; ++k) {
            times[k] = static_cast<Time>(from[k].timeMs - baseMs);
            values[k] = from[k].value;
        }
    }
}

// The same with stores that pass the caches by, for a copy whose reader reads
// the samples instead: they leave the caches to the samples and the picture,
// and do not fetch the copy's lines first. Four changes a step: 48 bytes of
// samples into 16 bytes of times and 16 of values.
void Stream(const Sample* from, std::size_t count, std::int64_t baseMs, std::uint32_t* times,
            std::int32_t* values) {
#if defined(__SSE2__)
    static_assert(sizeof(Sample) == 12 && offsetof(Sample, value) == 8);
    auto aligned = [](const void* at) { return reinterpret_cast<std::uintptr_t>(at) % 16 == 0; };
    std::size_t k = 0;
    while (k < count && !(aligned(times + k) && aligned(values + k))) {
        times[k] = static_cast<std::uint32_t>(from[k].timeMs - baseMs);
        values[k] = from[k].value;
        if (++k == 4) break; // the lists lie differently: no step fits both
    }
    if (aligned(times + k) && aligned(values + k)) {
        // A time's offset fits 32 bits: its low 32 bits less the base's.
        const __m128i base = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(baseMs)));
        constexpr std::size_t Ahead = 64;
        for (; k + 4 <= count; k += 4) {
            if (k % 16 == 0 && k + Ahead + 16 <= count)
                for (std::size_t line = 0; line < 16; line += 4)
                    __builtin_prefetch(from + k + Ahead + line);
            // Four samples are the words t0 t0' v0 t1 | t1' v1 t2 t2' | v2 t3 t3' v3.
            const auto* in = reinterpret_cast<const __m128i*>(from + k);
            const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(in)),
                         b = _mm_castsi128_ps(_mm_loadu_si128(in + 1)),
                         c = _mm_castsi128_ps(_mm_loadu_si128(in + 2));
            const __m128 low = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 2, 3, 0)),
                                              _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)),
                                              _MM_SHUFFLE(2, 0, 1, 0));
            const __m128 value = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                                _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                                                _MM_SHUFFLE(2, 0, 2, 0));
            _mm_stream_si128(reinterpret_cast<__m128i*>(times + k),
                             _mm_sub_epi32(_mm_castps_si128(low), base));
            _mm_stream_si128(reinterpret_cast<__m128i*>(values + k), _mm_castps_si128(value));
        }
        _mm_sfence();
    }
    Copy(from + k, count - k, baseMs, times + k, values + k);
#else
    Copy(from, count, baseMs, times, values);
#endif
}

} // namespace

bool ChartChanges::Follow(const ChangeRecorder& history, int signal, std::size_t most,
                          Stores stores) {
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
    if (have == changes.size()) return true;
    const std::size_t missing = changes.size() - have;
    // Room for every change missing at once, also when they come a piece at
    // a time; a few a paint grow it by half at least.
    auto grow = [missing](auto& list) {
        if (list.capacity() < list.size() + missing)
            list.reserve(std::max(list.size() + missing, list.capacity() * 3 / 2));
    };
    grow(values_);
    if (!wide_ && (values_.size() == first_ || changes.back().timeMs - baseMs_ > NarrowMs))
        Rebase(changes[have].timeMs, changes.back().timeMs);
    const std::size_t adding = std::min(missing, most);
    const Sample* from = changes.data() + have;
    const std::size_t at = values_.size();
    values_.resize(at + adding);
    if (wide_) {
        grow(wideTimes_);
        wideTimes_.resize(at + adding);
        Copy(from, adding, 0, wideTimes_.data() + at, values_.data() + at);
    } else {
        grow(times_);
        times_.resize(at + adding);
        if (stores == Passing)
            Stream(from, adding, baseMs_, times_.data() + at, values_.data() + at);
        else
            Copy(from, adding, baseMs_, times_.data() + at, values_.data() + at);
    }
    return adding == missing;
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
