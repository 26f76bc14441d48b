// Any drawing the editor can make builds to an instruction list or one error line, never a crash.
#include "compiler/Build.h"
#include "target/Encoder.h"

#include <gtest/gtest.h>

#include <random>

using namespace torvale;

namespace {

RowList RandomLadder(std::mt19937& random) {
    static const char* const cells[] = {
        "0@0&0@0&0&0&0@0",       "1@0&0@0&0&0&0@0",     "2@0&0@0&0&0&0@0",    "4@0&0@X0&0&0&0@0",
        "5@0&0@M1&0&0&0@0",      "6@0&0@X2&0&0&0@0",    "7@0&0@T3&0&0&0@0",   "8@0&0@Y0&0&0&0@0",
        "8@0&0@T0&K10&0&0@0",    "9@0&0@SET&M0&0&0@0",  "10@0&0@D0&#5&0&0@0", "13@0&0@D1&D2&0&0@0",
        "16@0&0@ADD&D0&D1&D2@0", "16@0&0@MOV&#1&D0&0@0"};
    const int rows = 1 + static_cast<int>(random() % 6);
    RowList ladder;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < ColumnCount; ++c) {
            // Mostly wires and empty cells, as real rungs are.
            const unsigned pick = random() % 10 < 5 ? random() % 2 : random() % std::size(cells);
            std::string cell = cells[pick];
            if (r > 0 && random() % 4 == 0) cell.replace(cell.find('@') + 1, 3, "3&0");
            row += (c ? ";" : "") + cell;
        }
        ladder.push_back(row);
    }
    return ladder;
}

} // namespace

TEST(RandomLadders, BuildToAListOrOneErrorLine) {
    std::mt19937 random(20261222);
    int built = 0;
    for (int i = 0; i < 10000; ++i) {
        const RowList ladder = RandomLadder(random);
        EditorState editor;
        editor.EndLine = static_cast<int>(ladder.size());
        BuildState build;
        const bool ranToEnd = BuildProgram(ladder, editor, build);
        if (ranToEnd) {
            ++built;
            ASSERT_EQ(build.compilerList.size(), 4u);
            ASSERT_EQ(build.InstructionList.back(), (Instruction{"END"}));
            ASSERT_EQ(build.RungSteps.size(), build.RungTable.size());
            const Encoding encoding = EncodeInstructionList(build.InstructionList);
            if (!encoding.error) {
                ASSERT_EQ(encoding.byteCode.back(), 86);
            }
        } else {
            ASSERT_EQ(build.compilerList.size(), 3u);
            ASSERT_EQ(build.compilerList[2].rfind("Error:#", 0), 0u) << build.compilerList[2];
        }
    }
    EXPECT_GT(built, 30); // enough drawings reach translation and assembly
}
