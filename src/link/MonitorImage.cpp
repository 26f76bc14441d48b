// Device lookup and the bit layout of bytes 0 to 27 of a monitor reply.
#include "link/MonitorImage.h"

#include "target/RuntimeCore.h"

namespace torvale {
namespace {

struct DeviceTable {
    char letter;
    int base;
    int count;
};

constexpr DeviceTable Tables[] = {
    {'X', BaseX, 16}, {'Y', BaseY, 16}, {'M', BaseM, 64},
    {'S', BaseS, 64}, {'T', BaseT, 32}, {'C', BaseC, 32},
};

// A group of devices carried by consecutive reply bytes, most significant byte first.
struct ReplyGroup {
    int firstByte;
    int byteCount;
    int firstAddress;
};

constexpr ReplyGroup Groups[] = {
    {0, 2, BaseX},  {2, 2, BaseY},  {4, 4, BaseM},       {8, 4, BaseT},
    {12, 4, BaseC}, {16, 4, BaseS}, {20, 4, BaseM + 32}, {24, 4, BaseS + 32},
};

int AddressOf(char letter, int number) {
    for (const auto& table : Tables)
        if (table.letter == letter)
            return number >= 0 && number < table.count ? table.base + number : -1;
    return -1;
}

int AddressOf(std::string_view operand) {
    if (operand.size() < 2 || operand.size() > 6) return -1;
    int number = 0;
    for (char c : operand.substr(1)) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return AddressOf(operand[0], number);
}

} // namespace

bool DeviceOn(const MonitorImage& image, char letter, int number) {
    const int address = AddressOf(letter, number);
    return address >= 0 && image.states[address];
}

bool DeviceOn(const MonitorImage& image, std::string_view operand) {
    const int address = AddressOf(operand);
    return address >= 0 && image.states[address];
}

bool SetDevice(MonitorImage& image, std::string_view operand, bool on) {
    const int address = AddressOf(operand);
    if (address < 0) return false;
    image.states[address] = on;
    return true;
}

int DeviceAddress(std::string_view operand) {
    return AddressOf(operand);
}

std::string OnDevicesText(const MonitorImage& image) {
    std::string text;
    for (const auto& table : Tables)
        for (int number = 0; number < table.count; ++number)
            if (image.states[table.base + number]) {
                if (!text.empty()) text += ' ';
                text += table.letter + std::to_string(number);
            }
    return text.empty() ? "-" : text;
}

void DecodeReply(const std::uint8_t* replyBytes, MonitorImage& image) {
    for (const auto& group : Groups)
        for (int i = 0; i < group.byteCount * 8; ++i) {
            const int byte = group.firstByte + group.byteCount - 1 - i / 8;
            image.states[group.firstAddress + i] = (replyBytes[byte] >> (i % 8)) & 1;
        }
}

std::array<std::uint8_t, MonitorStateBytes> EncodeReplyStates(const MonitorImage& image) {
    std::array<std::uint8_t, MonitorStateBytes> bytes{};
    for (const auto& group : Groups)
        for (int i = 0; i < group.byteCount * 8; ++i)
            if (image.states[group.firstAddress + i])
                bytes[group.firstByte + group.byteCount - 1 - i / 8] |= 1u << (i % 8);
    return bytes;
}

} // namespace torvale
