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
};

// The area lines of an SDCC (ASxxxx) linker map, each area once.
std::vector<LinkedArea> ReadLinkerMap(const std::string& map);

// "NAME 0xSTART-0xEND" for every code area that is not empty and ends past
// the start of the user area; nothing when the core keeps out of it.
std::vector<std::string> AreasInUserArea(const std::vector<LinkedArea>& areas);

// The raw image: the core's code, 0xFF up to the end of the user area, and
// the byte code of an empty program (END) at the start of the user area.
// Throws TorvaleError naming what lies in the user area, from the map or
// from the HEX records.
Bytes AssembleCoreImage(const HexMemory& code, const std::vector<LinkedArea>& areas);

} // namespace torvale
