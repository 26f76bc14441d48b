#include "target/FirmwareImage.h"

#include <gtest/gtest.h>

#include <random>

using namespace torvale;

namespace {

Bytes RandomCore(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes core(size);
    for (auto& byte : core)
        byte = static_cast<std::uint8_t>(random());
    return core;
}

} // namespace

TEST(FirmwareImage, EndOnlyProgramChangesOneByte) {
    const Bytes core = RandomCore(12000);
    const auto image = PlaceUserProgram(core, ProgramBytes({86}));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), core.size());
    for (std::size_t i = 0; i < core.size(); ++i) {
        if (i != 5635) {
            ASSERT_EQ((*image)[i], core[i]) << i;
        }
    }
    EXPECT_EQ((*image)[5635], 86);
}

TEST(FirmwareImage, UserAreaHoldsAtMost4096Bytes) {
    const Bytes core = RandomCore(16384);
    ByteCode full(4096, 7);
    full.back() = 86;
    const auto image = PlaceUserProgram(core, ProgramBytes(full));
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)[5634], core[5634]);
    EXPECT_EQ((*image)[5635], 7);
    EXPECT_EQ((*image)[9730], 86);
    EXPECT_EQ((*image)[9731], core[9731]);
    full.push_back(86);
    EXPECT_FALSE(PlaceUserProgram(core, ProgramBytes(full)));
}

TEST(FirmwareImage, ShortCoresGrowAndValuesKeepTheirLowByte) {
    const Bytes exact = RandomCore(5635);
    const auto grown = PlaceUserProgram(exact, ProgramBytes({1, 0, 332, -1, 86}));
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->size(), 5635u + 5u);
    EXPECT_EQ(Bytes(grown->begin() + 5635, grown->end()), (Bytes{1, 0, 76, 255, 86}));

    const auto filled = PlaceUserProgram(RandomCore(100), ProgramBytes({86}));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), 5636u);
    EXPECT_EQ((*filled)[100], 0xFF); // erased flash up to the user area
    EXPECT_EQ((*filled)[5634], 0xFF);
}
