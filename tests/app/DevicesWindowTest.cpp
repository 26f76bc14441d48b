// The Devices window: the cross-reference of the ladder shown, its findings, a double click that
// moves the cursor, and a list that follows every change.
#include "LadderText.h"

#include "app/DevicesModel.h"
#include "app/DevicesWindow.h"
#include "io/FileIO.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

using namespace torvale;

namespace {

class DevicesWindowTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ReplaceRows(
            state().LadderRows, state().editor,
            test::Ladder({"X0 !M1 . . . . . . . . . (Y0)", "X1 . . . . . . . . . . (Y0)",
                          "X2 . . . . . . . . . . (T0,K10)", "X3 . . . . . . . . . . (T0,K20)"}));
        mainWindow->Action("Devices1")->trigger();
        window = mainWindow->Devices();
        ASSERT_TRUE(window && window->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Each table row as the CLI's line would name it: device, row, column, role.
    std::vector<std::string> Shown() const {
        std::vector<std::string> lines;
        const DevicesModel* model = window->Model();
        for (int r = 0; r < model->rowCount(); ++r) {
            std::string line;
            for (int c = 0; c < DevicesModel::CommentColumn; ++c)
                line += model->index(r, c).data().toString().toStdString() + ' ';
            line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    DevicesWindow* window = nullptr;
};

} // namespace

TEST_F(DevicesWindowTest, ShowsTheCrossReferenceWithItsFindings) {
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"X0 0 0 contact", "X1 1 0 contact", "X2 2 0 contact",
                                        "X3 3 0 contact", "Y0 0 11 coil", "Y0 1 11 coil",
                                        "M1 0 1 contact", "T0 2 11 coil K10", "T0 3 11 coil K20"}));
    const DevicesModel* model = window->Model();
    EXPECT_EQ(model->CheckText(0), "");
    EXPECT_EQ(model->CheckText(4), "coil in 2 places");
    EXPECT_EQ(model->CheckText(6), "never written");
    EXPECT_EQ(model->CheckText(7), "coil in 2 places, presets K10 K20");
    QListWidget* findings = window->Findings();
    ASSERT_EQ(findings->count(), 4);
    EXPECT_EQ(findings->item(0)->text().toStdString(),
              "Y0: driven by OUT in 2 places (row,column: 0,11 1,11)");
    EXPECT_EQ(findings->item(1)->text().toStdString(), "M1: read but never written");
    EXPECT_EQ(findings->item(3)->text().toStdString(), "T0: given different presets (K10 K20)");
}

TEST_F(DevicesWindowTest, ADoubleClickMovesTheCursorIntoSight) {
    // A long ladder, the last place far below the window's view.
    std::vector<std::string> text(400, ". . . . . . . . . . . .");
    text.back() = "X9 . . . . . . . . . . (Y9)";
    ReplaceRows(state().LadderRows, state().editor, test::Ladder(text));
    window->Refresh();
    QTableView* table = window->Table();
    const QModelIndex coil = window->Model()->index(1, DevicesModel::RoleColumn);
    table->scrollTo(coil);
    // The press picks the row; the double-click event follows it.
    const QPoint at = table->visualRect(coil).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, table->viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(table->viewport(), &dbl);
    EXPECT_EQ(state().editor.CursorRow, 399);
    EXPECT_EQ(state().editor.CursorCol, 11);
    const QScrollBar* bar = Main<QScrollArea>("ScrollBox1")->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);

    // A finding goes to its device's first place.
    ReplaceRows(state().LadderRows, state().editor, test::Ladder({"M5 . . . . . . . . . . (Y0)"}));
    window->Refresh();
    QListWidget* findings = window->Findings();
    ASSERT_EQ(findings->count(), 1);
    emit findings->itemDoubleClicked(findings->item(0));
    EXPECT_EQ(state().editor.CursorRow, 0);
    EXPECT_EQ(state().editor.CursorCol, 0);
}

TEST_F(DevicesWindowTest, FollowsEditsUndoOpenAndNew) {
    auto waitForList = [&](int rows) {
        return QTest::qWaitFor([&] { return window->Model()->rowCount() == rows; }, 2000);
    };
    ClickCell(5, 0);
    state().editor.PendingKind = KindContactNO;
    entryWindow->ShowEntry();
    Entry<QLineEdit>("Edit1")->setText("X7");
    entryWindow->Place();
    EXPECT_TRUE(waitForList(10));
    mainWindow->Undo();
    EXPECT_TRUE(waitForList(9));
    mainWindow->Redo();
    EXPECT_TRUE(waitForList(10));

    WriteProgramFile(Path("one.tvl.txt"), test::Ladder({"X0 . . . . . . . . . . (Y0)"}));
    prompts.saveChoices = {SaveChoice::Discard};
    mainWindow->LoadProgramFile(Path("one.tvl.txt"));
    EXPECT_TRUE(waitForList(2));
    mainWindow->NewProgram();
    EXPECT_TRUE(waitForList(0));

    // Hidden, it follows when shown again.
    window->hide();
    mainWindow->LoadProgramFile(Path("one.tvl.txt"));
    mainWindow->ShowDevices();
    EXPECT_EQ(window->Model()->rowCount(), 2);
}
