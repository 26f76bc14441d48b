// The File menu's recent program files: most recent first, each once, the last eight.
#include "files/RecentFiles.h"

#include <algorithm>

namespace torvale {

std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& name) {
    files = WithoutRecentFile(std::move(files), name);
    files.insert(files.begin(), name);
    if (files.size() > RecentFileLimit) files.resize(RecentFileLimit);
    return files;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> files,
                                           const std::string& name) {
    files.erase(std::remove(files.begin(), files.end(), name), files.end());
    return files;
}

} // namespace torvale
