#include "files/ProgramFile.h"
#include "document/Error.h"
#include "document/Ladder.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace torvale;

namespace {

// A program file as another writer might make it: any level, same layout.
Bytes FileOf(const std::string& text, int level, std::uint32_t lengthField) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    Bytes stream(size);
    compress2(stream.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), level);
    stream.resize(size);
    Bytes file(4 + stream.size());
    for (int i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(lengthField >> (8 * i));
    std::copy(stream.begin(), stream.end(), file.begin() + 4);
    return file;
}

Bytes FileOf(const std::string& text, int level = 1) {
    return FileOf(text, level, static_cast<std::uint32_t>(text.size()));
}

std::string ErrorOf(const Bytes& file) {
    try {
        RowsFromProgramText(DecodeProgramText(file));
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(ProgramFile, StartDocumentBeginsWithLengthAndBestCompressionHeader) {
    const Bytes file = EncodeProgramFile(StartRows());
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xC1, 0x00, 0x00, 0x00, 0x78, 0xDA}));
    EXPECT_EQ(RowsFromProgramText(DecodeProgramText(file)), StartRows());
}

TEST(ProgramFile, RoundTripKeepsEveryByte) {
    RowList rows = {EmptyRow(), EmptyRow(), EmptyRow()};
    SetCell(rows, 0, 0, "4@0&0@X\xe9\xff&0&0&0@0");
    SetCell(rows, 11, 2, "16@0&0@ADD&D000&D001&D002@0");
    const Bytes file = EncodeProgramFile(rows);
    EXPECT_EQ(DecodeProgramText(file), ProgramText(rows));
    EXPECT_EQ(RowsFromProgramText(DecodeProgramText(file)), rows);
    EXPECT_EQ(EncodeProgramFile(rows), file);
}

TEST(ProgramFile, EmptyDocumentIsAnEmptyFile) {
    EXPECT_TRUE(EncodeProgramFile({}).empty());
    EXPECT_EQ(DecodeProgramText({}), "");
    EXPECT_TRUE(RowsFromProgramText("").empty());
}

TEST(ProgramFile, ReadsOtherWritersAndLineEnds) {
    const std::string row = EmptyRow();
    for (int level : {0, 1, 6, 9}) {
        EXPECT_EQ(
            RowsFromProgramText(DecodeProgramText(FileOf(row + "\r\n" + row + "\r\n", level))),
            (RowList{row, row}))
            << level;
    }
    EXPECT_EQ(RowsFromProgramText(DecodeProgramText(FileOf(row + "\n" + row))),
              (RowList{row, row}));
    EXPECT_EQ(RowsFromProgramText(DecodeProgramText(FileOf(row + "\r" + row + "\r\n"))),
              (RowList{row, row}));
}

TEST(ProgramFile, StopsAtTheLengthOfALongerStream) {
    const std::string row = EmptyRow();
    const std::string text = row + "\r\n" + "trailing text past the length";
    EXPECT_EQ(DecodeProgramText(FileOf(text, 9, static_cast<std::uint32_t>(row.size() + 2))),
              row + "\r\n");
}

TEST(ProgramFile, RefusesBadFilesWithAClearReason) {
    const std::string text = EmptyRow() + "\r\n";
    Bytes truncated = FileOf(text);
    truncated.resize(truncated.size() / 2);
    Bytes garbage = {0xC1, 0, 0, 0, 'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    Bytes damaged = FileOf(text);
    damaged[damaged.size() - 1] ^= 0xFF; // the Adler-32 check value
    const struct {
        Bytes file;
        const char* reason;
    } cases[] = {
        {{0x01}, "too short"},
        {{0x01, 0x02, 0x03}, "too short"},
        {garbage, "damaged"},
        {damaged, "damaged"},
        {truncated, "ends before"},
        {FileOf(text, 9, static_cast<std::uint32_t>(text.size() + 100)),
         "holds 193 bytes, not the 293"},
        {FileOf(text, 9, 0xFFFFFFF0u), "more than a program file can hold"},
        {FileOf("4@0&0@X0@0\r\n"), "row 0"},
        {FileOf(text + "not a row\r\n"), "row 1"},
        {FileOf(text + "\"4@0&0@X;1&0&0&0@0\"" + EmptyRow().substr(15) + "\r\n"),
         "row 1, column 0: the cell holds a double quote"},
        {FileOf("3@0&0@0&0&0&0@0" + EmptyRow().substr(15) + "\r\n"), "row 0, column 0: the kind 3"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.file);
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << '"' << error << "\" lacks " << c.reason;
    }
}
