// Splitting a text file's content into lines the way the program and data files read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// A line ends at CR LF, a lone CR or a lone LF; a break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The lines SplitLines gives, in order, handed to onLine(line) as views into
// the text; onLine returns false to stop there.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine&& onLine) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (!onLine(text.substr(start, i - start))) return;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) onLine(text.substr(start));
}

// Each line followed by CR LF, the last one too.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

} // namespace torvale
