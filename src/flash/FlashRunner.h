// Puts an image on the chip through stcgal: finds it, hands it a private copy of
// the image, runs it and drives its FlashSession with the real clock. Both the
// window and torvale-cli flash step one of these.
#pragma once

#include "files/ProgramFile.h"
#include "flash/ChildProcess.h"
#include "target/FlashSession.h"

#include <memory>
#include <string>

namespace torvale {

struct FlashSetup {
    FlashRequest request;   // its imageFile is filled in by the runner
    std::string stcgalPath; // a setting or --stcgal; empty: PATH, then ~/.local/bin
    FlashLimits limits;
};

// Where stcgal is, by StcgalCandidates over this process's PATH and HOME; empty
// when it is nowhere, or the given path is no program.
std::string FindStcgal(const std::string& explicitPath);

class FlashRunner {
  public:
    // imageFile: the bytes stcgal is handed, exactly; hex: they are Intel HEX
    // text (stcgal tells the two apart by the file's extension).
    FlashRunner(FlashSetup setup, Bytes imageFile, bool hex);
    ~FlashRunner();
    FlashRunner(const FlashRunner&) = delete;
    FlashRunner& operator=(const FlashRunner&) = delete;

    // False when stcgal cannot be started; Session().Message() says why
    // (StcgalMissingText when it is not installed).
    bool Start();
    // Waits up to waitMs for stcgal's output, reads it, and stops stcgal when its
    // time is up; returns once something may have changed.
    void Step(int waitMs);
    void Cancel();

    const FlashSession& Session() const { return session_; }
    bool Finished() const { return finished_; }
    // The arguments stcgal was given, for the user who wants to run it by hand.
    const std::vector<std::string>& Arguments() const { return arguments_; }

  private:
    FlashSetup setup_;
    Bytes image_;
    bool hex_;
    std::string folder_; // the private folder of the image copy
    std::vector<std::string> arguments_;
    ChildProcess process_;
    FlashSession session_;
    bool finished_ = false;
};

} // namespace torvale
