// The shipped runtime core image, assembled from what the 8051 linker wrote.
#include "target/CoreImage.h"

#include "document/Error.h"
#include "document/TextLines.h"
#include "target/RuntimeCore.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace torvale {
namespace {

constexpr std::uint8_t ErasedFlash = 0xFF;
constexpr std::uint8_t EndOpcode = 86; // the whole byte code of an empty program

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
        if (seen.insert(area.name).second) areas.push_back(area);
    }
    return areas;
}

std::vector<std::string> AreasInUserArea(const std::vector<LinkedArea>& areas) {
    std::vector<std::string> inside;
    for (const auto& area : areas)
        if (area.code && area.size > 0 && area.address + area.size > UserAreaOffset)
            inside.push_back(area.name + " " + Hex(area.address) + "-" +
                             Hex(area.address + area.size - 1));
    return inside;
}

Bytes AssembleCoreImage(const HexMemory& code, const std::vector<LinkedArea>& areas) {
    std::string faults;
    for (const auto& area : AreasInUserArea(areas))
        faults += (faults.empty() ? "" : ", ") + area;
    for (std::size_t address = UserAreaOffset; address < code.filled.size(); ++address)
        if (code.filled[address]) {
            faults += (faults.empty() ? "" : ", ") + std::string("code byte at ") + Hex(address);
            break;
        }
    if (!faults.empty())
        throw TorvaleError("the core reaches into the user area at " + Hex(UserAreaOffset) + ": " +
                           faults);

    Bytes image(UserAreaOffset + UserAreaSize, ErasedFlash);
    for (std::size_t address = 0; address < code.bytes.size() && address < UserAreaOffset;
         ++address)
        if (code.filled[address]) image[address] = code.bytes[address];
    image[UserAreaOffset] = EndOpcode;
    return image;
}

} // namespace torvale
