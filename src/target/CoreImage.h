// The shipped runtime core image, assembled from what the 8051 linker wrote.
#pragma once

#include "files/ProgramFile.h"
#include "target/IntelHex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

// One area of the linker map: where it lies and whether it is code memory.
struct LinkedArea {
    std::string name;
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    bool code = false;
    bool absolute = false; // placed by .org in the module, not by the linker
};

// The area lines of an SDCC (ASxxxx) linker map, each area once.
std::vector<LinkedArea> ReadLinkerMap(const std::string& map);

// "NAME 0xSTART-0xEND" for every relocatable code area that is not empty and
// reaches into the settings block, the user area or past the chip's 32 KB of
// flash; nothing when the core keeps out of them. Code may lie below the
// settings block and above the user area.
std::vector<std::string> AreasInUserArea(const std::vector<LinkedArea>& areas);

// The raw image: the core's code below the user area, the byte code of an
// empty program (END) at its start and 0xFF up to its end, then the core's
// code above it, if any, up to its last byte. Throws TorvaleError naming what
// lies in the user area or past the end of flash, from the map or from the
// HEX records.
Bytes AssembleCoreImage(const HexMemory& code, const std::vector<LinkedArea>& areas);

} // namespace torvale
