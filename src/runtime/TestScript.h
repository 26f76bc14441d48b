// Test scripts for ladder programs: set inputs, run scans or controller time, expect states.
#pragma once

#include "runtime/ScanEngine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvale {

// One line of a script that does something:
//   set X0 on | set X0 off        an input terminal
//   scan N                        N scans
//   wait 1500ms                   scans at the scan time until that much time has passed
//   expect Y0 on | expect D3 = 120
// '#' starts a comment; blank lines are skipped.
struct ScriptStep {
    enum class Kind { SetInput, Scan, Wait, ExpectBit, ExpectRegister };
    Kind kind = Kind::Scan;
    int line = 0;         // 1-based line number in the script
    std::string text;     // the line without its comment, trimmed
    int target = 0;       // input number, bit address or register number
    bool on = false;      // SetInput, ExpectBit
    std::int64_t amount = 0; // scans, milliseconds, or the expected register value
};

// Throws TorvaleError "line N: ..." for the first line that is not understood.
std::vector<ScriptStep> ParseTestScript(const std::string& script);

struct ScriptOutcome {
    bool passed = true;
    int expectations = 0;    // expectations that held
    std::int64_t scans = 0;  // scans run
    std::optional<ScriptStep> failed; // a copy: the outcome may outlive the steps
    std::string seen, expected;
};

// Runs the steps on the engine, every scan lasting scanMs of controller
// time; stops at the first expectation that does not hold.
ScriptOutcome RunTestScript(ScanEngine& engine, const std::vector<ScriptStep>& steps,
                            std::int32_t scanMs);

// The device name of a bit address: "X0", "T31"; "" for addresses without one.
std::string DeviceName(int address);

} // namespace torvale
