// The signals a controller's history holds: every bit device and every register, by one number.
#include "runtime/Signals.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "target/RuntimeCore.h"

#include <algorithm>

#include <cctype>
#include <charconv>

namespace torvale {
namespace {

struct Family {
    char letter;
    int base;
    int count;
};

constexpr Family Families[] = {{'X', BaseX, 16},
                               {'Y', BaseY, 16},
                               {'M', BaseM, 64},
                               {'S', BaseS, 64},
                               {'T', BaseT, 32},
                               {'C', BaseC, 32},
                               {'D', RegisterSignalBase, RegisterCount}};

} // namespace

std::string SignalName(int signal) {
    for (const auto& family : Families)
        if (signal >= family.base && signal < family.base + family.count)
            return family.letter + std::to_string(signal - family.base);
    return "";
}

std::optional<int> ParseSignal(const std::string& name, std::string& why) {
    const char letter =
        name.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    int number = -1;
    if (name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const char* end = name.data() + name.size();
        auto [ptr, ec] = std::from_chars(name.data() + 1, end, number);
        if (ec != std::errc() || ptr != end) number = -1;
    }
    for (const auto& family : Families)
        if (family.letter == letter && number >= 0) {
            if (number >= family.count) {
                why = name + " lies outside " + letter + "0 to " + letter +
                      std::to_string(family.count - 1);
                return std::nullopt;
            }
            return family.base + number;
        }
    why = Quoted(name) + " is no device X, Y, M, S, T, C or register D";
    return std::nullopt;
}

std::vector<int> ParseSignalList(const std::string& text) {
    std::vector<int> signals;
    std::string name;
    auto take = [&] {
        // Blanks around a name are allowed: "X0, Y0".
        const auto first = name.find_first_not_of(' ');
        const std::string trimmed =
            first == std::string::npos ? ""
                                       : name.substr(first, name.find_last_not_of(' ') - first + 1);
        std::string why;
        const auto signal = ParseSignal(trimmed, why);
        if (!signal || SignalName(*signal).empty()) throw TorvaleError(why);
        if (std::find(signals.begin(), signals.end(), *signal) == signals.end())
            signals.push_back(*signal);
        name.clear();
    };
    for (char c : text) {
        if (c == ',')
            take();
        else
            name += c;
    }
    take();
    return signals;
}

std::int32_t SignalValue(const ScanEngine& engine, int signal) {
    return IsRegisterSignal(signal) ? engine.Register(signal - RegisterSignalBase)
                                    : (engine.Bit(signal) ? 1 : 0);
}

} // namespace torvale
