// torvale-cli render: the ladder surface exported as a PNG, plain or as the connected view.
#include "cli/Render.h"

#include "cli/Cli.h"
#include "compiler/Build.h"
#include "document/Integer.h"
#include "document/SplitFields.h"
#include "io/FileIO.h"
#include "link/MonitorImage.h"
#include "view/RenderLadder.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace torvale::cli {
namespace {

void ParseCursor(const std::string& text, EditorState& editor) {
    const FieldList parts = SplitFields(text, ',');
    const auto col = parts.size() == 2 ? TryStrToInt(parts[0]) : std::nullopt;
    const auto row = parts.size() == 2 ? TryStrToInt(parts[1]) : std::nullopt;
    if (!col || !row)
        throw UsageError("--cursor takes COL,ROW, not '" + text + "'");
    if (*col < 0 || *col >= ColumnCount || *row < 0 || *row > editor.EndLine)
        throw UsageError("--cursor " + text + " lies outside columns 0 to 11 and rows 0 to " +
                         std::to_string(editor.EndLine));
    editor.CursorCol = *col;
    editor.CursorRow = *row;
}

// A reply longer than the monitor's buffer keeps its first bytes, as the monitor
// does; bytes a short reply leaves out read as 0.
inline constexpr std::size_t ReplyBufferSize = 196;

void DecodeReplyFile(const std::string& path, MonitorImage& image) {
    const Bytes content = ReadWholeFile(path);
    std::array<std::uint8_t, ReplyBufferSize> reply{};
    std::copy_n(content.begin(), std::min(content.size(), reply.size()), reply.begin());
    DecodeReply(reply.data(), image);
}

void SetDevicesOn(const std::string& list, MonitorImage& image) {
    for (const auto& device : SplitFields(list, ','))
        if (!device.empty() && !SetDevice(image, device, true))
            throw UsageError("--on: '" + device +
                             "' is no bit device (X0-15, Y0-15, M0-63, S0-63, T0-31, C0-31)");
}

// Connected when either option is given: the reply file's states, then the listed devices on.
std::optional<MonitorImage> MonitorFor(const Arguments& args) {
    if (!args.Has("--monitor") && !args.Has("--on")) return std::nullopt;
    MonitorImage image;
    if (args.Has("--monitor")) DecodeReplyFile(args.flags.at("--monitor"), image);
    if (args.Has("--on")) SetDevicesOn(args.flags.at("--on"), image);
    return image;
}

void SavePng(const std::string& path, const QImage& image) {
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw TorvaleError("cannot write '" + path + "': " + file.errorString().toStdString());
}

} // namespace

int Render(const Arguments& args, std::ostream&, std::ostream&) {
    const RowList rows = RequireProgram(args.positional[0]);
    EditorState editor = EditorFor(rows);
    if (args.Has("--cursor"))
        ParseCursor(args.flags.at("--cursor"), editor);
    BuildState build;
    // A failed build still draws the ladder, with whatever rung partition it reached.
    if (args.Has("--build"))
        BuildProgram(rows, editor, build);
    const std::optional<MonitorImage> monitor = MonitorFor(args);
    SavePng(args.positional[1], RenderLadder(rows, editor, build, monitor ? &*monitor : nullptr));
    return ExitOk;
}

} // namespace torvale::cli
