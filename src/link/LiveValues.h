// The controller's register values as the last replies and answers gave them: D0 to D255,
// timers' elapsed times and counters' counts, each known or not yet.
#pragma once

#include "link/DebugFrames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A value as the user types it for a register: -32768 to 32767, nothing else.
std::optional<std::int16_t> ParseRegisterValue(const std::string& text);

// A compare or word box operand's value: "D5" from the values, "#-3" as written;
// nothing for a register not known yet or anything else.
std::optional<std::int16_t> OperandValue(std::string_view operand, const LiveValues& values);

// Whether a compare contact (kind 10 "=" to 15 ">=") holds by the values, signed as the
// controller compares; nothing while an operand's value is not known.
std::optional<bool> CompareHolds(int kind, std::string_view first, std::string_view second,
                                 const LiveValues& values);

} // namespace torvale
