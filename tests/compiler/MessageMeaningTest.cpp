#include "compiler/MessageMeaning.h"
#include "compiler/Build.h"
#include "files/ProgramFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

const fs::path DocsFolder = fs::path(TORVALE_SOURCE_DIR) / "docs";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string BuildLastLine(const fs::path& program) {
    const std::string bytes = ReadText(program);
    const RowList rows = RowsFromProgramText(DecodeProgramText(Bytes(bytes.begin(), bytes.end())));
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    BuildState build;
    BuildProgram(rows, editor, build);
    return build.compilerList.back();
}

} // namespace

TEST(MessageMeaning, LinesOfASuccessfulBuildAreExplained) {
    const struct {
        const char* line;
        const char* meaning;
    } cases[] = {
        {"Build target PLC...", "A build started"},
        {"Ladder count:12(s)", "The ladder has 12 rows, empty rows included."},
        {"Ladder count:1(s)", "The ladder has 1 row, empty rows included."},
        {"cmd-list count:5(s)",
         "The instruction list has 5 instructions, the closing END included."},
        {"Translation to cmd-list successful...", "The build ran to its end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildMessageMeaning(c.line).rfind(c.meaning, 0), 0u) << c.line;
}

TEST(MessageMeaning, ErrorLinesNameTheirPlaceAndLinesNoBuildWritesHaveNone) {
    EXPECT_EQ(
        BuildMessageMeaning("Error:#6.2.(5-3)").rfind("Column 5, row 3 (both counted from 0): ", 0),
        0u);
    EXPECT_NE(BuildMessageMeaning("Error:#3.1.(2-4)").find("lower end"), std::string::npos);
    for (const char* line : {"", "hello", "Error:#42.(0-0)", "Error:#1.(x-0)", "Error:#1.(0-0",
                             "Error:#1(0-0)", "Ladder count:(s)", "cmd-list count:5"})
        EXPECT_EQ(BuildMessageMeaning(line), "") << line;
}

// docs/errors.md shows a ladder for each code; each must still give its code when built.
TEST(MessageMeaning, EveryCodeIsDocumentedWithALadderThatGivesIt) {
    const std::string errors = ReadText(DocsFolder / "errors.md");
    for (const auto& code : BuildErrorCodes()) {
        const std::string name = "error-" + code;
        EXPECT_NE(errors.find("## Error:#" + code + "."), std::string::npos) << code;
        EXPECT_NE(errors.find("(" + name + ".png)"), std::string::npos) << code;
        EXPECT_TRUE(fs::exists(DocsFolder / (name + ".png"))) << code;
        const std::string line = BuildLastLine(DocsFolder / (name + ".tvl.txt"));
        EXPECT_EQ(line.rfind("Error:#" + code + ".(", 0), 0u) << name << " gives " << line;
        EXPECT_NE(BuildMessageMeaning(line), "") << line;
    }
}
