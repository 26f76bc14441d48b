#include "link/MonitorImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvale;

namespace {

MonitorImage Decoded(const std::vector<std::pair<int, std::uint8_t>>& bytes) {
    std::uint8_t reply[MonitorStateBytes] = {};
    for (auto [index, value] : bytes)
        reply[index] = value;
    MonitorImage image;
    DecodeReply(reply, image);
    return image;
}

std::vector<std::string> OnDevices(const MonitorImage& image) {
    std::vector<std::string> on;
    for (char letter : std::string("XYMSTC"))
        for (int n = 0; n < 64; ++n)
            if (DeviceOn(image, letter, n)) on.push_back(letter + std::to_string(n));
    return on;
}

} // namespace

TEST(MonitorImage, ReplyBitsLandOnTheirDevices) {
    const struct {
        std::vector<std::pair<int, std::uint8_t>> bytes;
        std::vector<std::string> on;
    } cases[] = {
        {{{0, 0x80}, {1, 0x01}}, {"X0", "X15"}},
        {{{7, 0x01}}, {"M0"}},
        {{{4, 0x80}}, {"M31"}},
        {{{22, 0x01}}, {"M40"}},
        {{{27, 0x02}}, {"S33"}},
        {{{3, 0x08}, {11, 0x01}, {12, 0x80}}, {"Y3", "T0", "C31"}},
    };
    for (const auto& c : cases) {
        const MonitorImage image = Decoded(c.bytes);
        EXPECT_EQ(OnDevices(image), c.on);
        EXPECT_EQ(Decoded(c.bytes).states, image.states);
        const auto encoded = EncodeReplyStates(image);
        MonitorImage again;
        DecodeReply(encoded.data(), again);
        EXPECT_EQ(again.states, image.states);
    }
}

TEST(MonitorImage, OperandsOutsideTheTablesReadAsOff) {
    MonitorImage image;
    image.states.fill(true);
    for (const char* operand : {"X1A", "X16", "Q0", "", "X", "K5", "M64", "T-1", "X 1"})
        EXPECT_FALSE(DeviceOn(image, operand)) << operand;
    for (const char* operand : {"X001", "M63", "C31", "S0"})
        EXPECT_TRUE(DeviceOn(image, operand)) << operand;
    EXPECT_FALSE(SetDevice(image, "Z3", false));
    EXPECT_TRUE(SetDevice(image, "Y3", false));
    EXPECT_FALSE(DeviceOn(image, 'Y', 3));
}
