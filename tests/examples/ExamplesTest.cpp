// The shipped example programs load, build and encode, and each is described with its picture.
#include "compiler/Build.h"
#include "files/ProgramFile.h"
#include "target/Encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

const fs::path ExamplesFolder = fs::path(TORVALE_SOURCE_DIR) / "examples";

// Each example with one instruction that shows what it is about.
const struct {
    const char* name;
    const char* instruction;
} Examples[] = {
    {"start-stop", "1 OR Y0"},     {"traffic-light", "2 OUT T0 K50"},
    {"counter-reset", "3 RST C0"}, {"compare-alarm", "2 LD> D0 #5"},
    {"mc-block", "1 MC N0"},       {"word-calc", "4 MUL D0 #4 D1"},
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Examples, EveryExampleBuildsAndEncodes) {
    for (const auto& example : Examples) {
        const fs::path path = ExamplesFolder / (std::string(example.name) + ".tvl.txt");
        const std::string bytes = ReadText(path);
        ASSERT_FALSE(bytes.empty()) << path;
        const RowList rows =
            RowsFromProgramText(DecodeProgramText(Bytes(bytes.begin(), bytes.end())));
        EditorState editor;
        editor.EndLine = static_cast<int>(rows.size());
        BuildState build;
        ASSERT_TRUE(BuildProgram(rows, editor, build))
            << example.name << ": " << build.compilerList.back();

        std::vector<std::string> listing;
        for (std::size_t step = 0; step < build.InstructionList.size(); ++step)
            listing.push_back(InstructionText(static_cast<int>(step), build.InstructionList[step]));
        EXPECT_NE(std::find(listing.begin(), listing.end(), example.instruction), listing.end())
            << example.name;

        const Encoding encoding = EncodeInstructionList(build.InstructionList);
        EXPECT_FALSE(encoding.error) << example.name << ": " << encoding.error.value_or("");
        EXPECT_EQ(encoding.warnings, std::vector<std::string>{}) << example.name;
        EXPECT_EQ(encoding.byteCode.back(), 86) << example.name << " ends with END";
    }
}

TEST(Examples, EveryProgramFileIsDescribedWithItsPicture) {
    const std::string readme = ReadText(ExamplesFolder / "README.md");
    std::set<std::string> shipped, listed;
    for (const auto& entry : fs::directory_iterator(ExamplesFolder)) {
        const std::string file = entry.path().filename().string();
        const auto suffix = file.find(".tvl.txt");
        if (suffix != std::string::npos) shipped.insert(file.substr(0, suffix));
    }
    for (const auto& example : Examples)
        listed.insert(example.name);
    EXPECT_EQ(shipped, listed);
    for (const auto& name : shipped) {
        EXPECT_NE(readme.find("(" + name + ".tvl.txt)"), std::string::npos) << name;
        EXPECT_NE(readme.find("(" + name + ".png)"), std::string::npos) << name;
        EXPECT_TRUE(fs::exists(ExamplesFolder / (name + ".png"))) << name;
    }
}
