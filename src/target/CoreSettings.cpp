// The runtime core's settings block: the monitor's baud rate and the clock mode, in a copy of the
// core.
#include "target/CoreSettings.h"

#include "document/Error.h"

#include <algorithm>
#include <cstring>

namespace torvale {
namespace {

constexpr long CrystalHz = 11059200;
constexpr std::uint8_t LayoutVersion = 1;
// Timer 0 stands still for 6 machine cycles while the tick reloads it.
constexpr int ReloadPause = 6;

// Byte places within the block.
enum : int {
    Version = 4,
    ClocksPerCycle = 5,
    Baud = 6,
    UartTimer = 10,
    Smod = 11,
    ReloadHigh = 12,
    ReloadLow = 13,
    TickHigh = 14,
    TickLow = 15,
    LongTickHigh = 16,
    LongTickLow = 17,
    LongTicks = 18,
};

bool HasBlock(const Bytes& image) {
    return image.size() >= static_cast<std::size_t>(CoreSettingsOffset + CoreSettingsSize) &&
           std::memcmp(image.data() + CoreSettingsOffset, CoreSettingsMagic, 4) == 0;
}

void PutWord(Bytes& block, int at, unsigned value) {
    block[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    block[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

const std::vector<int>& CoreBaudRates() {
    static const std::vector<int> rates = {1200,  2400,  4800,  9600,  14400,
                                           19200, 28800, 38400, 57600, 115200};
    return rates;
}

std::string CoreBaudRateList() {
    std::string text;
    const auto& rates = CoreBaudRates();
    for (std::size_t i = 0; i < rates.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + std::to_string(rates[i]);
    return text;
}

std::optional<std::string> BaudRateProblem(int baud) {
    const auto& rates = CoreBaudRates();
    if (std::find(rates.begin(), rates.end(), baud) != rates.end()) return std::nullopt;
    return "the chip makes no " + std::to_string(baud) + " baud at 11.0592 MHz; it makes " +
           CoreBaudRateList();
}

std::optional<std::string> PutCoreSettings(Bytes& image, const CoreSettings& settings) {
    if (WriteCoreSettings(image, settings)) return std::nullopt;
    const CoreSettings plain;
    if (settings.baud == plain.baud && settings.clock == plain.clock) return std::nullopt;
    return "the core image has no settings block: it is written unchanged and its monitor keeps "
           "the rate and "
           "clock it was built for (9600 baud, 12 clocks), not " +
           std::to_string(settings.baud) + " baud" +
           (settings.clock == ClockMode::SixClocks ? " at 6 clocks" : "");
}

Bytes EncodeCoreSettings(const CoreSettings& settings) {
    if (const auto problem = BaudRateProblem(settings.baud)) throw TorvaleError(*problem);
    const int clocks = static_cast<int>(settings.clock);
    const long cyclesPerSecond = CrystalHz / clocks;
    Bytes block(CoreSettingsSize, 0);
    std::memcpy(block.data(), CoreSettingsMagic, 4);
    block[Version] = LayoutVersion;
    block[ClocksPerCycle] = static_cast<std::uint8_t>(clocks);
    PutWord(block, Baud, static_cast<unsigned>(settings.baud) >> 16);
    PutWord(block, Baud + 2, static_cast<unsigned>(settings.baud) & 0xFFFF);

    // Timer 1 in auto-reload gives cycles / 32 / (256 - TH1), twice that with
    // SMOD; where no TH1 makes the rate exactly, timer 2 gives the crystal's
    // rate / (32 x (65536 - RCAP2)) at 12 clocks, twice that at 6.
    block[UartTimer] = 2;
    for (int smod = 0; smod < 2 && block[UartTimer] == 2; ++smod) {
        const long divisor = 32L * settings.baud;
        const long scaled = cyclesPerSecond << smod;
        if (scaled % divisor == 0 && scaled / divisor <= 256) {
            block[UartTimer] = 1;
            block[Smod] = static_cast<std::uint8_t>(smod);
            block[ReloadHigh] = static_cast<std::uint8_t>(256 - scaled / divisor);
        }
    }
    if (block[UartTimer] == 2)
        PutWord(block, ReloadHigh,
                static_cast<unsigned>(65536 - CrystalHz * 12 / clocks / (32L * settings.baud)));

    // The 1 ms tick: five ticks make exactly 5 ms, the cycles left over after
    // five equal ticks spread over them as one longer tick each.
    const long cyclesPer5Ms = cyclesPerSecond / 200;
    const long tick = cyclesPer5Ms / 5, longer = cyclesPer5Ms % 5;
    PutWord(block, TickHigh, static_cast<unsigned>(65536 - tick + ReloadPause));
    PutWord(block, LongTickHigh, static_cast<unsigned>(65536 - tick - 1 + ReloadPause));
    for (int i = 0; i < 5; ++i)
        if ((i * longer) % 5 < longer)
            block[LongTicks] = static_cast<std::uint8_t>(block[LongTicks] | 1 << i);
    return block;
}

bool WriteCoreSettings(Bytes& image, const CoreSettings& settings) {
    const Bytes block = EncodeCoreSettings(settings);
    if (!HasBlock(image)) return false;
    std::copy(block.begin(), block.end(), image.begin() + CoreSettingsOffset);
    return true;
}

std::optional<CoreSettings> ReadCoreSettings(const Bytes& image) {
    if (!HasBlock(image)) return std::nullopt;
    const std::uint8_t* block = image.data() + CoreSettingsOffset;
    CoreSettings settings;
    settings.clock = block[ClocksPerCycle] == 6 ? ClockMode::SixClocks : ClockMode::TwelveClocks;
    settings.baud =
        static_cast<int>(static_cast<unsigned>(block[Baud]) << 24 | block[Baud + 1] << 16 |
                         block[Baud + 2] << 8 | block[Baud + 3]);
    return settings;
}

} // namespace torvale
