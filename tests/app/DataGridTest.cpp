#include "app/MainWindow.h"
#include "io/FileIO.h"

#include "FakePrompts.h"
#include "TempFolder.h"
#include "WindowControls.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override { mainWindow = std::make_unique<MainWindow>(prompts); }
    void TearDown() override { mainWindow.reset(); }
    std::string Path(const char* name) const { return temp.Path(name); }
    QTableWidget* Grid() const {
        return test::FindControl<QTableWidget>(*mainWindow, "StringGrid1");
    }
    std::string Text(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Save(const char* name) {
        prompts.fileNames = {Path(name)};
        mainWindow->Action("SaveDataFile1")->trigger();
    }
    void Open(const char* name) {
        prompts.fileNames = {Path(name)};
        mainWindow->Action("BeginDebug1")->trigger();
    }

    FakePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    test::TempFolder temp;
};

} // namespace

TEST_F(DataGridTest, TypedValuesSaveAndOpenAgain) {
    Save("start.txt");
    EXPECT_EQ(fs::file_size(Path("start.txt")), 328u);

    Grid()->item(1, 1)->setText("12");
    Grid()->item(4, 16)->setText("FFFF");
    Save("typed.txt");
    Grid()->item(1, 1)->setText("99");
    Grid()->item(4, 16)->setText("0");
    Open("typed.txt");
    EXPECT_EQ(Grid()->item(1, 1)->text(), "12");
    EXPECT_EQ(Grid()->item(4, 16)->text(), "FFFF");
    EXPECT_EQ(mainWindow->State().dataGrid.At(1, 1), "12");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DataGridTest, ExistingNameIsNeverOverwritten) {
    std::ofstream(Path("old.txt")) << "keep";
    Save("old.txt");
    EXPECT_EQ(Text("old.txt"), "keep");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: File not save"}));
}

TEST_F(DataGridTest, UnsavableCellStopsTheSaveAndIsNamed) {
    Grid()->item(2, 3)->setText("1 2");
    Save("new.txt");
    EXPECT_FALSE(fs::exists(Path("new.txt")));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("D010 +2"), std::string::npos) << prompts.shown[0];
}

TEST_F(DataGridTest, OpeningNothingOrAShortFileKeepsTheRest) {
    Open("missing.txt");
    EXPECT_TRUE(prompts.shown.empty());
    prompts.fileNames = {std::nullopt};
    mainWindow->Action("BeginDebug1")->trigger();

    std::ofstream(Path("short.txt"), std::ios::binary) << "1?2?\r\n3";
    Open("short.txt");
    EXPECT_EQ(Grid()->item(1, 1)->text(), "1");
    EXPECT_EQ(Grid()->item(1, 3)->text(), "");
    EXPECT_EQ(Grid()->item(2, 1)->text(), "3");
    EXPECT_EQ(Grid()->item(2, 2)->text(), "0000");
    EXPECT_EQ(Grid()->item(2, 0)->text(), "D010");
}

TEST_F(DataGridTest, GridSitsUnderTheLadderAt54Pixels) {
    mainWindow->show();
    QApplication::processEvents();
    EXPECT_EQ(Grid()->height(), 54);
    EXPECT_EQ(Grid()->columnWidth(0), 40);
    EXPECT_EQ(Grid()->columnWidth(16), 38);
    EXPECT_EQ(Grid()->rowHeight(4), 16);
    EXPECT_EQ(Grid()->item(1, 1)->foreground().color(), QColor(0, 128, 0));
    EXPECT_FALSE(Grid()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Grid()->item(1, 1)->flags() & Qt::ItemIsEditable);
}
