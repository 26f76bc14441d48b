// The instruction list window's grid.
#include "MainWindowFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

using namespace torvale;

namespace {

class InstructionListWindowTest : public test::MainWindowFixture {};

} // namespace

TEST_F(InstructionListWindowTest, ShorterListLeavesNoStaleRows) {
    listWindow->ShowInstructionList({{"LD", "X0"}, {"ADD", "D0", "D1", "D2"}, {"END"}});
    ASSERT_EQ(List<QTableWidget>("StringGrid2")->rowCount(), 3);
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(1, 4)->text(), "D2");
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(1, 5)->text(), "");
    listWindow->ShowInstructionList({{"END"}});
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->rowCount(), 1);
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(0, 1)->text(), "END");
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(0, 2)->text(), "");
    EXPECT_FALSE(List<QTableWidget>("StringGrid2")->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(listWindow->size(), QSize(458, 283));
}

TEST_F(InstructionListWindowTest, TheHeadingRowStaysWhileTheStepsScroll) {
    std::vector<Instruction> list(200, Instruction{"LD", "X0"});
    list.push_back({"END"});
    listWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(listWindow.get()));
    listWindow->ShowInstructionList(list);
    QApplication::processEvents();
    auto* grid = List<QTableWidget>("StringGrid2");
    grid->scrollToBottom();
    QApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_LT(grid->horizontalHeader()->geometry().bottom(), grid->viewport()->geometry().top());
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"No.", "Cmd", "Data...", "...", "...", "..."}));
    EXPECT_EQ(grid->item(200, 0)->text(), "200");
    EXPECT_EQ(grid->item(200, 1)->text(), "END");
}

// Closed by its title bar, the window is shown again by the next "Program" press.
TEST_F(InstructionListWindowTest, TheProgramButtonFollowsAWindowClosedByItsTitleBar) {
    QAction* program = mainWindow->Action("ToolButton24");
    program->trigger();
    ASSERT_TRUE(listWindow->isVisible());
    ASSERT_TRUE(program->isChecked());
    listWindow->close();
    EXPECT_FALSE(program->isChecked());
    program->trigger();
    EXPECT_TRUE(listWindow->isVisible());
    EXPECT_TRUE(program->isChecked());
}

// Kept above every window, the list would cover the main window's file dialogs.
TEST_F(InstructionListWindowTest, StaysAboveItsOwnerOnly) {
    EXPECT_FALSE(listWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(listWindow->parentWidget(), mainWindow.get());
    EXPECT_TRUE(listWindow->windowFlags() & Qt::Tool);
}
