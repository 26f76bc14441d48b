// The forces a controller holds, by the rules of docs/runtime.md.
#include "runtime/ForceTable.h"

#include <algorithm>

namespace torvale {

DebugStatus ForceTable::Force(int address, bool on) {
    if (!Forceable(address)) return DebugStatus::BadOperand;
    ++changes_;
    if (forced_[address]) {
        for (ForceEntry& entry : list_)
            if (entry.address == address) entry.on = on;
        return DebugStatus::Acknowledged;
    }
    if (Count() >= MaxForces) return DebugStatus::NoRoom;
    forced_[address] = true;
    list_.push_back({address, on});
    return DebugStatus::Acknowledged;
}

DebugStatus ForceTable::Release(int address) {
    if (!Forceable(address)) return DebugStatus::BadOperand;
    ++changes_;
    forced_[address] = false;
    std::erase_if(list_, [address](const ForceEntry& entry) { return entry.address == address; });
    return DebugStatus::Acknowledged;
}

void ForceTable::ReleaseAll() {
    ++changes_;
    forced_.fill(false);
    list_.clear();
}

void ForceTable::Apply(std::array<std::uint8_t, 256>& bits) const {
    for (const ForceEntry& entry : list_)
        bits[entry.address] = entry.on;
}

} // namespace torvale
