// The program file: the row texts, compressed with zlib behind their length.
#include "files/ProgramFile.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "document/TextLines.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace torvale {

std::string ProgramText(const RowList& rows) {
    return JoinLinesCrLf(rows);
}

Bytes EncodeProgramFile(const RowList& rows) {
    const std::string text = ProgramText(rows);
    if (text.empty()) return {};
    if (text.size() > MaxProgramTextLength) throw TorvaleError("the program is too large to save");

    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw TorvaleError("the compressor could not start");
    const auto n = static_cast<std::uint32_t>(text.size());
    Bytes file(4 + deflateBound(&stream, n));
    for (int i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(n >> (8 * i));

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = n;
    stream.next_out = file.data() + 4;
    stream.avail_out = static_cast<uInt>(file.size() - 4);
    const int result = deflate(&stream, Z_FINISH);
    const auto written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw TorvaleError("the program could not be compressed");
    file.resize(4 + written);
    return file;
}

std::string DecodeProgramText(const Bytes& file) {
    if (file.empty()) return {};
    if (file.size() < 4)
        throw TorvaleError("the file is too short to hold the length of a program");
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(file[i]) << (8 * i);
    if (n > MaxProgramTextLength)
        throw TorvaleError("the length field says " + CountOf(n, "byte") +
                           ", more than a program file can hold");

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw TorvaleError("the decompressor could not start");
    stream.next_in = const_cast<Bytef*>(file.data() + 4);
    stream.avail_in = static_cast<uInt>(file.size() - 4);

    // Grow with what the stream really yields, never by the length field alone:
    // room is made for no more than the data could inflate to at deflate's
    // greatest ratio, 1032 to 1.
    std::string text;
    text.reserve(std::min<std::size_t>(n, (file.size() - 4) * 1032));
    std::array<char, 16384> chunk{};
    int result = Z_OK;
    while (text.size() < n) {
        const std::size_t want = std::min<std::size_t>(chunk.size(), n - text.size());
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(want);
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk.data(), want - stream.avail_out);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            inflateEnd(&stream);
            if (result == Z_BUF_ERROR)
                throw TorvaleError("the compressed data ends before the " + CountOf(n, "byte") +
                                   " its length field promises");
            throw TorvaleError("the compressed data is damaged");
        }
    }
    inflateEnd(&stream);
    if (text.size() < n)
        throw TorvaleError("the compressed data holds " + CountOf(text.size(), "byte") +
                           ", not the " + CountOf(n, "byte") + " its length field promises");
    return text;
}

bool LooksLikeProgramFile(const Bytes& file) {
    if (file.size() < 6) return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(file[i]) << (8 * i);
    const unsigned method = file[4], flags = file[5];
    // The zlib header: deflate, a window of at most 32 KiB, no preset dictionary, its check.
    if (n == 0 || n > MaxProgramTextLength || (method & 0x0F) != 8 || (method >> 4) > 7 ||
        (flags & 0x20) != 0 || (method * 256 + flags) % 31 != 0)
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::array<char, 4096> chunk{};
    stream.next_in = const_cast<Bytef*>(file.data() + 4);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(file.size() - 4, 65536));
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    inflateEnd(&stream);
    return result == Z_OK || result == Z_STREAM_END || (result == Z_BUF_ERROR && stream.total_out);
}

RowList RowsFromProgramText(const std::string& text) {
    // Each row is checked before it is kept, so a text of line breaks alone
    // is refused at its first row instead of becoming millions of rows.
    RowList rows;
    std::optional<std::string> fault;
    ForEachLine(text, [&](std::string_view line) {
        fault = FindRowEncodingFault(line, rows.size());
        if (!fault) rows.emplace_back(line);
        return !fault;
    });
    if (fault) throw TorvaleError("the program breaks the cell encoding at " + *fault);
    return rows;
}

} // namespace torvale
