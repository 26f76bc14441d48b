// Test scripts for ladder programs: set inputs, run scans or controller time, expect states.
#include "runtime/TestScript.h"

#include "document/Error.h"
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
    if (text.empty() || (!allowSign && text[0] == '-'))
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

[[noreturn]] void Refuse(int line, const std::string& why) {
    throw TorvaleError("line " + std::to_string(line) + ": " + why);
}

// The letter and number of a device name; the letter in upper case.
bool SplitDevice(const std::string& name, char& letter, std::int64_t& number) {
    if (name.size() < 2)
        return false;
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
    Refuse(line, "'" + name + "' is no device X, Y, M, S, T, C or register D");
}

bool OnOff(const std::string& word, int line) {
    const std::string w = Lower(word);
    if (w == "on")
        return true;
    if (w == "off")
        return false;
    Refuse(line, "expected on or off, not '" + word + "'");
}

ScriptStep ParseLine(const std::vector<std::string>& words, ScriptStep step) {
    const std::string command = Lower(words[0]);
    const int line = step.line;
    auto need = [&](std::size_t count, const char* form) {
        if (words.size() != count)
            Refuse(line, "write it as '" + std::string(form) + "'");
    };
    if (command == "set") {
        need(3, "set X0 on");
        const int address = BitAddressOf(words[1], line);
        if (address >= BaseX + 16)
            Refuse(line, "only the inputs X0 to X15 can be set");
        step.kind = ScriptStep::Kind::SetInput;
        step.target = address - BaseX;
        step.on = OnOff(words[2], line);
    } else if (command == "scan") {
        need(2, "scan 10");
        step.kind = ScriptStep::Kind::Scan;
        if (!ParseNumber(words[1], step.amount, false) || step.amount > 100'000'000)
            Refuse(line, "'" + words[1] + "' is no count of scans");
    } else if (command == "wait") {
        need(2, "wait 1500ms");
        step.kind = ScriptStep::Kind::Wait;
        const std::string& time = words[1];
        if (time.size() < 3 || Lower(time.substr(time.size() - 2)) != "ms" ||
            !ParseNumber(time.substr(0, time.size() - 2), step.amount, false) ||
            step.amount > 1'000'000'000)
            Refuse(line, "'" + time + "' is no time in milliseconds such as 1500ms");
    } else if (command == "expect") {
        char letter;
        std::int64_t number;
        if (words.size() >= 2 && SplitDevice(words[1], letter, number) && letter == 'D') {
            need(4, "expect D3 = 120");
            if (words[2] != "=")
                Refuse(line, "write it as 'expect D3 = 120'");
            if (number > 255)
                Refuse(line, words[1] + " lies outside D0 to D255");
            step.kind = ScriptStep::Kind::ExpectRegister;
            step.target = static_cast<int>(number);
            if (!ParseNumber(words[3], step.amount, true) || step.amount < -32768 ||
                step.amount > 65535)
                Refuse(line, "'" + words[3] + "' is no 16-bit value");
            step.amount = static_cast<std::int16_t>(static_cast<std::uint16_t>(step.amount));
        } else {
            need(3, "expect Y0 on");
            step.kind = ScriptStep::Kind::ExpectBit;
            step.target = BitAddressOf(words[1], line);
            step.on = OnOff(words[2], line);
        }
    } else {
        Refuse(line, "'" + words[0] + "' is no command: set, scan, wait or expect");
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
        if (auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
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
    ScriptOutcome outcome;
    auto scan = [&](std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i)
            engine.Scan(scanMs);
        outcome.scans += count;
    };
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
        case ScriptStep::Kind::SetInput:
            engine.SetInput(step.target, step.on);
            break;
        case ScriptStep::Kind::Scan:
            scan(step.amount);
            break;
        case ScriptStep::Kind::Wait:
            scan((step.amount + scanMs - 1) / scanMs);
            break;
        case ScriptStep::Kind::ExpectBit:
            if (engine.Bit(step.target) != step.on) {
                outcome.seen = engine.Bit(step.target) ? "on" : "off";
                outcome.expected = step.on ? "on" : "off";
            }
            break;
        case ScriptStep::Kind::ExpectRegister:
            if (engine.Register(step.target) != step.amount) {
                outcome.seen = std::to_string(engine.Register(step.target));
                outcome.expected = std::to_string(step.amount);
            }
            break;
        }
        if (!outcome.expected.empty()) {
            outcome.passed = false;
            outcome.failed = step;
            return outcome;
        }
        if (step.kind == ScriptStep::Kind::ExpectBit || step.kind == ScriptStep::Kind::ExpectRegister)
            ++outcome.expectations;
    }
    return outcome;
}

} // namespace torvale
