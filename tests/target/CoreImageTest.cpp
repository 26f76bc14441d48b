#include "target/CoreImage.h"

#include "document/Error.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// The shape of an SDCC linker map: area lines, repeated on later pages, among symbol lines.
const char* MapWith(const char* codeLine) {
    static std::string map;
    map = std::string("Area                                    Addr        Size        Decimal "
                      "Bytes (Attributes)\n"
                      "--------------------------------        ----        ----        ------- "
                      "----- ------------\n"
                      "CABS                                00000000    00000000 =           0. "
                      "bytes (ABS,CON,CODE)\n"
                      "      Value  Global                              Global Defined In Module\n"
                      "C:   00000085  _main                              main\n"
                      "XSEG                                00000000    000003BC =         956. "
                      "bytes (REL,CON,XDATA)\n"
                      "HOME                                00000000    00000029 =          41. "
                      "bytes (REL,CON,CODE)\n") +
          codeLine +
          "\nCABS                                00000000    00000000 =           0. bytes "
          "(ABS,CON,CODE)\n";
    return map.c_str();
}

HexMemory CodeOf(std::size_t size) {
    HexMemory code;
    code.bytes.assign(size, 0x12);
    code.filled.assign(size, true);
    return code;
}

} // namespace

TEST(CoreImage, MapAreasAreReadOnceWithTheirKind) {
    const auto areas = ReadLinkerMap(MapWith("CSEG                                00000085    "
                                             "00000F93 =        3987. bytes (REL,CON,CODE)"));
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[1].name, "XSEG");
    EXPECT_FALSE(areas[1].code);
    EXPECT_EQ(areas[3].name, "CSEG");
    EXPECT_EQ(areas[3].address, 0x85u);
    EXPECT_EQ(areas[3].size, 0xF93u);
    EXPECT_TRUE(areas[3].code);
}

TEST(CoreImage, CodeAreasLieBelowTheSettingsBlockOrAboveTheUserArea) {
    const struct {
        const char* line;
        std::vector<std::string> inside;
    } cases[] = {
        // The last code byte at 0x15EE, just below the settings block, is the last one allowed.
        {"CONST                               00001500    000000EF =         239. bytes "
         "(REL,CON,CODE)",
         {}},
        {"CONST                               00001500    000000F0 =         240. bytes "
         "(REL,CON,CODE)",
         {"CONST 0x1500-0x15EF"}},
        {"CSEG                                00002600    00000010 =          16. bytes "
         "(REL,CON,CODE)",
         {"CSEG 0x2600-0x260F"}},
        // From the end of the user area up to the end of the 32 KB of flash.
        {"HIGHCODE                            00002603    000059FD =       23037. bytes "
         "(REL,CON,CODE)",
         {}},
        {"HIGHCODE                            00002603    000059FE =       23038. bytes "
         "(REL,CON,CODE)",
         {"HIGHCODE 0x2603-0x8000"}},
        // Data memory may lie anywhere, an empty area holds nothing, and an
        // absolute area's line says nothing of its place.
        {"XSEG                                00001600    00000100 =         256. bytes "
         "(REL,CON,XDATA)",
         {}},
        {"XINIT                               00001603    00000000 =           0. bytes "
         "(REL,CON,CODE)",
         {}},
        {"CABS2                               00000000    00002000 =        8192. bytes "
         "(ABS,CON,CODE)",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreasInUserArea(ReadLinkerMap(MapWith(c.line))), c.inside) << c.line;
}

TEST(CoreImage, ImageHoldsTheCodeThenAnEmptyProgram) {
    const Bytes image = AssembleCoreImage(CodeOf(100), ReadLinkerMap(MapWith("")));
    ASSERT_EQ(image.size(), 5635u + 4096u);
    EXPECT_EQ(image[0], 0x12);
    EXPECT_EQ(image[99], 0x12);
    EXPECT_EQ(image[100], 0xFF);
    EXPECT_EQ(image[5634], 0xFF);
    EXPECT_EQ(image[5635], 86);
    for (std::size_t i = 5636; i < image.size(); ++i)
        ASSERT_EQ(image[i], 0xFF) << i;
}

TEST(CoreImage, CodeAboveTheUserAreaFollowsIt) {
    HexMemory code = CodeOf(100);
    code.bytes.resize(0x7000, 0xFF);
    code.filled.resize(0x7000, false);
    code.bytes[0x6FFE] = 0x34;
    code.filled[0x6FFE] = true;
    const Bytes image = AssembleCoreImage(code, ReadLinkerMap(MapWith("")));
    ASSERT_EQ(image.size(), 0x6FFFu);
    EXPECT_EQ(image[99], 0x12);
    EXPECT_EQ(image[5635], 86);
    EXPECT_EQ(image[0x2603], 0xFF);
    EXPECT_EQ(image[0x6FFE], 0x34);
}

TEST(CoreImage, AnythingInTheUserAreaStopsTheBuild) {
    const auto throwsWith = [](const HexMemory& code, const char* mapLine,
                               const std::string& part) {
        try {
            AssembleCoreImage(code, ReadLinkerMap(MapWith(mapLine)));
            ADD_FAILURE() << part;
        } catch (const TorvaleError& error) {
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
    };
    throwsWith(CodeOf(100),
               "CSEG                                00001000    00000700 =        1792. bytes "
               "(REL,CON,CODE)",
               "CSEG 0x1000-0x16FF");
    // A byte the map does not account for, from an absolute area say, in the
    // user area or past the end of flash.
    for (const std::size_t address : {0x1650u, 0x8000u}) {
        HexMemory stray = CodeOf(100);
        stray.bytes.resize(address + 1, 0xFF);
        stray.filled.resize(address + 1, false);
        stray.filled[address] = true;
        throwsWith(stray, "", address == 0x1650 ? "code byte at 0x1650" : "code byte at 0x8000");
    }
}
