// What Torvale relies on in the controller's prebuilt runtime core: one place for the contract.
#pragma once

namespace torvale {

// The core image file, beside the executable or in the installed data folder
// (CoreImagePlaces.h); read whole, never written.
inline constexpr const char* CoreImageName = "TorvaleForSTC89C58RD+.bin";

// The user program lives at this byte offset of the image and holds at most
// UserAreaSize bytes; no length field or checksum guards it, the program
// ends with the END opcode.
inline constexpr int UserAreaOffset = 5635;
inline constexpr int UserAreaSize = 4096;

// One-byte addresses of the bit devices in the byte code; 0 to 223 are also
// the 224 states a monitor reply carries.
inline constexpr int BaseX = 0;   // X0-X15
inline constexpr int BaseY = 16;  // Y0-Y15
inline constexpr int BaseM = 32;  // M0-M63
inline constexpr int BaseS = 96;  // S0-S63
inline constexpr int BaseT = 160; // T0-T31
inline constexpr int BaseC = 192; // C0-C31
inline constexpr int BaseN = 224; // N0-N7, operands of MC and MCR only
inline constexpr int NoDevice = 255;

// The monitor asks with one byte; the core answers with up to 196 bytes,
// no pause between them longer than 2 ms.
inline constexpr int MonitorRequest = 204;
inline constexpr int MonitorReplyLength = 196;

} // namespace torvale
