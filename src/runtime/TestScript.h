// Test scripts for ladder programs: set inputs, run scans or controller time, expect states.
#pragma once

#include "runtime/Condition.h"
#include "runtime/ControllerDriver.h"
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
//   expect Y0 on | expect D3 = 120 | expect D5 > 100
//   until Y1 on within 2s         scans until the condition holds, failing when the time passes
//   first
// '#' starts a comment; blank lines are skipped.
struct ScriptStep {
    enum class Kind { SetInput, Scan, Wait, ExpectBit, ExpectRegister, Until };
    Kind kind = Kind::Scan;
    int line = 0;            // 1-based line number in the script
    std::string text;        // the line without its comment, trimmed
    int target = 0;          // input number, bit address or register number
    bool on = false;         // SetInput, ExpectBit
    std::int64_t amount = 0; // scans, milliseconds, or the expected register value
    Condition condition;     // the expectations and Until
    std::string within;      // Until's time as written: "2s"

    bool IsCheck() const {
        return kind == Kind::ExpectBit || kind == Kind::ExpectRegister || kind == Kind::Until;
    }
};

// Throws TorvaleError "line N: ..." for the first line that is not understood.
std::vector<ScriptStep> ParseTestScript(const std::string& script);

// An expectation or an until that ran, in script order.
struct CheckResult {
    int line = 0;
    std::string text;
    bool passed = true;
    std::string seen, expected;
    std::int64_t timeMs = 0;   // the controller time it was decided at
    std::int64_t waitedMs = 0; // an until's scans
};

struct ScriptOutcome {
    bool passed = true;
    int expectations = 0;    // expectations (and untils) that held
    std::int64_t scans = 0;  // scans run
    std::int64_t timeMs = 0; // controller time at the end
    std::vector<CheckResult> checks;
    std::optional<ScriptStep> failed; // a copy: the outcome may outlive the steps
    std::string seen, expected;
};

// Runs the steps on the engine, every scan lasting scanMs of controller
// time; stops at the first expectation that does not hold.
ScriptOutcome RunTestScript(ScanEngine& engine, const std::vector<ScriptStep>& steps,
                            std::int32_t scanMs);
// The same on a driver at its scan time, so its observers (a recorder, a
// plant, a VCD stream) see every scan.
ScriptOutcome RunTestScript(ControllerDriver& driver, const std::vector<ScriptStep>& steps);

// The device name of a bit address: "X0", "T31"; "" for addresses without one.
std::string DeviceName(int address);

} // namespace torvale
