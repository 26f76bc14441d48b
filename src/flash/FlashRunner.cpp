// Running stcgal on a private copy of the image, with the real clock.
#include "flash/FlashRunner.h"

#include "document/Error.h"
#include "io/AtomicWrite.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace torvale {
namespace {

FlashClockMs Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsProgram(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

int SignalNumber(StopSignal signal) {
    switch (signal) {
    case StopSignal::Interrupt:
        return SIGINT;
    case StopSignal::Terminate:
        return SIGTERM;
    case StopSignal::Kill:
        break;
    }
    return SIGKILL;
}

} // namespace

std::string FindStcgal(const std::string& explicitPath) {
    for (const auto& candidate :
         StcgalCandidates(explicitPath, Environment("PATH"), Environment("HOME")))
        if (IsProgram(candidate)) return candidate;
    return {};
}

FlashRunner::FlashRunner(FlashSetup setup, Bytes image, bool hex)
    : setup_(std::move(setup)), image_(std::move(image)), hex_(hex),
      session_(setup_.request.port, setup_.request.protocol, setup_.limits) {}

FlashRunner::~FlashRunner() {
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool FlashRunner::Start() {
    const std::string stcgal = FindStcgal(setup_.stcgalPath);
    if (stcgal.empty()) {
        session_.NotStarted(FlashResult::StcgalMissing,
                            setup_.stcgalPath.empty() ? StcgalMissingText
                                                      : "stcgal is not at '" + setup_.stcgalPath +
                                                            "' (no program there)");
        finished_ = true;
        return false;
    }
    // stcgal reads the image by name; a folder only this user can enter holds
    // exactly the bytes being written, whatever happens to the user's files meanwhile.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "torvale-flash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        session_.NotStarted(FlashResult::ChipFailed, "cannot make a folder for the image in the "
                                                     "temporary folder");
        finished_ = true;
        return false;
    }
    folder_ = pattern;
    setup_.request.imageFile = folder_ + (hex_ ? "/image.hex" : "/image.bin");
    try {
        SaveFileAtomically(setup_.request.imageFile, image_.data(), image_.size());
    } catch (const TorvaleError& error) {
        session_.NotStarted(FlashResult::ChipFailed, error.what());
        finished_ = true;
        return false;
    }
    arguments_ = StcgalArguments(setup_.request);
    // Unbuffered, so every stage line and bar comes the moment stcgal writes it.
    if (!process_.Start(stcgal, arguments_, {"PYTHONUNBUFFERED=1"})) {
        session_.NotStarted(FlashResult::StcgalMissing,
                            "cannot start '" + stcgal + "': " + process_.Error());
        finished_ = true;
        return false;
    }
    session_.Started(Now());
    return true;
}

void FlashRunner::Step(int waitMs) {
    if (finished_) return;
    session_.Output(process_.Read(waitMs), Now());
    if (process_.HasExited()) {
        // What stcgal wrote just before it ended is still in the pipe.
        for (std::string rest = process_.Read(0); !rest.empty(); rest = process_.Read(0))
            session_.Output(rest, Now());
        session_.Exited(process_.ExitStatus());
        finished_ = true;
        return;
    }
    if (const auto signal = session_.Tick(Now())) process_.Signal(SignalNumber(*signal));
}

void FlashRunner::Cancel() {
    session_.Cancel(Now());
    if (const auto signal = session_.Tick(Now())) process_.Signal(SignalNumber(*signal));
}

} // namespace torvale
