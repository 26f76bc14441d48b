// Device uses and the cross-reference: whole operands, roles by kind, and the findings.
#include "document/CrossReference.h"

#include "LadderText.h"
#include "files/ProgramFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace torvale;
using test::Ladder;

TEST(DeviceUse, OperandsNameDevicesWhole) {
    const struct {
        const char* operand;
        std::optional<Device> device;
    } cases[] = {
        {"X1", Device{'X', 1}},   {"X001", Device{'X', 1}}, {"X10", Device{'X', 10}},
        {"D30", Device{'D', 30}}, {"K10", std::nullopt},    {"#5", std::nullopt},
        {"X", std::nullopt},      {"X1A", std::nullopt},    {"MOV", std::nullopt},
        {"0", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDevice(c.operand), c.device) << c.operand;
}

TEST(CrossReference, EveryRoleAndEveryFinding) {
    const RowList rows = Ladder({
        "X0 !M1 . . . . . . . . . (Y0)",
        "=D0,K5 ^X10 . . . . . . . . . (T0,K10)",
        "T0 . . . . . . . . . . (Y0)",
        "X1 . . . . . . . . . . [SET,M2]",
        "M2 . . . . . . . . . . {ADD,D0,D1,D2}",
        "X2 . . . . . . . . . . (T0,K20)",
        "X3 . . . . . . . . . . [PLS,M3]",
    });
    const CrossReference reference = MakeCrossReference(rows, test::EditorOf(rows));
    EXPECT_EQ(CrossReferenceText(reference), "X0 0 0 contact\n"
                                             "X1 3 0 contact\n"
                                             "X2 5 0 contact\n"
                                             "X3 6 0 contact\n"
                                             "X10 1 1 contact\n"
                                             "Y0 0 11 coil\n"
                                             "Y0 2 11 coil\n"
                                             "M1 0 1 contact\n"
                                             "M2 3 11 SET\n"
                                             "M2 4 0 contact\n"
                                             "M3 6 11 PLS\n"
                                             "T0 1 11 coil K10\n"
                                             "T0 2 0 contact\n"
                                             "T0 5 11 coil K20\n"
                                             "D0 1 0 compare\n"
                                             "D0 4 11 box-operand\n"
                                             "D1 4 11 box-operand\n"
                                             "D2 4 11 box-result\n"
                                             "double-coil Y0 0,11 2,11\n"
                                             "never-written M1\n"
                                             "double-coil T0 1,11 5,11\n"
                                             "presets T0 K10 K20\n"
                                             "never-written D0\n"
                                             "never-written D1\n");
    EXPECT_TRUE(reference.doubleCoil);
}

TEST(CrossReference, TheExamplesHaveNoDoubleCoil) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(TORVALE_SOURCE_DIR) / "examples")) {
        if (entry.path().string().find(".tvl.txt") == std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const RowList rows =
            RowsFromProgramText(DecodeProgramText(Bytes(bytes.begin(), bytes.end())));
        const CrossReference reference = MakeCrossReference(rows, test::EditorOf(rows));
        EXPECT_FALSE(reference.doubleCoil) << entry.path();
        EXPECT_FALSE(reference.uses.empty()) << entry.path();
    }
}

TEST(CrossReference, AQuotedCellReadsAsItsText) {
    RowList rows = Ladder({"X0 M1 . . . . . . . . . (Y0)"});
    const std::string plain = CrossReferenceText(MakeCrossReference(rows, test::EditorOf(rows)));
    // The row's second cell quoted, as a row may hold it: the same devices in the same places.
    const std::string cell = GetCell(rows, 1, 0);
    const auto at = rows[0].find(cell);
    rows[0].replace(at, cell.size(), '"' + cell + '"');
    EXPECT_EQ(CrossReferenceText(MakeCrossReference(rows, test::EditorOf(rows))), plain);
    EXPECT_NE(plain.find("M1 0 1 contact"), std::string::npos);
}
