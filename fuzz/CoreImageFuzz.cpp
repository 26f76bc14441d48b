// Any Intel HEX text and linker map: refused line by line, or a core image
// that the HEX writer and reader carry over byte for byte.
#include "document/Error.h"
#include "target/CoreImage.h"
#include "target/IntelHex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Input: the HEX text, a NUL byte, then the linker map.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string hex = input.substr(0, split);
    const std::string map = split == std::string::npos ? std::string() : input.substr(split + 1);

    HexMemory code;
    try {
        code = ReadIntelHex(hex);
    } catch (const TorvaleError&) {
        return 0;
    }
    if (code.filled.size() != code.bytes.size()) std::abort();
    Bytes image;
    try {
        image = AssembleCoreImage(code, ReadLinkerMap(map));
    } catch (const TorvaleError&) {
        image = code.bytes;
    }
    if (image.size() > 0x10000) return 0; // past the 8051's code memory the writer does not reach
    const HexMemory again = ReadIntelHex(WriteIntelHex(image));
    Bytes read = again.bytes;
    read.resize(image.size(), 0xFF);
    if (!std::equal(image.begin(), image.end(), read.begin())) std::abort();
    return 0;
}
