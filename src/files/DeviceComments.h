// Device comments, the names a user gives devices ("X0 Start button"): the text file beside the
// program, one device a line in device order, and the comments a cell's devices carry.
#pragma once

#include "document/DeviceUse.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

struct DeviceOrderLess {
    bool operator()(const Device& a, const Device& b) const { return DeviceBefore(a, b); }
};

struct DeviceComments {
    std::map<Device, std::string, DeviceOrderLess> byDevice;
    // Lines of the file that were not understood, written back after the others as they
    // were, so a save never loses what a user typed.
    std::vector<std::string> unread;
    friend bool operator==(const DeviceComments&, const DeviceComments&) = default;
};

struct CommentsRead {
    DeviceComments comments;
    // "line 3: 'Start' is no device (X, Y, M, S, T, C or D and a number); kept as it is"
    std::vector<std::string> problems;
};

// The file's UTF-8 text: "X0 Start button" a line, the device and its comment parted by
// blanks; blank lines are skipped, a first line's byte order mark too.
CommentsRead ReadComments(std::string_view text);

// One "X0 Start button" line a device, in device order, then the unread lines.
std::string CommentsText(const DeviceComments& comments);

// Beside the program: "prog.tvl.txt" has "prog.comments.txt"; a name without ".tvl.txt"
// gets ".comments.txt" after it.
std::string CommentsFileName(const std::string& programFile);

// A save writes the file when its text differs from what is there, and creates
// one only for a text that is not empty.
bool CommentsNeedWriting(const std::optional<std::string>& onDisk, const std::string& text);

// The comment, or none; an empty text takes it away. Line breaks, tabs and other
// control characters become blanks, and blanks at the ends go.
const std::string* CommentOf(const DeviceComments& comments, const Device& device);
void SetComment(DeviceComments& comments, const Device& device, std::string_view text);

// "X0 Start button" for each device of the cell that has a comment, one a line
// (a box's operands in their order, each once); empty when none has.
std::string CellCommentText(const RowList& rows, const EditorState& editor, int row, int column,
                            const DeviceComments& comments);

} // namespace torvale
