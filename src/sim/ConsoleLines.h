// The soft controller's console input cut into command lines, a line too long to be a
// command refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale::sim {

inline constexpr std::size_t LongestConsoleLine = 4096;
inline constexpr const char* LongConsoleLineText =
    "a console line longer than 4096 bytes is refused";

class ConsoleLines {
  public:
    // The lines these bytes complete, in order, without their newline. A line that
    // grows past LongestConsoleLine comes as one nullopt the moment it does; the rest
    // of it, up to its newline, is dropped. Each byte is looked at once.
    std::vector<std::optional<std::string>> Take(std::string_view bytes);

  private:
    std::string pending_;
    bool refusing_ = false;
};

} // namespace torvale::sim
