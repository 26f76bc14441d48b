// Building from the main window: the message panel, the instruction list, the step numbers.
#include "MainWindowFixture.h"

#include "editor/CellTools.h"

#include <QAction>
#include <QListWidget>
#include <QTableWidget>

using namespace torvale;

namespace {

class MainWindowBuildTest : public test::MainWindowFixture {};

} // namespace

TEST_F(MainWindowBuildTest, BuildShowsMessagesListAndStepNumbers) {
    InsertRow(state().LadderRows, state().editor);
    const char* const cells[][3] = {{"0", "0", "4@0&0@X0&0&0&0@0"},
                                    {"1", "0", "4@0&0@X1&0&0&0@0"},
                                    {"11", "0", "8@0&0@Y0&0&0&0@0"},
                                    {"0", "1", "4@3&0@X2&0&0&0@0"}};
    for (const auto& cell : cells)
        SetCell(state().LadderRows, std::stoi(cell[0]), std::stoi(cell[1]), cell[2]);
    state().editor.CursorRow = 1;
    AutoLine(state().LadderRows, state().editor, 0);
    mainWindow->Action("ToolButton18")->trigger();
    EXPECT_TRUE(Main<QWidget>("Panel3")->isVisible());
    QStringList lines;
    for (int i = 0; i < Main<QListWidget>("compilerList")->count(); ++i)
        lines << Main<QListWidget>("compilerList")->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"Build target PLC...", "Ladder count:2(s)", "cmd-list count:5(s)",
                                  "Translation to cmd-list successful..."}));
    QTableWidget* list = List<QTableWidget>("StringGrid2");
    ASSERT_EQ(list->rowCount(), 5);
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "Data...");
    EXPECT_EQ(list->item(1, 0)->text(), "1");
    EXPECT_EQ(list->item(1, 1)->text(), "OR");
    EXPECT_EQ(list->item(1, 2)->text(), "X2");
    EXPECT_EQ(list->item(4, 1)->text(), "END");
    EXPECT_EQ(state().build.RungSteps, (std::vector<int>{0}));

    // A structure error: one line after the headers, the list stays.
    SetCell(state().LadderRows, 5, 0, EmptyCell.data());
    mainWindow->Action("ToolButton18")->trigger();
    ASSERT_EQ(Main<QListWidget>("compilerList")->count(), 3);
    EXPECT_EQ(Main<QListWidget>("compilerList")->item(2)->text(), "Error:#6.4.(5-0)");
    EXPECT_EQ(list->rowCount(), 5);
    // Each line tells its meaning as its tool tip.
    EXPECT_TRUE(
        Main<QListWidget>("compilerList")
            ->item(2)
            ->toolTip()
            .contains(
                ">Column 5, row 0 (both counted from 0): the element right of this empty cell"));
    EXPECT_TRUE(
        Main<QListWidget>("compilerList")->item(1)->toolTip().contains("The ladder has 2 rows"));
    Main<QListWidget>("compilerList")->setCurrentRow(2);
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "Error:#6.4.(5-0)");
}

TEST_F(MainWindowBuildTest, MessageLineClickSetsTheCaption) {
    Main<QListWidget>("compilerList")->addItem("Error:#6.2.(5-3)");
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "TORVALE 0.11");
    Main<QListWidget>("compilerList")->setCurrentRow(0);
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "Error:#6.2.(5-3)");
}

TEST_F(MainWindowBuildTest, MessagePanelOpensAt87Pixels) {
    mainWindow->Action("ToolButton18")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Main<QWidget>("Panel3")->isVisible());
    EXPECT_EQ(Main<QWidget>("Panel3")->height(), 87);
}
