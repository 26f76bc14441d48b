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

} // namespace torvale
