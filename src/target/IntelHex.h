// Intel HEX text: what the 8051 tools read and write, beside the raw image.
#pragma once

#include "files/ProgramFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

// The data records of a HEX text laid out as memory: bytes[a] is the byte
// at address a, and filled[a] says whether a record gave it (the rest is 0xFF,
// erased flash).
struct HexMemory {
    Bytes bytes;
    std::vector<bool> filled;
};

// Reads data (00) and end (01) records; the start address records (03, 05)
// say nothing about memory and are skipped. Throws TorvaleError "line N: ..."
// for a malformed line, a wrong checksum or any other record type.
HexMemory ReadIntelHex(const std::string& text);

// 16 data bytes to a record, from address 0, then the end record (images up
// to 64 KiB, the 8051 code memory); lines end
// with CR LF, as ISP tools expect.
std::string WriteIntelHex(const Bytes& image);

} // namespace torvale
