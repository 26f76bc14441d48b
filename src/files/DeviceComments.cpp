// Device comments, the names a user gives devices ("X0 Start button"): the text file beside the
// program, one device a line in device order, and the comments a cell's devices carry.
#include "files/DeviceComments.h"

#include "document/Cell.h"

#include <algorithm>

namespace torvale {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view ProgramSuffix = ".tvl.txt";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && lead < 0xC2)) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Control characters as blanks, no blanks at the ends.
std::string Tidied(std::string_view text) {
    std::string tidy(text);
    for (char& c : tidy)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    const auto first = tidy.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return tidy.substr(first, tidy.find_last_not_of(' ') - first + 1);
}

} // namespace

CommentsRead ReadComments(std::string_view text) {
    CommentsRead read;
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(3);
    std::map<Device, int, DeviceOrderLess> lineOf;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == '\r'; }))
            continue;
        auto keep = [&](const std::string& why) {
            read.comments.unread.emplace_back(line);
            read.problems.push_back("line " + std::to_string(number) + ": " + why +
                                    "; kept as it is");
        };
        if (!IsUtf8(line)) {
            keep("not UTF-8 text");
            continue;
        }
        std::size_t start = 0;
        while (IsBlank(line[start]))
            ++start;
        std::size_t nameEnd = start;
        while (nameEnd < line.size() && !IsBlank(line[nameEnd]))
            ++nameEnd;
        const std::string_view name = line.substr(start, nameEnd - start);
        const auto device = ParseDevice(name);
        if (!device) {
            std::string why(1, '\'');
            why += name;
            why += "' is no device (X, Y, M, S, T, C or D and a number)";
            keep(why);
            continue;
        }
        const std::string comment = Tidied(line.substr(nameEnd));
        if (comment.empty()) {
            keep(device->Name() + " has no comment");
            continue;
        }
        if (const auto seen = lineOf.find(*device); seen != lineOf.end()) {
            keep(device->Name() + " has its comment on line " + std::to_string(seen->second));
            continue;
        }
        lineOf[*device] = number;
        read.comments.byDevice[*device] = comment;
    }
    return read;
}

std::string CommentsText(const DeviceComments& comments) {
    std::string text;
    for (const auto& [device, comment] : comments.byDevice)
        text += device.Name() + ' ' + comment + '\n';
    for (const std::string& line : comments.unread)
        text += line + '\n';
    // A kept line that starts the file with a byte order mark of its own gets one more,
    // the one a reader drops.
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.insert(0, ByteOrderMark);
    return text;
}

std::string CommentsFileName(const std::string& programFile) {
    std::string name = programFile;
    if (name.size() > ProgramSuffix.size() &&
        name.compare(name.size() - ProgramSuffix.size(), ProgramSuffix.size(), ProgramSuffix) == 0)
        name.resize(name.size() - ProgramSuffix.size());
    return name + ".comments.txt";
}

bool CommentsNeedWriting(const std::optional<std::string>& onDisk, const std::string& text) {
    return onDisk ? *onDisk != text : !text.empty();
}

const std::string* CommentOf(const DeviceComments& comments, const Device& device) {
    const auto found = comments.byDevice.find(device);
    return found == comments.byDevice.end() ? nullptr : &found->second;
}

void SetComment(DeviceComments& comments, const Device& device, std::string_view text) {
    std::string comment = Tidied(text);
    if (comment.empty())
        comments.byDevice.erase(device);
    else
        comments.byDevice[device] = std::move(comment);
}

std::string CellCommentText(const RowList& rows, const EditorState& editor, int row, int column,
                            const DeviceComments& comments) {
    if (comments.byDevice.empty() || row < 0 || row >= editor.EndLine ||
        row >= static_cast<int>(rows.size()))
        return {};
    std::vector<DeviceUse> uses;
    AddRowDeviceUses(rows[static_cast<std::size_t>(row)], row, uses);
    std::string text;
    std::vector<Device> named;
    for (const DeviceUse& use : uses) {
        if (use.column != column ||
            std::find(named.begin(), named.end(), use.device) != named.end())
            continue;
        named.push_back(use.device);
        if (const std::string* comment = CommentOf(comments, use.device)) {
            if (!text.empty()) text += '\n';
            text += use.device.Name() + ' ' + *comment;
        }
    }
    return text;
}

} // namespace torvale
