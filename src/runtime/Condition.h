// A condition on the controller's state: "Y0 on", "T0 off", "D5 > 100", as scripts, breakpoints and
// plants write it.
#pragma once

#include "runtime/ScanEngine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

enum class Compare { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// A bit device's "on" is Equal 1, "off" Equal 0.
struct Condition {
    int signal = 0; // as in Signals.h
    Compare compare = Compare::Equal;
    std::int32_t value = 0;
    std::string text; // "D5 > 100", as the user wrote it, one space between words
};

// The words of a condition, with compare signs split off words they touch:
// "D5>100" and "D5 > 100" both give D5, >, 100.
std::vector<std::string> ConditionWords(const std::string& text);

// DEVICE on|off for a bit device X, Y, M, S, T, C; Dn OP VALUE for a
// register, OP one of = <> < > <= >=, VALUE -32768 to 65535 (from 32768 up
// the 16-bit pattern, as the register holds it). Throws TorvaleError with
// the reason; bitForm and registerForm are the examples its errors show
// ("expect Y0 on", "expect D3 = 120").
Condition ParseCondition(const std::vector<std::string>& words, const std::string& bitForm,
                         const std::string& registerForm);

bool Holds(const Condition& condition, std::int32_t value);
bool Holds(const Condition& condition, const ScanEngine& engine);

// A value as a condition on the same signal shows it: "on", "off", "120".
std::string ValueText(int signal, std::int32_t value);

// What the condition asks for: "on", "120" for a register's =, "> 100" otherwise.
std::string ExpectedText(const Condition& condition);

// A time as scripts and plants write it: "1500ms", "2s", "0.5s" (up to
// 1 000 000 000 ms); -1 when it is none.
std::int64_t ParseDuration(const std::string& text);

} // namespace torvale
