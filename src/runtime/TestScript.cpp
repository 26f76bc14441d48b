// Test scripts for ladder programs: set inputs, run scans or controller time, expect states.
#include "runtime/TestScript.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace torvale {
namespace {

struct BitDevice {
    char letter;
    int base;
    int count;
};

constexpr BitDevice BitDevices[] = {{'X', BaseX, 16}, {'Y', BaseY, 16}, {'M', BaseM, 64},
                                    {'S', BaseS, 64}, {'T', BaseT, 32}, {'C', BaseC, 32}};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Decimal digits only, with an optional leading minus when allowed.
bool ParseNumber(const std::string& text, std::int64_t& value, bool allowSign) {
    if (text.empty() || (!allowSign && text[0] == '-')) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

[[noreturn]] void Refuse(int line, const std::string& why) {
    throw TorvaleError("line " + std::to_string(line) + ": " + why);
}

// The letter and number of a device name; the letter in upper case.
bool SplitDevice(const std::string& name, char& letter, std::int64_t& number) {
    if (name.size() < 2) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return ParseNumber(name.substr(1), number, false);
}

int BitAddressOf(const std::string& name, int line) {
    char letter;
    std::int64_t number;
    if (SplitDevice(name, letter, number))
        for (const auto& device : BitDevices)
            if (device.letter == letter) {
                if (number >= device.count)
                    Refuse(line, name + " lies outside " + letter + "0 to " + letter +
                                     std::to_string(device.count - 1));
                return device.base + static_cast<int>(number);
            }
    Refuse(line, Quoted(name) + " is no device X, Y, M, S, T, C or register D");
}

bool OnOff(const std::string& word, int line) {
    const std::string w = Lower(word);
    if (w == "on") return true;
    if (w == "off") return false;
    Refuse(line, "expected on or off, not " + Quoted(word));
}

Condition ParseScriptCondition(const std::vector<std::string>& words, std::size_t first,
                               std::size_t end, int line, const char* bitForm,
                               const char* registerForm) {
    std::string text;
    for (std::size_t i = first; i < end; ++i)
        text += words[i] + " ";
    try {
        return ParseCondition(ConditionWords(text), bitForm, registerForm);
    } catch (const TorvaleError& error) {
        Refuse(line, error.what());
    }
}

ScriptStep ParseLine(const std::vector<std::string>& words, ScriptStep step) {
    const std::string command = Lower(words[0]);
    const int line = step.line;
    auto need = [&](std::size_t count, const char* form) {
        if (words.size() != count) Refuse(line, "write it as '" + std::string(form) + "'");
    };
    if (command == "set") {
        need(3, "set X0 on");
        const int address = BitAddressOf(words[1], line);
        if (address >= BaseX + 16) Refuse(line, "only the inputs X0 to X15 can be set");
        step.kind = ScriptStep::Kind::SetInput;
        step.target = address - BaseX;
        step.on = OnOff(words[2], line);
    } else if (command == "scan") {
        need(2, "scan 10");
        step.kind = ScriptStep::Kind::Scan;
        if (!ParseNumber(words[1], step.amount, false) || step.amount > 100'000'000)
            Refuse(line, Quoted(words[1]) + " is no count of scans");
    } else if (command == "wait") {
        need(2, "wait 1500ms");
        step.kind = ScriptStep::Kind::Wait;
        const std::string& time = words[1];
        if (time.size() < 3 || Lower(time.substr(time.size() - 2)) != "ms" ||
            !ParseNumber(time.substr(0, time.size() - 2), step.amount, false) ||
            step.amount > 1'000'000'000)
            Refuse(line, Quoted(time) + " is no time in milliseconds such as 1500ms");
    } else if (command == "expect") {
        step.condition =
            ParseScriptCondition(words, 1, words.size(), line, "expect Y0 on", "expect D3 = 120");
        const bool isRegister = IsRegisterSignal(step.condition.signal);
        step.kind = isRegister ? ScriptStep::Kind::ExpectRegister : ScriptStep::Kind::ExpectBit;
        step.target =
            isRegister ? step.condition.signal - RegisterSignalBase : step.condition.signal;
        step.on = step.condition.value != 0;
        step.amount = step.condition.value;
    } else if (command == "until") {
        std::size_t within = 0;
        for (std::size_t i = 1; i < words.size(); ++i)
            if (Lower(words[i]) == "within") within = i;
        if (within == 0 || within + 2 != words.size())
            Refuse(line, "write it as 'until Y0 on within 2s'");
        step.kind = ScriptStep::Kind::Until;
        step.condition = ParseScriptCondition(words, 1, within, line, "until Y0 on within 2s",
                                              "until D5 > 100 within 2s");
        step.within = words[within + 1];
        step.amount = ParseDuration(step.within);
        if (step.amount < 0) Refuse(line, Quoted(step.within) + " is no time such as 2s or 1500ms");
    } else {
        Refuse(line, Quoted(words[0]) + " is no command: set, scan, wait, until or expect");
    }
    return step;
}

} // namespace

std::string DeviceName(int address) {
    for (const auto& device : BitDevices)
        if (address >= device.base && address < device.base + device.count)
            return device.letter + std::to_string(address - device.base);
    return "";
}

std::vector<ScriptStep> ParseTestScript(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(script);
    std::string text;
    for (int number = 1; std::getline(lines, text); ++number) {
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty()) continue;
        ScriptStep step;
        step.line = number;
        for (const auto& word : words)
            step.text += (step.text.empty() ? "" : " ") + word;
        steps.push_back(ParseLine(words, step));
    }
    return steps;
}

ScriptOutcome RunTestScript(ScanEngine& engine, const std::vector<ScriptStep>& steps,
                            std::int32_t scanMs) {
    ControllerDriver driver(engine, scanMs);
    return RunTestScript(driver, steps);
}

ScriptOutcome RunTestScript(ControllerDriver& driver, const std::vector<ScriptStep>& steps) {
    ScriptOutcome outcome;
    const std::int32_t scanMs = driver.ScanMs();
    const std::int64_t firstScan = driver.ScanCount();
    auto scan = [&](std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i)
            driver.ScanOnce();
    };
    for (const ScriptStep& step : steps) {
        CheckResult check;
        const std::int64_t startMs = driver.TimeMs();
        switch (step.kind) {
        case ScriptStep::Kind::SetInput:
            driver.Engine().SetInput(step.target, step.on);
            break;
        case ScriptStep::Kind::Scan:
            scan(step.amount);
            break;
        case ScriptStep::Kind::Wait:
            scan((step.amount + scanMs - 1) / scanMs);
            break;
        case ScriptStep::Kind::ExpectBit:
        case ScriptStep::Kind::ExpectRegister:
            check.passed = Holds(step.condition, driver.Engine());
            break;
        case ScriptStep::Kind::Until: {
            const std::int64_t most = (step.amount + scanMs - 1) / scanMs;
            for (std::int64_t i = 0; i < most && !Holds(step.condition, driver.Engine()); ++i)
                driver.ScanOnce();
            check.passed = Holds(step.condition, driver.Engine());
            break;
        }
        }
        if (!step.IsCheck()) continue;
        check.line = step.line;
        check.text = step.text;
        check.timeMs = driver.TimeMs();
        check.waitedMs = driver.TimeMs() - startMs;
        if (!check.passed) {
            check.seen = ValueText(step.condition.signal,
                                   SignalValue(driver.Engine(), step.condition.signal));
            check.expected = ExpectedText(step.condition);
            if (step.kind == ScriptStep::Kind::Until) check.expected += " within " + step.within;
        }
        outcome.checks.push_back(check);
        if (!check.passed) {
            outcome.passed = false;
            outcome.failed = step;
            outcome.seen = check.seen;
            outcome.expected = check.expected;
            break;
        }
        ++outcome.expectations;
    }
    outcome.scans = driver.ScanCount() - firstScan;
    outcome.timeMs = driver.TimeMs();
    return outcome;
}

} // namespace torvale
