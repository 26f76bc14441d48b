// The controller's recent history: every change of every device and register, in a bounded ring.
#pragma once

#include "runtime/ScanChanges.h"
#include "runtime/ScanObserver.h"
#include "runtime/Signals.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torvale {

// 12 bytes, not 16: a busy ring holds millions, and each scan's change and
// each trim moves them.
struct [[gnu::packed, gnu::aligned(4)]] Sample {
    std::int64_t timeMs;
    std::int32_t value;
};
static_assert(sizeof(Sample) == 12);

// Keeps at least the last keepMs of controller time, unless that would hold
// more than sampleBudget changes: then the oldest go first, so memory stays
// bounded however fast the devices change. Changes older than the ring fold
// into the start values, so any time the ring still covers reads right.
class ChangeRecorder : public ScanObserver {
  public:
    static constexpr std::int64_t TenMinutesMs = 10 * 60 * 1000;
    explicit ChangeRecorder(std::int64_t keepMs = TenMinutesMs,
                            std::size_t sampleBudget = 2'000'000);

    // From an engine's second scan on, compares only what its scans can
    // change (ScanChanges).
    void AfterScan(ScanEngine& engine, std::int64_t timeMs) override;

    // The first record sets the start values without a change; each later one
    // adds a change for every value that differs from the one before.
    void Record(std::int64_t timeMs, const ControllerMemory& memory);
    // A monitor reply: the 224 bit states and the first registerCount registers.
    void Record(std::int64_t timeMs, const std::array<bool, BitDeviceCount>& bits,
                const std::int16_t* registers, int registerCount);
    // The 196-byte reply of a controller: its bits and D0 to D83.
    void RecordReply(std::int64_t timeMs, const std::uint8_t* reply);
    void Clear();

    bool Empty() const { return !started_; }
    std::int64_t StartMs() const { return startMs_; } // the earliest time the ring answers for
    std::int64_t EndMs() const { return endMs_; }     // the last record
    std::int32_t StartValue(int signal) const { return start_[signal]; }
    std::int32_t LastValue(int signal) const {
        const Track& track = changes_[signal];
        return track.samples.size() > track.first ? track.samples.back().value : start_[signal];
    }
    std::int32_t ValueAt(int signal, std::int64_t timeMs) const;
    // Chronological, every one after StartMs.
    std::span<const Sample> Changes(int signal) const {
        const Track& track = changes_[signal];
        return {track.samples.data() + track.first, track.samples.size() - track.first};
    }
    // A change is kept, or the start value is not the power-on 0.
    bool HasHistory(int signal) const { return !Changes(signal).empty() || start_[signal] != 0; }
    std::size_t SampleCount() const { return total_; }
    // Stays while changes are only added: a reader that kept what it read of
    // Changes() goes on from where it stopped. A new one after Clear() or
    // when the ring lets its oldest go, and for every recorder and copy its own.
    std::uint64_t Serial() const { return serial_.value; }
    // Stays until Clear(), also when the ring lets its oldest go, and for
    // every recorder and copy its own: with Forgotten(), a reader tells the
    // ring's oldest going from a new history and keeps what it read after them.
    std::uint64_t ClearSerial() const { return cleared_.value; }
    // How many changes of signal the ring let go since Clear(): a reader's
    // count of Changes() read from the oldest is less that many more.
    std::uint64_t Forgotten(int signal) const { return forgotten_[signal]; }

  private:
    void Begin(std::int64_t timeMs);
    void Change(int signal, std::int64_t timeMs, std::int32_t value);
    void AfterScanOfNew(ScanEngine& engine, std::int64_t timeMs);
    // Out of the way of the scans that take no new input.
    [[gnu::noinline]] void AfterScanOfInputs(ScanEngine& engine, std::int64_t timeMs);
    // What a look at a followed engine calls for a change: the look's last
    // value differs, and so does the track's, which is kept with it.
    auto Storing(std::int64_t timeMs) {
        return [this, timeMs](int signal, std::int32_t value) {
            Add(changes_[signal], {timeMs, value});
        };
    }
    void Finish(std::int64_t timeMs) {
        endMs_ = std::max(endMs_, timeMs);
        // Trimming walks every track, so it waits until the ring is a sixteenth over.
        if (endMs_ > trimAtMs_ || total_ > heldLimit_) [[unlikely]]
            FinishGrowing();
    }
    // Out of the scan's way: the waiting changes go into grown tracks, and the ring trims.
    [[gnu::noinline]] void FinishGrowing();
    void SetStart(std::int64_t startMs);
    void Trim();
    void TrimTo(std::int64_t startMs);

    std::int64_t keepMs_;
    std::int64_t slackMs_; // the ring may grow a sixteenth over keepMs_ before a trim
    std::size_t budget_;
    // budget_, or 0 while a change waits (which total_ counts), so the
    // record's end finds both with one compare.
    std::size_t heldLimit_;
    bool started_ = false;
    std::int64_t startMs_ = 0, endMs_ = 0;
    std::int64_t trimAtMs_ = 0; // startMs_ + slackMs_
    std::size_t total_ = 0;
    struct Stamp {
        static std::uint64_t Next();
        Stamp() : value(Next()) {}
        Stamp(const Stamp&) : value(Next()) {}
        Stamp& operator=(const Stamp&) {
            value = Next();
            return *this;
        }
        std::uint64_t value;
    } serial_, cleared_;
    std::array<std::int32_t, SignalCount> start_{};
    // One signal's changes, contiguous so the chart walks and searches them
    // fast; those before first are forgotten, and go when they are half.
    struct Track {
        std::vector<Sample> samples;
        std::size_t first = 0;
    };
    std::array<Track, SignalCount> changes_;
    // Each signal's changes the ring let go since Clear(), beside the tracks
    // so a track stays 32 bytes for the scan's stores.
    std::array<std::uint64_t, SignalCount> forgotten_{};
    // Which tracks hold storage, so a trim walks only those.
    std::array<std::uint64_t, (SignalCount + 63) / 64> stored_{};
    void Add(Track& track, Sample sample) {
        if (track.samples.size() == track.samples.capacity()) [[unlikely]] {
            // A record changes a signal once at most, so the waiting never overflow.
            waiting_[waitingCount_++] = {static_cast<int>(&track - changes_.data()), sample};
            heldLimit_ = 0;
        } else {
            track.samples.push_back(sample);
        }
        ++total_;
    }
    // The changes of a record that find their track full wait for its end, so
    // the scan's path makes no call and keeps its registers.
    struct Waiting {
        int signal;
        Sample sample;
    };
    std::array<Waiting, SignalCount> waiting_;
    int waitingCount_ = 0;
    // The memory as the last record left it, which the next compares with.
    ScanChanges memory_;
};

} // namespace torvale
