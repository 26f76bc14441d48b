// A condition on the controller's state: "Y0 on", "T0 off", "D5 > 100", as scripts, breakpoints and
// plants write it.
#include "runtime/Condition.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "runtime/Signals.h"

#include <cctype>
#include <charconv>

namespace torvale {
namespace {

bool IsCompareChar(char c) {
    return c == '<' || c == '>' || c == '=' || c == '!';
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Sign {
    const char* text;
    Compare compare;
};
constexpr Sign Signs[] = {{"=", Compare::Equal},        {"<>", Compare::NotEqual},
                          {"<", Compare::Less},         {">", Compare::Greater},
                          {"<=", Compare::LessOrEqual}, {">=", Compare::GreaterOrEqual}};

} // namespace

std::vector<std::string> ConditionWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inSign = false;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            flush();
            continue;
        }
        if (!word.empty() && IsCompareChar(c) != inSign) flush();
        inSign = IsCompareChar(c);
        word += c;
    }
    flush();
    return words;
}

Condition ParseCondition(const std::vector<std::string>& words, const std::string& bitForm,
                         const std::string& registerForm) {
    if (words.empty())
        throw TorvaleError("a condition needs a device, such as 'Y0 on' or 'D5 > 100'");
    std::string why;
    const auto signal = ParseSignal(words[0], why);
    if (!signal) throw TorvaleError(why);
    Condition condition;
    condition.signal = *signal;
    for (const auto& word : words)
        condition.text += (condition.text.empty() ? "" : " ") + word;
    if (!IsRegisterSignal(*signal)) {
        const std::string state = words.size() == 2 ? Lower(words[1]) : "";
        if (state != "on" && state != "off") {
            if (words.size() == 2)
                throw TorvaleError("expected on or off, not " + Quoted(words[1]));
            throw TorvaleError("write it as '" + bitForm + "'");
        }
        condition.value = state == "on" ? 1 : 0;
        return condition;
    }
    const Sign* sign = nullptr;
    if (words.size() == 3)
        for (const auto& candidate : Signs)
            if (words[1] == candidate.text) sign = &candidate;
    if (!sign) throw TorvaleError("write it as '" + registerForm + "'");
    condition.compare = sign->compare;
    const std::string& text = words[2];
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < -32768 || value > 65535)
        throw TorvaleError(Quoted(text) + " is no 16-bit value");
    condition.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return condition;
}

bool Holds(const Condition& condition, std::int32_t value) {
    switch (condition.compare) {
    case Compare::Equal:
        return value == condition.value;
    case Compare::NotEqual:
        return value != condition.value;
    case Compare::Less:
        return value < condition.value;
    case Compare::Greater:
        return value > condition.value;
    case Compare::LessOrEqual:
        return value <= condition.value;
    case Compare::GreaterOrEqual:
        return value >= condition.value;
    }
    return false;
}

bool Holds(const Condition& condition, const ScanEngine& engine) {
    return Holds(condition, SignalValue(engine, condition.signal));
}

std::string ValueText(int signal, std::int32_t value) {
    if (IsRegisterSignal(signal)) return std::to_string(value);
    return value ? "on" : "off";
}

std::string ExpectedText(const Condition& condition) {
    if (condition.compare == Compare::Equal) return ValueText(condition.signal, condition.value);
    for (const auto& sign : Signs)
        if (sign.compare == condition.compare)
            return std::string(sign.text) + " " + std::to_string(condition.value);
    return "";
}

std::int64_t ParseDuration(const std::string& text) {
    const std::string t = Lower(text);
    std::int64_t unit = 0;
    std::string number;
    if (t.size() > 2 && t.ends_with("ms")) {
        unit = 1;
        number = t.substr(0, t.size() - 2);
    } else if (t.size() > 1 && t.ends_with('s')) {
        unit = 1000;
        number = t.substr(0, t.size() - 1);
    } else {
        return -1;
    }
    // Whole milliseconds, or seconds with up to three decimals.
    const auto dot = number.find('.');
    std::string whole = number.substr(0, dot), fraction;
    if (dot != std::string::npos) {
        fraction = number.substr(dot + 1);
        if (unit != 1000 || fraction.empty() || fraction.size() > 3) return -1;
        fraction.resize(3, '0');
    }
    auto digits = [](const std::string& s, std::int64_t& value) {
        if (s.empty() || s.size() > 10) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = std::stoll(s);
        return true;
    };
    std::int64_t wholeValue = 0, fractionValue = 0;
    if (!digits(whole, wholeValue) || (!fraction.empty() && !digits(fraction, fractionValue)))
        return -1;
    const std::int64_t ms = wholeValue * unit + fractionValue;
    return ms > 1'000'000'000 ? -1 : ms;
}

} // namespace torvale
