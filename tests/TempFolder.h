// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace torvale::test {

class TempFolder {
  public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            "torvale-" + std::string(test->test_suite_name()) + "-" + test->name() + "-XXXXXX";
        // Parameterised tests have '/' in their names; one folder, not a tree, is removed.
        std::replace(name.begin(), name.end(), '/', '.');
        // A name no other run can hold: test runs in other containers share the
        // temporary folder, and their process numbers repeat ours.
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Folder() const { return path_; }
    std::string Path(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace torvale::test
