#include "target/CoreImagePlaces.h"
#include "target/RuntimeCore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

TEST(CoreImagePlaces, BesideTheExecutableThenTheInstalledDataFolder) {
    EXPECT_EQ(CoreImageFolders("/opt/torvale/bin"),
              (std::vector<std::string>{"/opt/torvale/bin", "/opt/torvale/share/torvale"}));
    EXPECT_EQ(CoreImageFolders("/usr/bin"),
              (std::vector<std::string>{"/usr/bin", "/usr/share/torvale"}));
}

TEST(CoreImagePlaces, TheFirstFolderHoldingTheImageWins) {
    test::TempFolder temp;
    const fs::path beside = temp.Folder() / "bin", installed = temp.Folder() / "share";
    fs::create_directories(beside);
    fs::create_directories(installed);
    const std::vector<std::string> folders = {beside.string(), installed.string()};
    EXPECT_EQ(FindCoreImage(folders), "");

    // A folder of the core's name is no image.
    fs::create_directory(beside / CoreImageName);
    std::ofstream(installed / CoreImageName) << "core";
    EXPECT_EQ(FindCoreImage(folders), (installed / CoreImageName).string());

    fs::remove(beside / CoreImageName);
    std::ofstream(beside / CoreImageName) << "core";
    EXPECT_EQ(FindCoreImage(folders), (beside / CoreImageName).string());
}
