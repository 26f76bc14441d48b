// torvale-cli flash IMAGE PORT: checks the image, runs stcgal, shows its progress on stderr.
#include "cli/FlashCommand.h"

#include "cli/Cli.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "flash/FlashRunner.h"
#include "io/FileIO.h"
#include "target/CoreSettings.h"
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

// An image file as stcgal is handed it, and the flash it fills.
struct ImageFile {
    Bytes file;
    Bytes flash;
};

// Refused when it cannot be a program for this chip.
ImageFile RequireImage(const std::string& path, bool hex) {
    if (!FileExists(path))
        throw TorvaleError("cannot read the image " + Quoted(path) + ": " + NoFileReason(path));
    ImageFile image{ReadWholeFile(path), {}};
    if (image.file.empty()) throw TorvaleError("the image " + Quoted(path) + " is empty");
    image.flash = image.file;
    if (hex) {
        try {
            image.flash = ReadIntelHex(std::string(image.file.begin(), image.file.end())).bytes;
        } catch (const TorvaleError& error) {
            throw TorvaleError(Quoted(path) + " is not an Intel HEX image: " + error.what());
        }
    }
    if (image.flash.size() > ChipFlashSize)
        throw TorvaleError("the image " + Quoted(path) + " holds " +
                           std::to_string(image.flash.size()) + " bytes, more than the chip's " +
                           std::to_string(ChipFlashSize) + " bytes of flash");
    return image;
}

// An image of our core says which clock mode it was made for; the chip's
// 6T option must match it, or the tick and the baud rate run at half or twice.
bool SixClockFor(const Bytes& flash, bool asked, std::ostream& err) {
    const auto settings = ReadCoreSettings(flash);
    if (!settings) return asked;
    const bool madeForSix = settings->clock == ClockMode::SixClocks;
    if (madeForSix && !asked)
        err << "torvale-cli: the image was made for 6-clock mode; stcgal sets the chip's 6T "
               "option\n";
    if (asked && !madeForSix)
        err << "torvale-cli: warning: the image was made for 12-clock mode; with --6t its timers "
               "and baud rate run twice as fast\n";
    return madeForSix || asked;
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
    ImageFile image = RequireImage(imagePath, hex);
    setup.request.sixClock = SixClockFor(image.flash, setup.request.sixClock, err);
    FlashRunner runner(setup, std::move(image.file), hex);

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
