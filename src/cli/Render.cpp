// torvale-cli render: the ladder surface exported as a picture, plain or as the connected view.
#include "cli/Render.h"

#include "cli/Cli.h"
#include "cli/CommandOutput.h"
#include "compiler/Build.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "document/SplitFields.h"
#include "io/FileIO.h"
#include "link/MonitorImage.h"
#include "view/RenderLadder.h"

#include "view/PictureFile.h"
#include "view/PrintLadder.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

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
    if (!col || !row) throw UsageError("--cursor takes COL,ROW, not '" + text + "'");
    if (*col < 0 || *col >= ColumnCount || *row < 0 || *row > editor.EndLine)
        throw UsageError("--cursor " + text + " lies outside columns 0 to 11 and rows 0 to " +
                         std::to_string(editor.EndLine));
    editor.CursorCol = *col;
    editor.CursorRow = *row;
}

// A reply of at most the monitor's buffer; bytes a short reply leaves out read as 0.
inline constexpr std::size_t ReplyBufferSize = 196;

void DecodeReplyFile(const std::string& path, MonitorImage& image) {
    const Bytes content = ReadWholeFile(path);
    // Longer is no reply the monitor could have kept: most likely the wrong file.
    if (content.size() > ReplyBufferSize)
        throw TorvaleError(Quoted(path) + " holds " + CountOf(content.size(), "byte") +
                           ", more than the " + std::to_string(ReplyBufferSize) +
                           " of a monitor reply");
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

// Connected when either option is given: the reply file's states or the listed devices on.
std::optional<MonitorImage> MonitorFor(const Arguments& args) {
    if (!args.Has("--monitor") && !args.Has("--on")) return std::nullopt;
    if (args.Has("--monitor") && args.Has("--on"))
        throw UsageError("give --monitor or --on, not both");
    MonitorImage image;
    if (args.Has("--monitor")) DecodeReplyFile(args.flags.at("--monitor"), image);
    if (args.Has("--on")) SetDevicesOn(args.flags.at("--on"), image);
    return image;
}

// Ladder rows FIRST-LAST, the END row included, as surface rows [top, bottom).
std::pair<int, int> ParseRows(const std::string& text, const EditorState& editor) {
    const FieldList parts = SplitFields(text, '-');
    const auto first = parts.size() == 2 ? TryStrToInt(parts[0]) : std::nullopt;
    const auto last = parts.size() == 2 ? TryStrToInt(parts[1]) : std::nullopt;
    if (!first || !last) throw UsageError("--rows takes FIRST-LAST, not '" + text + "'");
    if (*first < 0 || *first > *last || *last > editor.EndLine)
        throw UsageError("--rows " + text + " is no range of rows from 0 to " +
                         std::to_string(editor.EndLine) + ", first to last");
    return {*first * RowPitch, (*last + 1) * RowPitch};
}

// Standard output has no name to take a format from: it gets PNG.
std::optional<PictureFormat> RequirePictureFormat(const std::string& path) {
    if (path == StandardOutputName) return PictureFormat::Png;
    if (const auto format = PictureFormatFor(path)) return *format;
    // Paged, not a picture: the ladder on A4 pages.
    if (LowerExtension(path) == "pdf") return std::nullopt;
    throw UsageError("cannot write '" + path + "': a picture is one of " + PictureExtensions +
                     ", or a pdf, by its file name's extension");
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "render: row R of N" on one line of a terminal, once the render has taken a moment.
class Progress {
  public:
    Progress(std::ostream& err, int rowCount)
        : err_(err), rowCount_(rowCount), shown_(&err == &std::cerr && isatty(STDERR_FILENO)),
          start_(std::chrono::steady_clock::now()) {}

    void Reached(int surfaceRow) {
        if (!shown_ || std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500))
            return;
        err_ << "\rrender: row " << surfaceRow / RowPitch << " of " << rowCount_ << std::flush;
        printed_ = true;
    }
    ~Progress() {
        if (printed_) err_ << '\n';
    }

  private:
    std::ostream& err_;
    int rowCount_;
    bool shown_;
    bool printed_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Ladder rows painted and written at a time: a picture of any length takes the
// memory of one stripe.
inline constexpr int StripeRows = 32;

} // namespace

int Render(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string& target = args.positional[1];
    const std::optional<PictureFormat> format = RequirePictureFormat(target);
    const RowList rows = RequireProgram(args.positional[0]);
    EditorState editor = EditorFor(rows);
    if (args.Has("--cursor")) ParseCursor(args.flags.at("--cursor"), editor);
    const auto [top, bottom] = args.Has("--rows") ? ParseRows(args.flags.at("--rows"), editor)
                                                  : std::pair{0, SurfaceHeight(editor)};
    std::vector<CommandInput> inputs = {{"the program", args.positional[0]}};
    if (args.Has("--monitor")) inputs.push_back({"the reply file", args.flags.at("--monitor")});
    CheckOutput(args, target, inputs);
    BuildState build;
    bool built = true;
    // A failed build still draws the ladder, with whatever rung partition it reached.
    if (args.Has("--build")) {
        built = BuildProgram(rows, editor, build);
        if (!built) err << build.compilerList.back() << '\n';
        // The picture needs the rungs and their steps only.
        build.RawStream = {};
        build.InstructionList = {};
    }
    const std::optional<MonitorImage> monitor = MonitorFor(args);

    if (args.Has("--comments") && format)
        throw UsageError("--comments: only a pdf OUT prints the device comments");
    if (!format) {
        // The pages show the cursor as the pictures do: the same view, paged.
        const DeviceComments comments =
            args.Has("--comments") ? CommentsBeside(args.positional[0], err) : DeviceComments{};
        PrintedLadder print{rows,           editor,
                            build,          monitor ? &*monitor : nullptr,
                            top / RowPitch, bottom / RowPitch,
                            true,           BaseName(args.positional[0]),
                            &comments};
        WriteLadderPdf(OpenOutput(target, out), print);
        return built ? ExitOk : ExitFailed;
    }
    PictureFile picture(OpenOutput(target, out), *format, SurfaceWidth, bottom - top);
    Progress progress(err, (bottom - top) / RowPitch);
    for (int y = top; y < bottom; y += StripeRows * RowPitch) {
        const int stripeBottom = std::min(bottom, y + StripeRows * RowPitch);
        picture.Write(
            RenderSurfaceRows(rows, editor, build, monitor ? &*monitor : nullptr, y, stripeBottom));
        progress.Reached(stripeBottom - top);
    }
    picture.Commit();
    return built ? ExitOk : ExitFailed;
}

} // namespace torvale::cli
