// The controller's register values as the last replies and answers gave them: D0 to D255,
// timers' elapsed times and counters' counts, each known or not yet.
#pragma once

#include "link/DebugFrames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace torvale {

struct LiveValues {
    std::array<std::int32_t, 256> data{};
    std::array<std::int32_t, 32> elapsed{};
    std::array<std::int32_t, 32> counts{};
    std::array<bool, 256> dataKnown{};
    std::array<bool, 32> elapsedKnown{};
    std::array<bool, 32> countKnown{};

    // Nothing for a register no reply or answer has given yet, or one outside the tables.
    std::optional<std::int32_t> Value(RegisterRef ref) const;
    void Set(RegisterRef ref, std::int32_t value);
};

// The reference a watch or grid names: "D5", "D005", "T3" (elapsed), "C12" (count);
// nothing for anything else.
std::optional<RegisterRef> ParseRegisterRef(const std::string& text);
std::string RegisterName(RegisterRef ref); // "D5", "T3", "C12"

} // namespace torvale
