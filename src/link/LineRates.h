// The baud rates a line to the controller runs at: the ones every serial driver sets
// by name, the same for torvale-cli monitor and torvale-sim.
#pragma once

#include <algorithm>
#include <array>
#include <string>

namespace torvale {

inline constexpr std::array<int, 11> LineRates = {300,   600,   1200,  2400,   4800,  9600,
                                                  19200, 38400, 57600, 115200, 230400};

inline bool IsLineRate(int baud) {
    return std::find(LineRates.begin(), LineRates.end(), baud) != LineRates.end();
}

// "1234 is no rate of the line (300, 600, ..., 230400)".
inline std::string NoLineRateText(int baud) {
    std::string rates;
    for (int rate : LineRates)
        rates += (rates.empty() ? "" : ", ") + std::to_string(rate);
    return std::to_string(baud) + " is no rate of the line (" + rates + ")";
}

} // namespace torvale
