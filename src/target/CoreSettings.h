// The runtime core's settings block: the monitor's baud rate and the clock mode, in a copy of the
// core.
#pragma once

#include "files/ProgramFile.h"

#include <optional>
#include <string>
#include <vector>

namespace torvale {

// The STC89C58RD+ runs at 12 clocks a machine cycle, or at 6 when its flash
// option says so (set when it is programmed): then every time halves.
enum class ClockMode { TwelveClocks = 12, SixClocks = 6 };

struct CoreSettings {
    int baud = 9600;
    ClockMode clock = ClockMode::TwelveClocks;
};

// The block lies just below the user area and starts with this magic text;
// a core whose image has no block there is not ours.
inline constexpr int CoreSettingsOffset = 5615;
inline constexpr int CoreSettingsSize = 20;
inline constexpr char CoreSettingsMagic[] = "TVCS";

// The rates the chip makes exactly from its 11.0592 MHz crystal in either
// clock mode, and the same as text: "1200, 2400, ... 57600 or 115200".
const std::vector<int>& CoreBaudRates();
std::string CoreBaudRateList();

// The block's 20 bytes for these settings; throws TorvaleError naming the
// rates there are when the baud rate is none of them.
Bytes EncodeCoreSettings(const CoreSettings& settings);

// Writes the block into a core image: false, and the image unchanged, when
// it has no block. Throws TorvaleError for a rate the chip cannot make.
bool WriteCoreSettings(Bytes& image, const CoreSettings& settings);

// The settings an image was made with; nothing when it has no block.
std::optional<CoreSettings> ReadCoreSettings(const Bytes& image);

// Why the chip cannot run at this rate, naming those it can; nothing when it can.
std::optional<std::string> BaudRateProblem(int baud);

// What Program and torvale-cli image do with the settings: writes them into
// the image; an image with no block stays as it is, and then the warning
// says so when the settings ask for more than such a core does (9600 baud,
// 12 clocks). Throws TorvaleError for a rate the chip cannot make.
std::optional<std::string> PutCoreSettings(Bytes& image, const CoreSettings& settings);

} // namespace torvale
