// The bits and registers that changed since the last look at a controller, comparing only what its
// scans can change.
#pragma once

#include "runtime/ScanEngine.h"
#include "runtime/Signals.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace torvale {

// Keeps the bit devices and registers as they lay at the last look, as the
// 8-byte words of ControllerMemory. Following an engine, a look compares only
// the words its program writes and those of the forced bits, and X0 to X15
// only when an input changed since; the first look at an engine, and the
// one after a register write or a force between scans, compares every word. The recorder and the
// --vcd stream share it, so the two never disagree about what a scan changed.
class ScanChanges {
  public:
    ScanChanges() = default;
    // A copy keeps the values and follows no engine: its watches read the
    // memory of the engine the original follows.
    ScanChanges(const ScanChanges& other) : last_(other.LastSeen()) {}
    ScanChanges& operator=(const ScanChanges& other) {
        last_ = other.LastSeen();
        engine_ = nullptr;
        return *this;
    }

    // Calls changed(signal, value) for every bit device (0 or 1) and register
    // whose value differs from the last look, in signal order.
    template <typename Changed> void Look(const ScanEngine& engine, Changed&& changed) {
        if (Following(engine))
            LookAtTargets(engine, changed);
        else
            LookAtNew(engine, changed);
    }
    // The last look was at this engine, and only its scans changed it since.
    bool Following(const ScanEngine& engine) const {
        return &engine == engine_ && engine.OutsideChanges() == outsideChanges_;
    }
    // Look while Following: the followed engine's targets only.
    template <typename Changed> void LookAtTargets(const ScanEngine& engine, Changed&& changed) {
        if (InputsToLook(engine)) [[unlikely]]
            LookAtInputs(engine, changed);
        LookAtWatches(changed);
    }
    // While Following: X0 to X15 can have changed since the last look.
    bool InputsToLook(const ScanEngine& engine) const {
        return engine.InputsTakenBy() > seenScans_;
    }
    // LookAtTargets, for the scans that take no new input. Inlined, so the
    // recorder's store of a change is part of the compares.
    template <typename Changed> [[gnu::always_inline]] void LookAtWatches(Changed&& changed);
    // Every word, following no engine.
    template <typename Changed> void LookAll(const ControllerMemory& memory, Changed&& changed);
    // What the next look compares a signal with, set from elsewhere (a
    // monitor reply); the next look at an engine compares every word.
    void Take(int signal, std::int32_t value);
    // All off and 0, following no engine.
    void Clear();

  private:
    static constexpr int BitWords = 256 / 8, Words = BitWords + RegisterCount * 2 / 8;
    static constexpr int InputWords = InputCount / 8;
    static const unsigned char* Bytes(const ControllerMemory& memory) {
        static_assert(offsetof(ControllerMemory, registers) == 256 &&
                      std::endian::native == std::endian::little);
        return reinterpret_cast<const unsigned char*>(&memory);
    }
    static std::uint64_t WordAt(const unsigned char* bytes) {
        std::uint64_t value;
        std::memcpy(&value, bytes, 8);
        return value;
    }
    static std::uint64_t WordAt(const unsigned char* bytes, std::size_t word) {
        return WordAt(bytes + 8 * word);
    }
    template <typename Changed> void LookAtNew(const ScanEngine& engine, Changed& changed) {
        LookAll(engine.Memory(), changed);
        Follow(engine);
    }
    void Follow(const ScanEngine& engine);
    // While following, a watched word's value at the last look lies in its
    // watch alone, so the compares store it once. These put it into last_.
    std::array<std::uint64_t, Words> LastSeen() const;
    void Unfollow();
    template <typename Changed> void LookAtInputs(const ScanEngine& engine, Changed& changed);
    // Inlined into the loops: in a program that changes a register on every
    // scan it runs as often as the compare.
    template <typename Changed>
    [[gnu::always_inline]] void Report(std::size_t word, std::uint64_t now, std::uint64_t differ,
                                       Changed& changed);

    // The memory at the last look, word by word, the watched words' as the
    // watches found them when the following ended.
    std::array<std::uint64_t, Words> last_{};
    // A word of the followed engine's memory compared on every look, with
    // its value then. The watches come in groups of four, at least one, the
    // last group filled up with words that never change, and end with one
    // whose now is null, so the compares run without a count.
    struct Watch {
        const unsigned char* now;
        std::uint64_t last;
        std::size_t word;
    };
    static constexpr int Group = 4;
    std::array<Watch, Words + Group + 1> watches_{};
    int watchCount_ = 0;
    const ScanEngine* engine_ = nullptr;
    std::uint64_t outsideChanges_ = 0;
    std::uint64_t seenScans_ = 0; // the followed engine's scans at the last look at its inputs
};

template <typename Changed>
inline void ScanChanges::Report(std::size_t word, std::uint64_t now, std::uint64_t differ,
                                Changed& changed) {
    // Item by item with fixed shifts: a register that changes on every scan
    // costs a test and its store, not a search of the word.
    if (word < BitWords) {
        const int first = static_cast<int>(word) * 8;
#pragma GCC unroll 8
        for (int item = 0; item < 8; ++item)
            if (differ >> (8 * item) & 0xFF)
                changed(first + item, static_cast<std::int32_t>(now >> (8 * item) & 0xFF) != 0);
    } else {
        const int first = RegisterSignalBase + (static_cast<int>(word) - BitWords) * 4;
#pragma GCC unroll 4
        for (int item = 0; item < 4; ++item)
            if (differ >> (16 * item) & 0xFFFF)
                changed(first + item,
                        static_cast<std::int32_t>(static_cast<std::int16_t>(now >> (16 * item))));
    }
}

template <typename Changed> inline void ScanChanges::LookAtWatches(Changed&& changed) {
    // One branch a word, which goes the same way scan after scan: most words
    // never change, and those that do mostly change on every scan.
    Watch* watch = watches_.data();
    do {
#pragma GCC unroll 4
        for (int i = 0; i < Group; ++i) {
            const std::uint64_t now = WordAt(watch[i].now);
            if (now != watch[i].last) [[unlikely]] {
                const std::uint64_t differ = now ^ watch[i].last;
                watch[i].last = now;
                Report(watch[i].word, now, differ, changed);
            }
        }
        watch += Group;
    } while (watch->now != nullptr);
}

template <typename Changed>
void ScanChanges::LookAtInputs(const ScanEngine& engine, Changed& changed) {
    // A change set after this scan is taken by the next: the look after it looks again.
    seenScans_ = engine.Scans();
    const unsigned char* bytes = Bytes(engine.Memory());
    for (int i = 0; i < watchCount_ && watches_[i].word < InputWords; ++i)
        last_[watches_[i].word] = watches_[i].last;
    // The input words lie first, so the changes still come in signal order.
    for (std::size_t word = 0; word < InputWords; ++word) {
        const std::uint64_t now = WordAt(bytes, word);
        if (now != last_[word]) {
            Report(word, now, now ^ last_[word], changed);
            last_[word] = now;
        }
    }
    // A watch of an input word, which the program writes or a force holds,
    // then finds nothing left to report.
    for (int i = 0; i < watchCount_ && watches_[i].word < InputWords; ++i)
        watches_[i].last = last_[watches_[i].word];
}

template <typename Changed>
void ScanChanges::LookAll(const ControllerMemory& memory, Changed&& changed) {
    Unfollow();
    const unsigned char* bytes = Bytes(memory);
    for (std::size_t word = 0; word < Words; ++word) {
        const std::uint64_t now = WordAt(bytes, word);
        if (const std::uint64_t differ = now ^ last_[word]; differ != 0) {
            Report(word, now, differ, changed);
            last_[word] = now;
        }
    }
}

} // namespace torvale
