// The File menu's recent program files: most recent first, each once, the last eight.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace torvale {

inline constexpr std::size_t RecentFileLimit = 8;

// The list with the name at its head, taken out where it was before, and the
// oldest gone past the limit.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& name);

// The list without the name (a file that is no longer there).
std::vector<std::string> WithoutRecentFile(std::vector<std::string> files, const std::string& name);

} // namespace torvale
