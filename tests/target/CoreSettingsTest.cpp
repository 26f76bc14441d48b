// The runtime core's settings block: the reloads each rate and clock mode gets, and the block found
// or not.
#include "target/CoreSettings.h"

#include "document/Error.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace torvale;

namespace {

// A core image with an empty block where ours has one.
Bytes CoreWithBlock() {
    Bytes image(CoreSettingsOffset + CoreSettingsSize + 10, 0xFF);
    std::memcpy(image.data() + CoreSettingsOffset, CoreSettingsMagic, 4);
    return image;
}

} // namespace

// Bytes 10-13: the UART's timer, SMOD and reload; 14-18: the tick's reloads
// and which of five ticks are the longer ones.
TEST(CoreSettings, EachRateAndClockGetsTheReloadsThatMakeItExactly) {
    const struct {
        int baud;
        ClockMode clock;
        std::uint8_t timer, smod, high, low;
    } cases[] = {
        {9600, ClockMode::TwelveClocks, 1, 0, 0xFD, 0},
        {1200, ClockMode::TwelveClocks, 1, 0, 232, 0},
        {19200, ClockMode::TwelveClocks, 1, 1, 0xFD, 0},
        {57600, ClockMode::TwelveClocks, 1, 1, 0xFF, 0},
        {38400, ClockMode::TwelveClocks, 2, 0, 0xFF, 0xF7},
        {115200, ClockMode::TwelveClocks, 2, 0, 0xFF, 0xFD},
        {1200, ClockMode::SixClocks, 1, 0, 208, 0},
        {9600, ClockMode::SixClocks, 1, 0, 0xFA, 0},
        {115200, ClockMode::SixClocks, 1, 1, 0xFF, 0},
    };
    for (const auto& c : cases) {
        const Bytes block = EncodeCoreSettings({c.baud, c.clock});
        const std::string name =
            std::to_string(c.baud) + (c.clock == ClockMode::SixClocks ? " 6t" : " 12t");
        EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "TVCS");
        EXPECT_EQ(block[5], static_cast<int>(c.clock)) << name;
        EXPECT_EQ(Bytes(block.begin() + 10, block.begin() + 14),
                  (Bytes{c.timer, c.smod, c.high, c.low}))
            << name;
    }
    // 921.6 cycles a millisecond: 921 and 922 (ticks 0, 2, 4); 1843.2: 1843 and 1844 (tick 0); 6
    // cycles stand still.
    const Bytes twelve = EncodeCoreSettings({});
    EXPECT_EQ(Bytes(twelve.begin() + 14, twelve.begin() + 19),
              (Bytes{0xFC, 0x6D, 0xFC, 0x6C, 0x15}));
    const Bytes six = EncodeCoreSettings({9600, ClockMode::SixClocks});
    EXPECT_EQ(Bytes(six.begin() + 14, six.begin() + 19), (Bytes{0xF8, 0xD3, 0xF8, 0xD2, 0x01}));
}

TEST(CoreSettings, ARateTheChipCannotMakeIsRefusedWithTheList) {
    for (int baud : {300, 600, 56000, 230400, 0}) {
        ASSERT_TRUE(BaudRateProblem(baud)) << baud;
        EXPECT_EQ(*BaudRateProblem(baud),
                  "the chip makes no " + std::to_string(baud) +
                      " baud at 11.0592 MHz; it makes 1200, 2400, 4800, 9600, 14400, "
                      "19200, 28800, 38400, 57600 or 115200");
        Bytes image = CoreWithBlock();
        EXPECT_THROW(PutCoreSettings(image, {baud, ClockMode::TwelveClocks}), TorvaleError);
    }
}

TEST(CoreSettings, WrittenSettingsReadBackAndACoreWithoutTheBlockStaysAsItIs) {
    Bytes image = CoreWithBlock();
    EXPECT_EQ(PutCoreSettings(image, {38400, ClockMode::SixClocks}), std::nullopt);
    const auto read = ReadCoreSettings(image);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->baud, 38400);
    EXPECT_EQ(read->clock, ClockMode::SixClocks);

    const Bytes foreign(8000, 0x12);
    Bytes copy = foreign;
    EXPECT_EQ(PutCoreSettings(copy, {}), std::nullopt) << "9600 at 12 clocks is what any core does";
    const auto warning = PutCoreSettings(copy, {19200, ClockMode::TwelveClocks});
    ASSERT_TRUE(warning);
    EXPECT_NE(warning->find("no settings block"), std::string::npos) << *warning;
    EXPECT_EQ(copy, foreign);
    EXPECT_EQ(ReadCoreSettings(copy), std::nullopt);
    EXPECT_EQ(ReadCoreSettings(Bytes(100, 0)), std::nullopt) << "too short for a block";
}
