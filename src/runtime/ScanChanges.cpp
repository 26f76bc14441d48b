// The bits and registers that changed since the last look at a controller, comparing only what its
// scans can change.
#include "runtime/ScanChanges.h"

namespace torvale {

void ScanChanges::Follow(const ScanEngine& engine) {
    engine_ = &engine;
    outsideChanges_ = engine.OutsideChanges();
    seenScans_ = engine.Scans();
    // A forced bit takes its value at the start of the next scan and keeps
    // it, so its word is watched while the force holds.
    DeviceSet watched = engine.ProgramWrites();
    for (const ForceEntry& force : engine.Forces().List())
        watched.AddBit(force.address);
    const unsigned char* bytes = Bytes(engine.Memory());
    watchCount_ = 0;
    const auto watch = [&](std::size_t word) {
        watches_[watchCount_++] = {bytes + 8 * word, last_[word], word};
    };
    for (std::size_t w = 0; w < BitWords; ++w)
        if (watched.bits[w / 8] >> (w % 8 * 8) & 0xFF) watch(w);
    for (std::size_t w = 0; w < Words - BitWords; ++w)
        if (watched.registers[w / 16] >> (w % 16 * 4) & 0xF) watch(BitWords + w);
    static constexpr unsigned char Unchanging[8] = {};
    while (watchCount_ == 0 || watchCount_ % Group != 0)
        watches_[watchCount_++] = {Unchanging, 0, Words}; // no word of memory
    watches_[watchCount_] = {nullptr, 0, Words};
}

std::array<std::uint64_t, ScanChanges::Words> ScanChanges::LastSeen() const {
    std::array<std::uint64_t, Words> seen = last_;
    if (engine_ != nullptr)
        for (int i = 0; i < watchCount_; ++i)
            if (watches_[i].word < Words) seen[watches_[i].word] = watches_[i].last;
    return seen;
}

void ScanChanges::Unfollow() {
    if (engine_ != nullptr) last_ = LastSeen();
    engine_ = nullptr;
}

void ScanChanges::Take(int signal, std::int32_t value) {
    Unfollow();
    const int byte = IsRegisterSignal(signal) ? 256 + 2 * (signal - RegisterSignalBase) : signal;
    const int shift = 8 * (byte % 8);
    const std::uint64_t mask = (IsRegisterSignal(signal) ? 0xFFFF : 0xFF);
    const std::uint64_t item =
        static_cast<std::uint16_t>(IsRegisterSignal(signal) ? value : value != 0);
    std::uint64_t& word = last_[byte / 8];
    word = (word & ~(mask << shift)) | (item & mask) << shift;
}

void ScanChanges::Clear() {
    last_.fill(0);
    engine_ = nullptr;
}

} // namespace torvale
