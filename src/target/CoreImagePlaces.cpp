// Where the Program command looks for the runtime core image.
#include "target/CoreImagePlaces.h"

#include "InstallLayout.h"
#include "target/RuntimeCore.h"

#include <filesystem>

namespace torvale {

namespace fs = std::filesystem;

std::vector<std::string> CoreImageFolders(const std::string& executableFolder) {
    const fs::path beside(executableFolder);
    const fs::path installed = (beside / DataFolderFromExecutables).lexically_normal();
    if (installed == beside.lexically_normal()) return {executableFolder};
    return {executableFolder, installed.string()};
}

std::string FindCoreImage(const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        const fs::path path = fs::path(folder) / CoreImageName;
        std::error_code ignored;
        if (fs::is_regular_file(path, ignored)) return path.string();
    }
    return {};
}

} // namespace torvale
