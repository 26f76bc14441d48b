#include "target/IntelHex.h"

#include "document/Error.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(IntelHex, WrittenRecordsReadBackByteForByte) {
    Bytes image(37);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::string text = WriteIntelHex(image);
    EXPECT_EQ(text.substr(0, 13), ":100000000108");
    EXPECT_EQ(text.substr(text.size() - 13), ":00000001FF\r\n");
    const HexMemory memory = ReadIntelHex(text);
    EXPECT_EQ(memory.bytes, image);
    EXPECT_EQ(memory.filled, std::vector<bool>(image.size(), true));
}

TEST(IntelHex, GapsBetweenRecordsReadAsErasedFlash) {
    const HexMemory memory =
        ReadIntelHex(":0100000002FD\n:02000400AABB95\n:0400000300000000F9\n:00000001FF\n");
    ASSERT_EQ(memory.bytes, (Bytes{0x02, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB}));
    EXPECT_EQ(memory.filled, (std::vector<bool>{true, false, false, false, true, true}));
}

TEST(IntelHex, MalformedRecordsNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {":0100000002FC\n", "line 1: wrong checksum"},
        {"\n:01000000\n", "line 2: not an Intel HEX record"},
        {":0200000002FC\n", "line 1: the record's length does not match its byte count"},
        {":020000040001F9\n", "line 1: record type 4 is not for a 64 KiB code memory"},
        {":02FFFF000102FD\n", "line 1: the record runs past 64 KiB"},
        {":01000000G2FD\n", "line 1: not an Intel HEX record"},
    };
    for (const auto& c : cases) {
        try {
            ReadIntelHex(c.text);
            ADD_FAILURE() << c.text;
        } catch (const TorvaleError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}
