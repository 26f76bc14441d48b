// Where the Program command looks for the runtime core image.
#pragma once

#include <string>
#include <vector>

namespace torvale {

// The folders to look in, in order: the executable's own folder (a build tree,
// or a copy the user put there), then the data folder of an installed Torvale,
// reached from the executable's folder, so an installed tree can move as a whole.
std::vector<std::string> CoreImageFolders(const std::string& executableFolder);

// The first of the folders that holds the core image file, as its path; the empty
// text when none does.
std::string FindCoreImage(const std::vector<std::string>& folders);

} // namespace torvale
