// The controller's recent history: every change of every device and register, in a bounded ring.
#include "runtime/ChangeRecorder.h"

#include "link/MonitorImage.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <atomic>
#include <bit>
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

// 8-byte word w of items.
template <typename T, std::size_t N>
std::uint64_t Word(const std::array<T, N>& items, std::size_t w) {
    std::uint64_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(items.data()) + 8 * w, 8);
    return value;
}

// Whether any of the chosen 8-byte words of before and now differ.
template <typename T, std::size_t N>
bool WordsDiffer(const std::array<T, N>& before, const std::array<T, N>& now,
                 const std::uint8_t* words, int count) {
    std::uint64_t differ = 0;
    for (int k = 0; k < count; ++k)
        differ |= Word(before, words[k]) ^ Word(now, words[k]);
    return differ != 0;
}

// CompareAll for the chosen 8-byte words only: the difference of a word
// points at the items that changed.
template <typename T, std::size_t N, typename Changed>
void CompareWords(const std::array<T, N>& before, const std::array<T, N>& now,
                  const std::uint8_t* words, int count, Changed changed) {
    constexpr int PerWord = 8 / sizeof(T), ItemBits = 8 * sizeof(T);
    for (int k = 0; k < count; ++k)
        for (std::uint64_t differ = Word(before, words[k]) ^ Word(now, words[k]); differ != 0;) {
            const int item = std::countr_zero(differ) / ItemBits;
            changed(words[k] * PerWord + item);
            differ &= ~(~std::uint64_t{0} >> (64 - ItemBits) << (item * ItemBits));
        }
}

} // namespace

ChangeRecorder::ChangeRecorder(std::int64_t keepMs, std::size_t sampleBudget)
    : keepMs_(std::max<std::int64_t>(keepMs, 1)), slackMs_(keepMs_ + keepMs_ / 16),
      budget_(std::max<std::size_t>(sampleBudget, 1)) {}

std::uint64_t ChangeRecorder::Stamp::Next() {
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}

void ChangeRecorder::Clear() {
    for (auto& track : changes_)
        track = {};
    start_.fill(0);
    last_.fill(0);
    bits_.fill(0);
    registers_.fill(0);
    total_ = 0;
    started_ = false;
    engine_ = nullptr;
    startMs_ = endMs_ = 0;
    serial_ = {};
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

void ChangeRecorder::AfterScan(ScanEngine& engine, std::int64_t timeMs) {
    if (started_ && &engine == engine_ && engine.Serial() == engineSerial_ &&
        engine.RegisterWrites() == engineWrites_) {
        // Most scans change none of them: their words compared, and the time.
        const ControllerMemory& memory = engine.Memory();
        if (WordsDiffer(bits_, memory.bits, bitWords_.data(), bitWordCount_) ||
            WordsDiffer(registers_, memory.registers, registerWords_.data(), registerWordCount_) ||
            !engine.Forces().List().empty())
            RecordTargets(timeMs, memory, engine.Forces());
        Finish(timeMs);
        return;
    }
    Record(timeMs, engine.Memory());
    Follow(engine);
}

void ChangeRecorder::Follow(const ScanEngine& engine) {
    engine_ = &engine;
    engineSerial_ = engine.Serial();
    engineWrites_ = engine.RegisterWrites();
    const DeviceSet& targets = engine.ScanTargets();
    bitWordCount_ = registerWordCount_ = 0;
    for (int w = 0; w < 32; ++w)
        if (targets.bits[w / 8] >> (w % 8 * 8) & 0xFF) bitWords_[bitWordCount_++] = w;
    for (int w = 0; w < 64; ++w)
        if (targets.registers[w / 16] >> (w % 16 * 4) & 0xF)
            registerWords_[registerWordCount_++] = w;
}

void ChangeRecorder::RecordTargets(std::int64_t timeMs, const ControllerMemory& memory,
                                   const ForceTable& forces) {
    auto bitChanged = [&](int i) {
        Change(i, timeMs, memory.bits[i] != 0);
        bits_[i] = memory.bits[i];
    };
    CompareWords(bits_, memory.bits, bitWords_.data(), bitWordCount_, bitChanged);
    CompareWords(registers_, memory.registers, registerWords_.data(), registerWordCount_,
                 [&](int d) {
                     Change(RegisterSignalBase + d, timeMs, memory.registers[d]);
                     registers_[d] = memory.registers[d];
                 });
    for (const ForceEntry& force : forces.List())
        if (bits_[force.address] != memory.bits[force.address]) bitChanged(force.address);
}

void ChangeRecorder::Record(std::int64_t timeMs, const ControllerMemory& memory) {
    engine_ = nullptr;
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
    engine_ = nullptr;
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
    if (endMs_ - startMs_ > slackMs_) TrimTo(endMs_ - keepMs_);
    while (total_ > budget_)
        TrimTo(startMs_ + std::max<std::int64_t>((endMs_ - startMs_) / 4, 1));
}

void ChangeRecorder::TrimTo(std::int64_t startMs) {
    for (int signal = 0; signal < SignalCount; ++signal) {
        Track& track = changes_[signal];
        const auto kept = std::upper_bound(
            track.samples.begin() + static_cast<std::ptrdiff_t>(track.first), track.samples.end(),
            startMs, [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
        const auto gone = static_cast<std::size_t>(kept - track.samples.begin()) - track.first;
        if (gone > 0) {
            start_[signal] = std::prev(kept)->value;
            track.first += gone;
            total_ -= gone;
        }
        if (track.first > 0 && track.first * 2 >= track.samples.size()) {
            track.samples.erase(track.samples.begin(),
                                track.samples.begin() + static_cast<std::ptrdiff_t>(track.first));
            track.first = 0;
        }
    }
    startMs_ = startMs;
    serial_ = {};
}

std::int32_t ChangeRecorder::ValueAt(int signal, std::int64_t timeMs) const {
    const auto changes = Changes(signal);
    auto after = std::upper_bound(changes.begin(), changes.end(), timeMs,
                                  [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    return after == changes.begin() ? start_[signal] : std::prev(after)->value;
}

} // namespace torvale
