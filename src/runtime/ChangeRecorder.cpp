// The controller's recent history: every change of every device and register, in a bounded ring.
#include "runtime/ChangeRecorder.h"

#include "link/MonitorImage.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <cstring>

namespace torvale {
namespace {

// Calls changed(i) for every i where before[i] and now[i] differ; both hold
// a multiple of 64 bytes. Blocks of 64 bytes are compared first, without a
// branch, as most scans change little; then the words of a block that
// differs, then the items of a word.
template <typename T, std::size_t N, typename Changed>
void CompareAll(const std::array<T, N>& before, const std::array<T, N>& now, Changed changed) {
    constexpr std::size_t PerWord = 8 / sizeof(T), Words = N / PerWord, Blocks = Words / 8;
    static_assert(Words % 8 == 0);
    auto word = [](const std::array<T, N>& items, std::size_t w) {
        std::uint64_t value;
        std::memcpy(&value, items.data() + w * PerWord, 8);
        return value;
    };
    std::uint64_t blockDiffers[Blocks], any = 0;
    for (std::size_t b = 0; b < Blocks; ++b) {
        std::uint64_t differ = 0;
        for (std::size_t w = b * 8; w < b * 8 + 8; ++w)
            differ |= word(before, w) ^ word(now, w);
        blockDiffers[b] = differ;
        any |= differ;
    }
    if (any == 0) return;
    for (std::size_t b = 0; b < Blocks; ++b)
        if (blockDiffers[b] != 0)
            for (std::size_t w = b * 8; w < b * 8 + 8; ++w)
                if (word(before, w) != word(now, w))
                    for (std::size_t i = w * PerWord; i < (w + 1) * PerWord; ++i)
                        if (before[i] != now[i]) changed(static_cast<int>(i));
}

} // namespace

ChangeRecorder::ChangeRecorder(std::int64_t keepMs, std::size_t sampleBudget)
    : keepMs_(std::max<std::int64_t>(keepMs, 1)), budget_(std::max<std::size_t>(sampleBudget, 1)) {}

void ChangeRecorder::Clear() {
    for (auto& track : changes_)
        track = {};
    start_.fill(0);
    last_.fill(0);
    bits_.fill(0);
    registers_.fill(0);
    total_ = 0;
    started_ = false;
    startMs_ = endMs_ = 0;
}

void ChangeRecorder::Begin(std::int64_t timeMs) {
    started_ = true;
    startMs_ = endMs_ = timeMs;
}

void ChangeRecorder::Change(int signal, std::int64_t timeMs, std::int32_t value) {
    if (last_[signal] == value) return;
    last_[signal] = value;
    changes_[signal].samples.push_back({timeMs, value});
    ++total_;
}

void ChangeRecorder::Record(std::int64_t timeMs, const ControllerMemory& memory) {
    if (!started_) {
        Begin(timeMs);
        for (int i = 0; i < BitDeviceCount; ++i)
            start_[i] = last_[i] = memory.bits[i] != 0;
        for (int d = 0; d < RegisterCount; ++d)
            start_[RegisterSignalBase + d] = last_[RegisterSignalBase + d] = memory.registers[d];
        bits_ = memory.bits;
        registers_ = memory.registers;
        return;
    }
    CompareAll(bits_, memory.bits, [&](int i) {
        Change(i, timeMs, memory.bits[i] != 0);
        bits_[i] = memory.bits[i];
    });
    CompareAll(registers_, memory.registers, [&](int d) {
        Change(RegisterSignalBase + d, timeMs, memory.registers[d]);
        registers_[d] = memory.registers[d];
    });
    Finish(timeMs);
}

void ChangeRecorder::Record(std::int64_t timeMs, const std::array<bool, BitDeviceCount>& bits,
                            const std::int16_t* registers, int registerCount) {
    registerCount = std::clamp(registerCount, 0, RegisterCount);
    if (!started_) {
        Begin(timeMs);
        for (int i = 0; i < BitDeviceCount; ++i)
            start_[i] = last_[i] = bits[i];
        for (int d = 0; d < registerCount; ++d)
            start_[RegisterSignalBase + d] = last_[RegisterSignalBase + d] = registers[d];
        return;
    }
    for (int i = 0; i < BitDeviceCount; ++i)
        Change(i, timeMs, bits[i]);
    for (int d = 0; d < registerCount; ++d)
        Change(RegisterSignalBase + d, timeMs, registers[d]);
    Finish(timeMs);
}

void ChangeRecorder::RecordReply(std::int64_t timeMs, const std::uint8_t* reply) {
    MonitorImage image;
    DecodeReply(reply, image);
    constexpr int Registers =
        (MonitorReplyLength - static_cast<int>(MonitorStateBytes)) / 2; // D0 to D83
    std::int16_t registers[Registers];
    for (int d = 0; d < Registers; ++d)
        registers[d] = static_cast<std::int16_t>(reply[MonitorStateBytes + 2 * d] << 8 |
                                                 reply[MonitorStateBytes + 2 * d + 1]);
    Record(timeMs, image.states, registers, Registers);
}

void ChangeRecorder::Finish(std::int64_t timeMs) {
    endMs_ = std::max(endMs_, timeMs);
    // Trimming walks every signal, so it waits until the ring is a sixteenth over.
    if (endMs_ - startMs_ > keepMs_ + keepMs_ / 16) TrimTo(endMs_ - keepMs_);
    while (total_ > budget_)
        TrimTo(startMs_ + std::max<std::int64_t>((endMs_ - startMs_) / 4, 1));
}

void ChangeRecorder::TrimTo(std::int64_t startMs) {
    for (int signal = 0; signal < SignalCount; ++signal) {
        Track& track = changes_[signal];
        while (track.first < track.samples.size() && track.samples[track.first].timeMs <= startMs) {
            start_[signal] = track.samples[track.first].value;
            ++track.first;
            --total_;
        }
        if (track.first > 0 && track.first * 2 >= track.samples.size()) {
            track.samples.erase(track.samples.begin(),
                                track.samples.begin() + static_cast<std::ptrdiff_t>(track.first));
            track.first = 0;
        }
    }
    startMs_ = startMs;
}

std::int32_t ChangeRecorder::ValueAt(int signal, std::int64_t timeMs) const {
    const auto changes = Changes(signal);
    auto after = std::upper_bound(changes.begin(), changes.end(), timeMs,
                                  [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    return after == changes.begin() ? start_[signal] : std::prev(after)->value;
}

} // namespace torvale
