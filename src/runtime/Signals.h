// The signals a controller's history holds: every bit device and every register, by one number.
#pragma once

#include "runtime/ScanEngine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvale {

// Signal n below 256 is the bit device at byte code address n (X0 at 0 ...
// C31 at 223); signal 256 + n is the register Dn.
inline constexpr int RegisterSignalBase = 256;
inline constexpr int SignalCount = RegisterSignalBase + RegisterCount;
inline constexpr int BitDeviceCount = 224;

inline bool IsRegisterSignal(int signal) {
    return signal >= RegisterSignalBase;
}

// "X0", "T31", "D5"; "" for the unnamed bit addresses from 224 up.
std::string SignalName(int signal);

// A device name as a user writes it ("Y0", "x3", "D5"), or nullopt with the
// reason in why ("'K3' is no device X, Y, M, S, T, C or register D",
// "M64 lies outside M0 to M63").
std::optional<int> ParseSignal(const std::string& name, std::string& why);

// "X0,Y0,D5": the signals in the order named, each once; throws TorvaleError
// with the reason for the first name that is none, or for an empty list.
std::vector<int> ParseSignalList(const std::string& text);

// The signal's value in the engine's memory: 0 or 1 for a bit.
std::int32_t SignalValue(const ScanEngine& engine, int signal);

} // namespace torvale
