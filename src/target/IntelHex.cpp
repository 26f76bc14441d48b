// Intel HEX text: what the 8051 tools read and write, beside the raw image.
#include "target/IntelHex.h"

#include "document/Error.h"
#include "document/TextLines.h"

#include <cstdio>

namespace torvale {
namespace {

constexpr int DataRecord = 0x00;
constexpr int EndRecord = 0x01;
constexpr int StartSegmentRecord = 0x03;
constexpr int StartLinearRecord = 0x05;
constexpr std::size_t AddressSpace = 0x10000;
constexpr int BytesPerRecord = 16;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void Refuse(int line, const std::string& why) {
    throw TorvaleError("line " + std::to_string(line) + ": " + why);
}

Bytes RecordBytes(const std::string& text, int line) {
    if (text.empty() || text[0] != ':' || text.size() % 2 != 1 || text.size() < 11)
        Refuse(line, "not an Intel HEX record");
    Bytes bytes;
    unsigned sum = 0;
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) Refuse(line, "not an Intel HEX record");
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        sum += bytes.back();
    }
    if (bytes.size() != bytes[0] + 5u)
        Refuse(line, "the record's length does not match its byte count");
    if (sum % 256 != 0) Refuse(line, "wrong checksum");
    return bytes;
}

} // namespace

HexMemory ReadIntelHex(const std::string& text) {
    HexMemory memory;
    int line = 0;
    for (std::string record : SplitLines(text)) {
        ++line;
        while (!record.empty() && (record.back() == '\r' || record.back() == ' '))
            record.pop_back();
        if (record.empty()) continue;
        const Bytes bytes = RecordBytes(record, line);
        const int type = bytes[3];
        if (type == EndRecord) break;
        if (type == StartSegmentRecord || type == StartLinearRecord) continue;
        if (type != DataRecord)
            Refuse(line,
                   "record type " + std::to_string(type) + " is not for a 64 KiB code memory");
        const std::size_t address = bytes[1] * 256u + bytes[2];
        const std::size_t count = bytes[0];
        if (address + count > AddressSpace) Refuse(line, "the record runs past 64 KiB");
        if (memory.bytes.size() < address + count) {
            memory.bytes.resize(address + count, 0xFF);
            memory.filled.resize(address + count, false);
        }
        for (std::size_t i = 0; i < count; ++i) {
            memory.bytes[address + i] = bytes[4 + i];
            memory.filled[address + i] = true;
        }
    }
    return memory;
}

std::string WriteIntelHex(const Bytes& image) {
    std::string text;
    char field[3];
    for (std::size_t address = 0; address < image.size(); address += BytesPerRecord) {
        const std::size_t count = std::min<std::size_t>(BytesPerRecord, image.size() - address);
        Bytes record = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                        static_cast<std::uint8_t>(address), DataRecord};
        record.insert(record.end(), image.begin() + address, image.begin() + address + count);
        unsigned sum = 0;
        for (auto byte : record)
            sum += byte;
        record.push_back(static_cast<std::uint8_t>(-sum));
        text += ':';
        for (auto byte : record) {
            std::snprintf(field, sizeof field, "%02X", byte);
            text += field;
        }
        text += "\r\n";
    }
    return text + ":00000001FF\r\n";
}

} // namespace torvale
