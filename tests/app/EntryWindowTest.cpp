// The entry window as the element buttons and the ladder open it.
#include "MainWindowFixture.h"

#include "editor/CellTools.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace torvale;

namespace {

class EntryWindowTest : public test::MainWindowFixture {};

} // namespace

TEST_F(EntryWindowTest, ElementButtonsSetTheKindAndShowTheEntryWindow) {
    mainWindow->Action("ToolButton9")->trigger();
    EXPECT_EQ(state().editor.PendingKind, KindOutCoil);
    EXPECT_TRUE(entryWindow->isVisible());
    QTest::keyClicks(Entry<QLineEdit>("Edit1"), "t000 k100");
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "T000 K100");
    EXPECT_EQ(Entry<QLabel>("Panel1")->text(), "Help:> T000-255  [SET.RST.PLS.PLF.MC.MCR]");
    // Another element button keeps the typed text and changes the kind.
    mainWindow->Action("ToolButton10")->trigger();
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "T000 K100");
    mainWindow->Action("ToolButton9")->trigger();
    QTest::keyClick(Entry<QLineEdit>("Edit1"), Qt::Key_Return);
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "");
    EXPECT_EQ(GetCell(state().LadderRows, 11, 0), "8@0&0@T000&K100&0&0@0");

    mainWindow->Action("ToolButton11")->trigger(); // INV, placed at once
    EXPECT_EQ(state().editor.PendingKind, KindInv);
    EXPECT_EQ(GetCell(state().LadderRows, 0, 0), "2@0&0@0&0&0&0@0");
    EXPECT_FALSE(entryWindow->isVisible());
}

TEST_F(EntryWindowTest, BadOperandKeepsTheEntryWindowOpenAndSaysWhy) {
    mainWindow->Action("ToolButton3")->trigger();
    QTest::keyClicks(Entry<QLineEdit>("Edit1"), "X0;1");
    Entry<QToolButton>("ToolButton2")->click();
    EXPECT_TRUE(entryWindow->isVisible());
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "X0;1");
    EXPECT_TRUE(Entry<QLabel>("Panel1")->text().contains("cannot hold"));
    EXPECT_EQ(state().LadderRows, StartRows());
    Entry<QToolButton>("ToolButton3")->click();
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "X0;1");
}

TEST_F(EntryWindowTest, DoubleClickReopensTheElementWithItsOperands) {
    SetCell(state().LadderRows, 2, 0, "9@0&0@SET&M010&0&0@0");
    DoubleClickCell(2, 0);
    EXPECT_EQ(state().editor.CursorCol, 2);
    EXPECT_EQ(state().editor.PendingKind, KindFuncCoil);
    EXPECT_TRUE(entryWindow->isVisible());
    EXPECT_EQ(Entry<QLineEdit>("Edit1")->text(), "SET M010 ");

    entryWindow->hide();
    DoubleClickCell(5, 0);
    EXPECT_EQ(state().editor.PendingKind, KindEmpty);
    EXPECT_FALSE(entryWindow->isVisible());
}
