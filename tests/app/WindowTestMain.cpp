// Window tests run in one QApplication on the offscreen platform, with a
// temporary folder of their own: what the windows leave there (the scratch
// file of a load) goes when the run ends.
#include "app/Application.h"

#include "RunFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace torvale::test {

const std::filesystem::path& RunFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torvale-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace torvale::test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const std::filesystem::path folder = torvale::test::RunFolder();
    ::setenv("TMPDIR", folder.c_str(), 1);
    // A window made with the user's settings would read and change them: here
    // they would go into the run's folder.
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        torvale::SetUpApplication(app);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}
