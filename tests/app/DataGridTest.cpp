#include "app/MainWindow.h"
#include "app/Settings.h"
#include "io/FileIO.h"

#include "FakePrompts.h"
#include "TempFolder.h"
#include "WindowControls.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class DataGridTest : public ::testing::Test {
  protected:
    void SetUp() override { mainWindow = std::make_unique<MainWindow>(prompts, settings); }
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

    test::TempFolder temp;
    Settings settings{QString::fromStdString(temp.Path("torvale.ini"))};
    FakePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

TEST_F(DataGridTest, TypedValuesSaveAndOpenAgain) {
    Save("start.txt");
    EXPECT_EQ(fs::file_size(Path("start.txt")), 328u);

    Grid()->item(0, 0)->setText("12");
    Grid()->item(3, 15)->setText("FFFF");
    Save("typed.txt");
    Grid()->item(0, 0)->setText("99");
    Grid()->item(3, 15)->setText("0");
    Open("typed.txt");
    EXPECT_EQ(Grid()->item(0, 0)->text(), "12");
    EXPECT_EQ(Grid()->item(3, 15)->text(), "FFFF");
    EXPECT_EQ(mainWindow->State().dataGrid.At(1, 1), "12");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DataGridTest, ExistingNameIsNeverOverwritten) {
    std::ofstream(Path("old.txt")) << "keep";
    Save("old.txt");
    EXPECT_EQ(Text("old.txt"), "keep");
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: File not save"}));
}

// A pipe or a link to nothing is no existing file to the question, but never replaced either.
TEST_F(DataGridTest, APipeOrALinkToNothingIsRefusedWithItsReason) {
    ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    fs::create_symlink(Path("nothing.txt"), Path("dangling.txt"));
    for (const char* name : {"pipe.txt", "dangling.txt"}) {
        prompts.shown.clear();
        const auto before = fs::symlink_status(Path(name)).type();
        Save(name);
        ASSERT_EQ(prompts.shown.size(), 1u) << name;
        EXPECT_EQ(prompts.shown[0].rfind("Error: cannot write '" + Path(name) + "': is a", 0), 0u)
            << prompts.shown[0];
        EXPECT_EQ(fs::symlink_status(Path(name)).type(), before) << name;
    }
    EXPECT_FALSE(fs::exists(Path("nothing.txt")));
}

TEST_F(DataGridTest, UnsavableCellStopsTheSaveAndIsNamed) {
    Grid()->item(1, 2)->setText("1 2");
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
    EXPECT_EQ(Grid()->item(0, 0)->text(), "1");
    EXPECT_EQ(Grid()->item(0, 2)->text(), "");
    EXPECT_EQ(Grid()->item(1, 0)->text(), "3");
    EXPECT_EQ(Grid()->item(1, 1)->text(), "0000");
    EXPECT_EQ(Grid()->verticalHeaderItem(1)->text(), "D010");
}

// On a first start the grid shows its heading and every row; a column is
// 38 pixels, or what its heading needs.
TEST_F(DataGridTest, GridSitsUnderTheLadderWithEveryRow) {
    mainWindow->show();
    QApplication::processEvents();
    const int frame = 2 * Grid()->frameWidth();
    const int bar =
        Grid()->horizontalScrollBar()->isVisible() ? Grid()->horizontalScrollBar()->height() : 0;
    EXPECT_EQ(Grid()->height(), 16 + 4 * 16 + frame + bar);
    EXPECT_EQ(Grid()->verticalHeader()->width(), 40);
    EXPECT_EQ(Grid()->horizontalHeader()->height(), 16);
    EXPECT_EQ(Grid()->columnWidth(0), 38);
    EXPECT_GT(Grid()->columnWidth(15), 38);
    EXPECT_EQ(Grid()->rowHeight(3), 16);
    EXPECT_EQ(Grid()->item(0, 0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(Grid()->horizontalHeaderItem(0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_TRUE(Grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(DataGridTest, HeadingsStayInPlaceWhileTheValuesScroll) {
    mainWindow->show();
    QApplication::processEvents();
    // Dragged low enough that the rows scroll.
    test::FindControl<QSplitter>(*mainWindow, "Splitter4")->setSizes({300, 54});
    QApplication::processEvents();
    Grid()->scrollToItem(Grid()->item(3, 15));
    QApplication::processEvents();
    ASSERT_GT(Grid()->verticalScrollBar()->value(), 0); // the values did scroll
    ASSERT_TRUE(Grid()->horizontalHeader()->isVisible());
    ASSERT_TRUE(Grid()->verticalHeader()->isVisible());
    EXPECT_LT(Grid()->horizontalHeader()->geometry().bottom(),
              Grid()->viewport()->geometry().top());
    EXPECT_LT(Grid()->verticalHeader()->geometry().right(), Grid()->viewport()->geometry().left());
    EXPECT_EQ(Grid()->horizontalHeaderItem(15)->text(), "+15(F)");
    EXPECT_EQ(Grid()->verticalHeaderItem(3)->text(), "D030");
    // The heading over the last column is the one shown above it.
    const int x = Grid()->columnViewportPosition(15) + 5;
    EXPECT_EQ(Grid()->horizontalHeader()->logicalIndexAt(x), 15);
}
