// The runtime core image as the build ships it beside torvale.
#include "io/FileIO.h"
#include "target/CoreImage.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"
#include "target/RuntimeCore.h"

#include <gtest/gtest.h>

#include <regex>

using namespace torvale;

namespace {

std::string TextOf(const char* path) {
    const Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(CoreImageLayout, CodeKeepsOutOfTheUserAreaWhichHoldsAnEmptyProgram) {
    const Bytes image = ReadWholeFile(TORVALE_CORE_IMAGE);
    ASSERT_GE(image.size(), std::size_t(UserAreaOffset + UserAreaSize));
    ASSERT_LE(image.size(), std::size_t(32768));
    EXPECT_EQ(AreasInUserArea(ReadLinkerMap(TextOf(TORVALE_CORE_MAP))), std::vector<std::string>{});
    EXPECT_EQ(image[UserAreaOffset], 86);
    for (std::size_t i = UserAreaOffset + 1; i < std::size_t(UserAreaOffset + UserAreaSize); ++i)
        ASSERT_EQ(image[i], 0xFF) << i;
    // The reset vector jumps into the core's code.
    EXPECT_EQ(image[0], 0x02);
}

TEST(CoreImageLayout, HexFileHoldsTheSameImage) {
    const Bytes image = ReadWholeFile(TORVALE_CORE_IMAGE);
    EXPECT_EQ(ReadIntelHex(TextOf(TORVALE_CORE_HEX)).bytes, image);
}

TEST(CoreImageLayout, OnlyTheProgramChangesTheImage) {
    const Bytes core = ReadWholeFile(TORVALE_CORE_IMAGE);
    Bytes program(UserAreaSize, 26); // NOP ... END
    program.back() = 86;
    const auto image = PlaceUserProgram(core, program);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), core.size());
    for (std::size_t i = 0; i < core.size(); ++i) {
        if (i < std::size_t(UserAreaOffset) || i >= std::size_t(UserAreaOffset + UserAreaSize)) {
            ASSERT_EQ((*image)[i], core[i]) << i;
        } else {
            ASSERT_EQ((*image)[i], program[i - UserAreaOffset]) << i;
        }
    }
}

// The fast loop finds register n at 2n past a 256-byte boundary of XRAM
// (core/fastloop.h): the registers must be linked there.
TEST(CoreImageLayout, RegistersLieOnA256ByteBoundary) {
    const std::string map = TextOf(TORVALE_CORE_MAP);
    std::smatch registers;
    ASSERT_TRUE(
        std::regex_search(map, registers, std::regex(R"(D:\s+([0-9A-F]{8})\s+_registers\s)")));
    EXPECT_EQ(std::stoul(registers[1].str(), nullptr, 16) % 256, 0u) << registers[1].str();
}
