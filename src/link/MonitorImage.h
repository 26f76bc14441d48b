// The live on/off states of the controller's 224 bit devices, as the monitor
// decodes them from a reply and the live display looks them up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvale {

// Entry i is the device whose byte code bit address is i (X0 at 0 ... C31 at 223).
struct MonitorImage {
    std::array<bool, 224> states{};
};

// The reply bytes that carry the bit states; the rest of a reply is not decoded.
inline constexpr std::size_t MonitorStateBytes = 28;

// Off for a letter other than X, Y, M, S, T, C or a number outside its table.
bool DeviceOn(const MonitorImage& image, char letter, int number);

// An operand as drawn ("X001", "M40"): its first character is the letter and
// the rest the decimal number; anything else ("X1A", "", "K5") reads as off.
bool DeviceOn(const MonitorImage& image, std::string_view operand);

// Turns a device on or off; a device outside the tables changes nothing and gives false.
bool SetDevice(MonitorImage& image, std::string_view operand, bool on);

// The bit address of "X3", "M040" (0 to 223); -1 for anything else.
int DeviceAddress(std::string_view operand);

// The devices that are on, in bit address order ("X0 X15 Y3 M40"); "-" when none is.
std::string OnDevicesText(const MonitorImage& image);

// Rewrites all 224 entries from bytes 0 to 27 of a reply.
void DecodeReply(const std::uint8_t* replyBytes, MonitorImage& image);

// The inverse of DecodeReply: bytes 0 to 27 of a reply that decodes to image.
std::array<std::uint8_t, MonitorStateBytes> EncodeReplyStates(const MonitorImage& image);

} // namespace torvale
