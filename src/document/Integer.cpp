// Integer conversion of the system's decimal texts, with the platform's rules and error text.
#include "document/Integer.h"

#include "document/Error.h"
#include "document/MessageText.h"

#include <cstdint>
#include <string>

namespace torvale {

std::optional<int> TryStrToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    int base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' &&
               (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    if (pos == text.size()) return std::nullopt;

    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int>(value);
}

int StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text)) return *value;
    throw TorvaleError(Quoted(text) + " is not a valid integer value");
}

int OptionNumber(std::string_view option, std::string_view text, int least, int most) {
    const std::optional<int> value = TryStrToInt(text);
    if (!value) throw TorvaleError(std::string(option) + ": " + Quoted(text) + " is not a number");
    if (*value < least || *value > most)
        throw TorvaleError(std::string(option) + " takes " + std::to_string(least) + " to " +
                           std::to_string(most) + ", not " + std::string(text));
    return *value;
}

} // namespace torvale
