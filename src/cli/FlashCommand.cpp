// torvale-cli flash IMAGE PORT: checks the image, runs stcgal, shows its progress on stderr.
#include "cli/FlashCommand.h"

#include "cli/Cli.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "flash/FlashRunner.h"
#include "io/FileIO.h"
#include "target/IntelHex.h"

#include <atomic>
#include <csignal>
#include <ostream>
#include <unistd.h>

namespace torvale::cli {
namespace {

// The STC89C58RD+ holds 32 KiB of program flash.
constexpr std::size_t ChipFlashSize = 32 * 1024;
constexpr int LongestTimeoutS = 3600;

std::atomic<bool> interrupted{false};

void NoteInterrupt(int) {
    interrupted = true;
}

bool IsHexName(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = path.substr(dot + 1);
    for (auto& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "hex" || extension == "ihx";
}

// The image file's bytes, refused when they cannot be a program for this chip.
Bytes RequireImage(const std::string& path, bool hex) {
    if (!FileExists(path))
        throw TorvaleError("cannot read the image " + Quoted(path) + ": " + NoFileReason(path));
    Bytes bytes = ReadWholeFile(path);
    if (bytes.empty()) throw TorvaleError("the image " + Quoted(path) + " is empty");
    std::size_t flashBytes = bytes.size();
    if (hex) {
        try {
            flashBytes = ReadIntelHex(std::string(bytes.begin(), bytes.end())).bytes.size();
        } catch (const TorvaleError& error) {
            throw TorvaleError(Quoted(path) + " is not an Intel HEX image: " + error.what());
        }
    }
    if (flashBytes > ChipFlashSize)
        throw TorvaleError("the image " + Quoted(path) + " holds " + std::to_string(flashBytes) +
                           " bytes, more than the chip's " + std::to_string(ChipFlashSize) +
                           " bytes of flash");
    return bytes;
}

// Stage lines, and the share written: a redrawn bar on a terminal, else a
// line at every tenth, so a log stays short.
class ProgressPrinter {
  public:
    ProgressPrinter(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

    void Show(const StcgalProgress& progress) {
        // Several stages can come in one read; each is still said, in order.
        for (;;) {
            if (stage_ == FlashStage::Writing) ShowShare(progress.percent);
            if (stage_ >= progress.stage) return;
            EndBar();
            stage_ = static_cast<FlashStage>(static_cast<int>(stage_) + 1);
            if (stage_ != FlashStage::Writing && stage_ != FlashStage::Disconnected)
                err_ << "torvale-cli: " << StageText(stage_, progress.percent) << std::endl;
        }
    }

    void ShowShare(int percent) {
        if (terminal_) {
            if (percent == shownPercent_) return;
            shownPercent_ = percent;
            const int filled = percent / 5;
            err_ << "\rtorvale-cli: writing [" << std::string(filled, '#')
                 << std::string(20 - filled, ' ') << "] " << percent << " %" << std::flush;
            barOpen_ = true;
            return;
        }
        for (int tenth = shownPercent_ < 0 ? 0 : shownPercent_ / 10 + 1; tenth <= percent / 10;
             ++tenth) {
            err_ << "torvale-cli: writing " << tenth * 10 << " %" << std::endl;
            shownPercent_ = tenth * 10;
        }
    }

    void EndBar() {
        if (barOpen_) err_ << std::endl;
        barOpen_ = false;
    }

  private:
    std::ostream& err_;
    bool terminal_;
    FlashStage stage_ = FlashStage::Starting;
    int shownPercent_ = -1;
    bool barOpen_ = false;
};

int ExitFor(FlashResult result) {
    switch (result) {
    case FlashResult::Done:
        return ExitOk;
    case FlashResult::PortUnusable:
    case FlashResult::StcgalMissing:
        return ExitFileError;
    default:
        return ExitFailed;
    }
}

} // namespace

int Flash(const Arguments& args, std::ostream&, std::ostream& err) {
    const std::string& imagePath = args.positional[0];
    FlashSetup setup;
    setup.request.port = args.positional[1];
    if (args.Has("--protocol")) {
        const auto protocol = ParseStcgalProtocol(args.flags.at("--protocol"));
        if (!protocol)
            throw UsageError("--protocol takes stc89, stc89a or auto, not " +
                             Quoted(args.flags.at("--protocol")));
        setup.request.protocol = *protocol;
    }
    setup.request.uploadBaud = NumberFlag(args, "--baud", DefaultUploadBaud, 1200, 115200);
    setup.request.sixClock = args.Has("--6t");
    setup.limits.noAnswerMs =
        1000LL * NumberFlag(args, "--timeout", static_cast<int>(setup.limits.noAnswerMs / 1000), 1,
                            LongestTimeoutS);
    if (args.Has("--stcgal")) {
        setup.stcgalPath = args.flags.at("--stcgal");
        if (setup.stcgalPath.empty()) throw UsageError("--stcgal needs a path");
    }
    const bool hex = IsHexName(imagePath);
    FlashRunner runner(setup, RequireImage(imagePath, hex), hex);

    interrupted = false;
    struct sigaction handler {};
    handler.sa_handler = NoteInterrupt;
    sigemptyset(&handler.sa_mask);
    struct sigaction previous {};
    sigaction(SIGINT, &handler, &previous);

    ProgressPrinter printer(err, ::isatty(STDERR_FILENO) == 1);
    if (runner.Start()) {
        bool cancelled = false;
        while (!runner.Finished()) {
            runner.Step(50);
            if (interrupted && !cancelled) {
                cancelled = true;
                runner.Cancel();
            }
            printer.Show(runner.Session().Progress());
        }
        printer.EndBar();
    }
    sigaction(SIGINT, &previous, nullptr);
    const FlashSession& session = runner.Session();
    err << "torvale-cli: " << session.Message() << '\n';
    return ExitFor(session.Result());
}

} // namespace torvale::cli
