// Integer conversion of the system's decimal texts, with the platform's rules and error text.
#pragma once

#include <optional>
#include <string_view>

namespace torvale {

// Leading blanks, an optional sign, then decimal digits or a hexadecimal
// number after '$' or "0x"; nothing may follow. The value must fit 32 bits.
std::optional<int> TryStrToInt(std::string_view text);

// As TryStrToInt, but throws TorvaleError "'TEXT' is not a valid integer value".
int StrToInt(std::string_view text);

// The number a command-line option gives, from least to most; the TorvaleError names
// the option: "--baud: 'abc' is not a number", "--cycles takes 1 to 1000, not 0".
int OptionNumber(std::string_view option, std::string_view text, int least, int most);

} // namespace torvale
