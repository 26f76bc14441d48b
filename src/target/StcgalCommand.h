// How Torvale asks stcgal, the STC family's ISP tool, to put an image on the chip:
// its command line and where it is looked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// The boot loader protocol stcgal speaks: stc89 for the STC89C58RD+ as sold for
// years, stc89a for chips with the newer boot loader, or stcgal's own detection.
enum class StcgalProtocol { Stc89, Stc89a, Auto };

std::optional<StcgalProtocol> ParseStcgalProtocol(std::string_view name);
const char* StcgalProtocolName(StcgalProtocol protocol);

// The baud rate of the upload itself; the chip's boot loader first listens at a
// slow handshake rate and switches to this one.
inline constexpr int DefaultUploadBaud = 19200;

struct FlashRequest {
    std::string port; // as the user named it: "ttyUSB0" or "/dev/ttyUSB0"
    StcgalProtocol protocol = StcgalProtocol::Stc89;
    int uploadBaud = DefaultUploadBaud;
    bool sixClock = false; // the image was made for 6 clocks a machine cycle
    std::string imageFile; // holds exactly the image's bytes; .hex is Intel HEX, else binary
};

// A bare port name lives in /dev, a path is used as it stands (the rule the
// serial line follows too), so a name can never read as one of stcgal's options.
std::string PortDevicePath(const std::string& port);

// stcgal's arguments, without the program name, as a list (no shell sees them).
std::vector<std::string> StcgalArguments(const FlashRequest& request);

// The places stcgal is looked for, in order. An explicit path (a setting or
// --stcgal) is the only place when given; else every folder of PATH, then
// ~/.local/bin, where pip and pipx put it.
std::vector<std::string> StcgalCandidates(const std::string& explicitPath,
                                          const std::string& pathVariable, const std::string& home);

// What a user runs to get stcgal.
inline constexpr const char* StcgalMissingText =
    "stcgal is not installed: pip3 install --user stcgal";

} // namespace torvale
