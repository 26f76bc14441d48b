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

TEST(CoreImage, CodeAreasMustEndBelowTheUserArea) {
    const struct {
        const char* line;
        std::vector<std::string> inside;
    } cases[] = {
        // The last code byte at 0x1602 is the last one allowed.
        {"CONST                               00001500    00000103 =         259. bytes "
         "(REL,CON,CODE)",
         {}},
        {"CONST                               00001500    00000104 =         260. bytes "
         "(REL,CON,CODE)",
         {"CONST 0x1500-0x1603"}},
        {"CSEG                                00002700    00000010 =          16. bytes "
         "(REL,CON,CODE)",
         {"CSEG 0x2700-0x270F"}},
        // Data memory may lie anywhere, and an empty area holds nothing.
        {"XSEG                                00001600    00000100 =         256. bytes "
         "(REL,CON,XDATA)",
         {}},
        {"XINIT                               00001603    00000000 =           0. bytes "
         "(REL,CON,CODE)",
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
    // A byte the map does not account for, from an absolute area say.
    HexMemory stray = CodeOf(100);
    stray.bytes.resize(0x1700, 0xFF);
    stray.filled.resize(0x1700, false);
    stray.filled[0x1650] = true;
    throwsWith(stray, "", "code byte at 0x1650");
}
