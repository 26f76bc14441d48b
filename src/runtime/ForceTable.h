// The forces a controller holds: up to 32 X, Y, M or S bits kept at a value whatever
// the pins or the program say, in the order they were forced.
#pragma once

#include "link/DebugFrames.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torvale {

class ForceTable {
  public:
    static bool Forceable(int address) { return address >= 0 && address < ForceableAddresses; }

    // A forced device changes its value in place; a new one needs room.
    DebugStatus Force(int address, bool on);
    DebugStatus Release(int address);
    void ReleaseAll();

    bool IsForced(int address) const { return Forceable(address) && forced_[address]; }
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<ForceEntry>& List() const { return list_; }
    // Counts every Force, Release and ReleaseAll, so an observer knows when
    // a bit no instruction writes may take another value.
    std::uint64_t Changes() const { return changes_; }

    // Every forced bit takes its value: at the start of a scan, after the inputs.
    void Apply(std::array<std::uint8_t, 256>& bits) const;

  private:
    std::array<bool, ForceableAddresses> forced_{};
    std::vector<ForceEntry> list_;
    std::uint64_t changes_ = 0;
};

} // namespace torvale
