// The shipped runtime core image, assembled from what the 8051 linker wrote.
#include "target/CoreImage.h"

#include "document/Error.h"
#include "document/TextLines.h"
#include "target/CoreSettings.h"
#include "target/RuntimeCore.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace torvale {
namespace {

constexpr std::uint8_t ErasedFlash = 0xFF;
constexpr std::uint8_t EndOpcode = 86; // the whole byte code of an empty program
constexpr std::uint32_t UserAreaEnd = UserAreaOffset + UserAreaSize;
constexpr std::uint32_t FlashSize = 32768; // the STC89C58RD+'s program flash

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

} // namespace

// An area line reads "NAME  ADDR  SIZE =  DECIMAL. bytes (ATTRIBUTES)" with
// both numbers in hexadecimal; the map repeats the line on every page.
std::vector<LinkedArea> ReadLinkerMap(const std::string& map) {
    std::vector<LinkedArea> areas;
    std::set<std::string> seen;
    for (const std::string& line : SplitLines(map)) {
        std::istringstream fields(line);
        LinkedArea area;
        std::string address, size, equals, decimal, bytes, attributes;
        if (!(fields >> area.name >> address >> size >> equals >> decimal >> bytes) ||
            equals != "=" || bytes != "bytes")
            continue;
        std::getline(fields, attributes);
        try {
            area.address = static_cast<std::uint32_t>(std::stoul(address, nullptr, 16));
            area.size = static_cast<std::uint32_t>(std::stoul(size, nullptr, 16));
        } catch (const std::exception&) {
            continue;
        }
        area.code = attributes.find("CODE") != std::string::npos;
        area.absolute = attributes.find("ABS") != std::string::npos;
        if (seen.insert(area.name).second) areas.push_back(area);
    }
    return areas;
}

// A relocatable area must end below the settings block or lie between the
// user area and the end of flash. An absolute area's line gives no place (the
// map shows it at 0): its bytes are checked in the HEX records.
std::vector<std::string> AreasInUserArea(const std::vector<LinkedArea>& areas) {
    std::vector<std::string> inside;
    for (const auto& area : areas) {
        if (!area.code || area.absolute || area.size == 0) continue;
        const std::uint32_t end = area.address + area.size;
        const bool below = end <= static_cast<std::uint32_t>(CoreSettingsOffset);
        const bool above = area.address >= UserAreaEnd && end <= FlashSize;
        if (!below && !above)
            inside.push_back(area.name + " " + Hex(area.address) + "-" + Hex(end - 1));
    }
    return inside;
}

Bytes AssembleCoreImage(const HexMemory& code, const std::vector<LinkedArea>& areas) {
    std::string faults;
    for (const auto& area : AreasInUserArea(areas))
        faults += (faults.empty() ? "" : ", ") + area;
    for (std::size_t address = UserAreaOffset; address < code.filled.size(); ++address)
        if (code.filled[address] && (address < UserAreaEnd || address >= FlashSize)) {
            faults += (faults.empty() ? "" : ", ") + std::string("code byte at ") + Hex(address);
            break;
        }
    if (!faults.empty())
        throw TorvaleError("the core reaches into the user area at " + Hex(UserAreaOffset) +
                           " or past the end of flash: " + faults);

    // As long as the user area, or up to the last code byte above it.
    std::size_t length = UserAreaEnd;
    for (std::size_t address = UserAreaEnd; address < code.filled.size(); ++address)
        if (code.filled[address]) length = address + 1;
    Bytes image(length, ErasedFlash);
    for (std::size_t address = 0; address < code.bytes.size() && address < length; ++address)
        if (code.filled[address]) image[address] = code.bytes[address];
    image[UserAreaOffset] = EndOpcode;
    return image;
}

} // namespace torvale
