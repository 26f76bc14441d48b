// The controller's recent history: every change of every device and register, in a bounded ring.
#include "runtime/ChangeRecorder.h"

#include "link/MonitorImage.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>

namespace torvale {

ChangeRecorder::ChangeRecorder(std::int64_t keepMs, std::size_t sampleBudget)
    : keepMs_(std::max<std::int64_t>(keepMs, 1)), slackMs_(keepMs_ + keepMs_ / 16),
      budget_(std::max<std::size_t>(sampleBudget, 1)), heldLimit_(budget_) {}

std::uint64_t ChangeRecorder::Stamp::Next() {
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}

void ChangeRecorder::Clear() {
    for (auto& track : changes_)
        track = {};
    stored_.fill(0);
    forgotten_.fill(0);
    start_.fill(0);
    memory_.Clear();
    total_ = 0;
    started_ = false;
    endMs_ = 0;
    SetStart(0);
    serial_ = {};
    cleared_ = {};
}

void ChangeRecorder::Begin(std::int64_t timeMs) {
    started_ = true;
    endMs_ = timeMs;
    SetStart(timeMs);
}

void ChangeRecorder::Change(int signal, std::int64_t timeMs, std::int32_t value) {
    // A record changes a signal once at most, so its track holds the last value.
    if (LastValue(signal) == value) return;
    Add(changes_[signal], {timeMs, value});
}

void ChangeRecorder::FinishGrowing() {
    for (int i = 0; i < waitingCount_; ++i) {
        const int signal = waiting_[i].signal;
        stored_[signal / 64] |= std::uint64_t{1} << (signal % 64);
        changes_[signal].samples.push_back(waiting_[i].sample);
    }
    waitingCount_ = 0;
    heldLimit_ = budget_;
    if (endMs_ > trimAtMs_ || total_ > budget_) Trim();
}

void ChangeRecorder::AfterScan(ScanEngine& engine, std::int64_t timeMs) {
    // Following implies started: Clear() and a first record follow no engine.
    if (!memory_.Following(engine)) [[unlikely]] {
        AfterScanOfNew(engine, timeMs);
        return;
    }
    if (memory_.InputsToLook(engine)) [[unlikely]] {
        AfterScanOfInputs(engine, timeMs);
        return;
    }
    memory_.LookAtWatches(Storing(timeMs));
    Finish(timeMs);
}

void ChangeRecorder::AfterScanOfInputs(ScanEngine& engine, std::int64_t timeMs) {
    memory_.LookAtTargets(engine, Storing(timeMs));
    Finish(timeMs);
}

void ChangeRecorder::AfterScanOfNew(ScanEngine& engine, std::int64_t timeMs) {
    if (!started_) {
        Begin(timeMs);
        memory_.Look(engine, [this](int signal, std::int32_t value) { start_[signal] = value; });
        return;
    }
    memory_.Look(engine,
                 [this, timeMs](int signal, std::int32_t value) { Change(signal, timeMs, value); });
    Finish(timeMs);
}

void ChangeRecorder::Record(std::int64_t timeMs, const ControllerMemory& memory) {
    if (!started_) {
        Begin(timeMs);
        memory_.LookAll(memory, [this](int signal, std::int32_t value) { start_[signal] = value; });
        return;
    }
    memory_.LookAll(
        memory, [this, timeMs](int signal, std::int32_t value) { Change(signal, timeMs, value); });
    Finish(timeMs);
}

void ChangeRecorder::Record(std::int64_t timeMs, const std::array<bool, BitDeviceCount>& bits,
                            const std::int16_t* registers, int registerCount) {
    registerCount = std::clamp(registerCount, 0, RegisterCount);
    if (!started_) {
        Begin(timeMs);
        for (int i = 0; i < BitDeviceCount; ++i)
            start_[i] = bits[i];
        for (int d = 0; d < registerCount; ++d)
            start_[RegisterSignalBase + d] = registers[d];
    } else {
        for (int i = 0; i < BitDeviceCount; ++i)
            Change(i, timeMs, bits[i]);
        for (int d = 0; d < registerCount; ++d)
            Change(RegisterSignalBase + d, timeMs, registers[d]);
        Finish(timeMs);
    }
    // A record of memory or of an engine after this one compares with these values.
    for (int i = 0; i < BitDeviceCount; ++i)
        memory_.Take(i, LastValue(i));
    for (int d = 0; d < registerCount; ++d)
        memory_.Take(RegisterSignalBase + d, LastValue(RegisterSignalBase + d));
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

void ChangeRecorder::SetStart(std::int64_t startMs) {
    startMs_ = startMs;
    trimAtMs_ = startMs > std::numeric_limits<std::int64_t>::max() - slackMs_
                    ? std::numeric_limits<std::int64_t>::max()
                    : startMs + slackMs_;
}

void ChangeRecorder::Trim() {
    if (endMs_ - startMs_ > slackMs_) TrimTo(endMs_ - keepMs_);
    while (total_ > budget_)
        TrimTo(startMs_ + std::max<std::int64_t>((endMs_ - startMs_) / 4, 1));
}

void ChangeRecorder::TrimTo(std::int64_t startMs) {
    for (std::size_t group = 0; group < stored_.size(); ++group) {
        for (std::uint64_t left = stored_[group]; left != 0; left &= left - 1) {
            const int signal = static_cast<int>(group * 64) + std::countr_zero(left);
            Track& track = changes_[signal];
            const auto kept =
                std::upper_bound(track.samples.begin() + static_cast<std::ptrdiff_t>(track.first),
                                 track.samples.end(), startMs,
                                 [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
            const auto gone = static_cast<std::size_t>(kept - track.samples.begin()) - track.first;
            if (gone > 0) {
                start_[signal] = std::prev(kept)->value;
                track.first += gone;
                forgotten_[signal] += gone;
                total_ -= gone;
            }
            if (track.first > 0 && track.first * 2 >= track.samples.size()) {
                track.samples.erase(track.samples.begin(),
                                    track.samples.begin() +
                                        static_cast<std::ptrdiff_t>(track.first));
                track.first = 0;
            }
        }
    }
    SetStart(startMs);
    serial_ = {};
}

std::int32_t ChangeRecorder::ValueAt(int signal, std::int64_t timeMs) const {
    const auto changes = Changes(signal);
    auto after = std::upper_bound(changes.begin(), changes.end(), timeMs,
                                  [](std::int64_t t, const Sample& s) { return t < s.timeMs; });
    return after == changes.begin() ? start_[signal] : std::prev(after)->value;
}

} // namespace torvale
