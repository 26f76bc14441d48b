// What a program file's load holds on the heap: bounded by the text, refused at its first faulty
// row.
#include "HeapPeak.h"

#include "document/Error.h"
#include "document/Ladder.h"
#include "files/ProgramFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <new>

using namespace torvale;

namespace {

// Every allocation costs tens of times more under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t TextSize = 1u << 20;
#else
constexpr std::size_t TextSize = 4u << 20;
#endif

Bytes FileOf(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    Bytes file(4 + size);
    compress2(file.data() + 4, &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 9);
    file.resize(4 + size);
    for (int i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(text.size() >> (8 * i));
    return file;
}

std::string Rows(const std::string& row, std::size_t count) {
    std::string text;
    text.reserve((row.size() + 2) * count);
    for (std::size_t i = 0; i < count; ++i)
        text += row + "\r\n";
    return text;
}

// The shortest row the cell encoding allows.
const std::string ShortestRow = [] {
    std::string row = "0@&@&&&@";
    for (int c = 1; c < ColumnCount; ++c)
        row += ";0@&@&&&@";
    return row;
}();

} // namespace

// A load holds the text and the rows it keeps, whatever the text holds: rows
// that break the encoding are never kept, so a few kilobytes of line breaks
// cannot ask for gigabytes.
TEST(ProgramLoadHeap, HoldsASmallMultipleOfTheTextAndStopsAtTheFirstFaultyRow) {
    const std::size_t size = TextSize;
    const struct {
        const char* shape;
        std::string text;
        const char* error; // nullptr: the load succeeds
    } cases[] = {
        {"line breaks only", std::string(size, '\r'),
         "the program breaks the cell encoding at row 0: the row holds 0 cells, not 12"},
        {"line feeds only", std::string(size, '\n'),
         "the program breaks the cell encoding at row 0: the row holds 0 cells, not 12"},
        {"a row, then breaks", Rows(EmptyRow(), 1) + std::string(size, '\r'),
         "the program breaks the cell encoding at row 1: the row holds 0 cells, not 12"},
        {"rows, then a bad cell, then breaks",
         Rows(EmptyRow(), 5000) + "x@0&0@0&0&0&0@0" + EmptyRow().substr(15) +
             std::string(size, '\n'),
         "the program breaks the cell encoding at row 5000, column 0: the kind 'x' is not a number "
         "from 0 to 16"},
        {"empty rows", Rows(EmptyRow(), size / 193), nullptr},
        {"the shortest rows", Rows(ShortestRow, size / 109), nullptr},
    };
    for (const auto& c : cases) {
        const Bytes file = FileOf(c.text);
        const std::size_t before = test::HeapInUse();
        const std::size_t bound = 4 * c.text.size() + (1u << 20);
        test::ResetHeapPeak();
        test::SetHeapLimit(before + 8 * bound);
        std::string error;
        std::size_t rowCount = 0;
        try {
            rowCount = RowsFromProgramText(DecodeProgramText(file)).size();
        } catch (const TorvaleError& refusal) {
            error = refusal.what();
        } catch (const std::bad_alloc&) {
            error = "out of the test's memory";
        }
        test::SetHeapLimit(0);
        const std::size_t held = test::HeapPeak() - before;
        EXPECT_LE(held, bound) << c.shape;
        if (c.error)
            EXPECT_EQ(error, c.error) << c.shape;
        else
            EXPECT_TRUE(error.empty() && rowCount > 0) << c.shape << ": " << error;
    }
}
