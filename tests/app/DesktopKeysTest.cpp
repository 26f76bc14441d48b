// The keys a desktop user tries first: New, Open, Save, Save As, Build and Exit.
#include "MainWindowFixture.h"

#include "editor/CellTools.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace torvale;

namespace {

class DesktopKeysTest : public test::MainWindowFixture {};

} // namespace

TEST_F(DesktopKeysTest, EachCommandHasItsKeyShownBesideIt) {
    const struct {
        const char* action;
        const char* key;
    } cases[] = {
        {"NewFile1", "Ctrl+N"},      {"OpenFile1", "Ctrl+O"}, {"SaveFile1", "Ctrl+S"},
        {"SaveAs1", "Ctrl+Shift+S"}, {"ToolButton18", "F9"},  {"Exit1", "Ctrl+Q"},
    };
    for (const auto& c : cases) {
        QAction* action = mainWindow->Action(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(action->shortcut(), QKeySequence(c.key)) << c.action;
        EXPECT_TRUE(action->isEnabled()) << c.action;
    }
    // Build has no menu item: its button's hint shows the key.
    EXPECT_EQ(mainWindow->Action("ToolButton18")->toolTip(), "Build (F9)");
}

TEST_F(DesktopKeysTest, KeysReachTheirCommandsAndTheLadderKeysStay) {
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    ClickCell(0, 0); // the grid keys act on the ladder

    InsertRow(state().LadderRows, state().editor);
    SetCell(state().LadderRows, 3, 1, "4@0&0@X0&0&0&0@0");
    state().editor.CursorCol = 3;
    state().editor.CursorRow = 1;
    QTest::keyClick(mainWindow.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(state().LadderRows, StartRows());
    EXPECT_EQ(state().editor.EndLine, 1);
    EXPECT_EQ(state().editor.CursorCol, 0);
    EXPECT_EQ(state().editor.CursorRow, 0);
    // The ladder's own keys still act after New.
    Key(Qt::Key_Right);
    EXPECT_EQ(state().editor.CursorCol, 1);

    // Open, Save and Save As each ask for a name; the dialogs are cancelled.
    prompts.fileNames = {std::nullopt, std::nullopt, std::nullopt};
    QTest::keyClick(mainWindow.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts.fileNames.empty());

    QTest::keyClick(mainWindow.get(), Qt::Key_F9);
    EXPECT_TRUE(Main<QWidget>("Panel3")->isVisible());
    EXPECT_TRUE(state().build.BuildReady);

    QTest::keyClick(mainWindow.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(DesktopKeysTest, NewButtonStartsTheStartDocument) {
    SetCell(state().LadderRows, 0, 0, "4@0&0@X0&0&0&0@0");
    SetCell(state().LadderRows, 11, 0, "8@0&0@Y0&0&0&0@0");
    for (int c = 1; c < 11; ++c)
        SetCell(state().LadderRows, c, 0, "1@0&0@0&0&0&0@0");
    mainWindow->Action("ToolButton18")->trigger();
    ASSERT_TRUE(state().build.BuildReady);
    InsertRow(state().LadderRows, state().editor);
    mainWindow->Action("ToolButton1")->trigger();
    EXPECT_EQ(state().LadderRows, StartRows());
    EXPECT_FALSE(state().build.BuildReady);
    EXPECT_EQ(state().editor.EndLine, 1);
    EXPECT_EQ(Surface()->height(), SurfaceHeight(state().editor));
}
