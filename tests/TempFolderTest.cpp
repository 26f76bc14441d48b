// The test folder of a parameterised test (its names hold '/') lies directly
// in the temporary folder, so removing it leaves nothing behind.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class TempFolderOfParameterisedTest : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderOfParameterisedTest, LiesDirectlyInTheTemporaryFolder) {
    std::filesystem::path folder;
    {
        const torvale::test::TempFolder temp;
        folder = temp.Folder();
        EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(Named, TempFolderOfParameterisedTest, ::testing::Values(1));

} // namespace
