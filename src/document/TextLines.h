// Splitting a text file's content into lines the way the program and data files read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// A line ends at CR LF, a lone CR or a lone LF; a break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Each line followed by CR LF, the last one too.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

} // namespace torvale
