// The live data grid and the Watch window against the soft controller of Simulate and one
// on a serial line, both of which identify themselves as ours, and a foreign one.
#include "LadderText.h"

#include "app/InputsWindow.h"
#include "app/Simulation.h"
#include "app/WatchWindow.h"
#include "io/FileIO.h"
#include "link/ThreadedController.h"
#include "link/WatchList.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

using namespace torvale;

namespace {

class WatchCommandsTest : public test::MainWindowFixture {
  protected:
    void SimulateLadder(const std::vector<std::string>& ladder) {
        state().LadderRows = test::Ladder(ladder);
        state().editor.EndLine = static_cast<int>(state().LadderRows.size());
        mainWindow->Action("ToolButton18")->trigger();
        mainWindow->Action("Simulate1")->trigger();
        ASSERT_TRUE(WaitFor([&] { return mainWindow->OurController() != nullptr; }));
    }
    void ConnectTo(const test::ThreadedController& controller) {
        Main<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(controller.Path()));
        mainWindow->Action("ToolButton30")->trigger();
    }
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 5000);
    }
    QTableWidget* Grid() const { return Main<QTableWidget>("StringGrid1"); }
    QString GridText(int row, int column) const { return Grid()->item(row, column)->text(); }
    // The first press picks the cell; the double-click event follows it, as a desktop sends them.
    void DoubleClick(QTableWidget* table, int row, int column) {
        table->scrollToItem(table->item(row, column));
        const QPoint at = table->visualItemRect(table->item(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, table->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &dbl);
    }
    QString StatusText() { return Main<QLabel>("StatusPanel2")->text(); }

    WatchWindow* Watch() const { return mainWindow->Watch(); }
    template <class Control> Control* InWatch(const char* name) const {
        return test::FindControl<Control>(*Watch(), name);
    }
    QString WatchText(int row, int column) const {
        return InWatch<QTableWidget>("WatchTable")->item(row, column)->text();
    }
    void Type(const char* entries) {
        InWatch<QLineEdit>("WatchEntry")->setText(entries);
        QTest::mouseClick(InWatch<QPushButton>("WatchAdd"), Qt::LeftButton);
    }
    void ChooseInRowMenu(int row, const char* action) {
        Watch()->OfferRowMenu(row, Watch()->mapToGlobal(QPoint(10, 10)));
        QMenu* menu = InWatch<QMenu>("WatchMenu");
        test::FindControl<QAction>(*menu, action)->trigger();
        menu->hide();
    }
};

} // namespace

TEST_F(WatchCommandsTest, OnTheLineTheGridShowsTheRegistersAndADoubleClickWritesOne) {
    test::ThreadedController controller;
    Grid()->item(0, 0)->setText("1234"); // the data file's value, typed before connecting
    ConnectTo(controller);
    ASSERT_TRUE(WaitFor([&] { return GridText(0, 0) == "0"; }));
    EXPECT_EQ(Grid()->verticalHeaderItem(1)->text(), "D016");
    EXPECT_EQ(Grid()->item(1, 5)->toolTip(), "D21: double click to write");

    // Checked: a value no register holds is named and nothing is written.
    prompts.texts = {"70000", " -123 "};
    DoubleClick(Grid(), 1, 5);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back(), "Write D21: '70000' is no value for D21: a register holds a "
                                    "whole number from -32768 to 32767");
    prompts.answers = {true};
    DoubleClick(Grid(), 1, 5);
    EXPECT_EQ(prompts.shown.back(), "Write D21: Write -123 to D21 on the running controller?");
    ASSERT_TRUE(WaitFor([&] { return GridText(1, 5) == "-123"; }));
    EXPECT_EQ(controller.Register(21), -123);
    EXPECT_EQ(StatusText(), "wrote -123 to D21");
    // Declined: nothing goes.
    prompts.texts = {"5"};
    prompts.answers = {false};
    DoubleClick(Grid(), 0, 3);
    QTest::qWait(300);
    EXPECT_EQ(controller.Register(3), 0);

    // The data file's texts were never touched, and come back with the disconnect.
    EXPECT_EQ(state().dataGrid.At(1, 1), "1234");
    mainWindow->Action("ToolButton31")->trigger();
    EXPECT_EQ(GridText(0, 0), "1234");
    EXPECT_EQ(GridText(1, 5), "0000");
    EXPECT_EQ(Grid()->verticalHeaderItem(1)->text(), "D010");
    EXPECT_TRUE(Grid()->item(1, 5)->flags() & Qt::ItemIsEditable);
}

TEST_F(WatchCommandsTest, AForeignControllerLeavesTheGridTheDataFiles) {
    test::ThreadedController controller(true);
    ConnectTo(controller);
    ASSERT_TRUE(WaitFor([&] { return state().debug.core == CoreKind::Foreign; }));
    EXPECT_EQ(GridText(0, 0), "0000");
    EXPECT_EQ(Grid()->verticalHeaderItem(1)->text(), "D010");
    EXPECT_TRUE(Grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
    mainWindow->ShowWatch();
    EXPECT_EQ(InWatch<QLabel>("WatchStatus")->text(),
              "Values show while connected to a Torvale controller or simulating.");
}

TEST_F(WatchCommandsTest, SimulatedTheWatchShowsValuesForcesAndWritesBeyondTheReply) {
    SimulateLadder({"X0 - - - - - - - - - - (Y0)", "Y0 - - - - - - - - - - (T0,K30)",
                    "X1 - - - - - - - - - - {MOV,D100,D101}"});
    mainWindow->Action("Watch1")->trigger();
    ASSERT_TRUE(Watch()->isVisible());
    Type("x0 Y0 T0 D100-D101");
    ASSERT_EQ(Watch()->Entries().size(), 5u);
    EXPECT_TRUE(InWatch<QLineEdit>("WatchEntry")->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return WatchText(4, WatchWindow::ValueColumn) == "0"; }));
    EXPECT_EQ(WatchText(1, WatchWindow::StateColumn), "off");

    // Force On from the row's menu goes through the ladder's own force command.
    ChooseInRowMenu(0, "WatchForceOn");
    ASSERT_TRUE(WaitFor([&] { return WatchText(1, WatchWindow::StateColumn) == "on"; }));
    ASSERT_TRUE(WaitFor([&] { return WatchText(0, WatchWindow::ForceColumn) == "F on"; }));
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_EQ(StatusText(), "1 force held");

    // A double click on a register writes it; the program copies D100 to D101 under X1.
    prompts.texts = {"42"};
    DoubleClick(InWatch<QTableWidget>("WatchTable"), 3, WatchWindow::ValueColumn);
    mainWindow->findChild<InputsWindow*>("InputsWindow")->Button(1)->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return WatchText(4, WatchWindow::ValueColumn) == "42"; }));
    EXPECT_EQ(WatchText(3, WatchWindow::ValueColumn), "42");
    // The reads of the cycles since leave the write's outcome in sight.
    EXPECT_EQ(StatusText(), "wrote 42 to D100, 1 force held");
    EXPECT_NE(WatchText(2, WatchWindow::ValueColumn), "0 ms"); // T0 times since Y0 came on

    ChooseInRowMenu(0, "WatchRelease");
    ASSERT_TRUE(WaitFor([&] { return WatchText(0, WatchWindow::ForceColumn).isEmpty(); }));
    ChooseInRowMenu(2, "WatchRemoveRow");
    EXPECT_EQ(WatchEntriesText(state().watchEntries), "X0 Y0 D100 D101");
}

TEST_F(WatchCommandsTest, ABreakpointShowsTheWatchWithThatScansValues) {
    SimulateLadder({"X0 - - - - - - - - - - (T0,K3)", "T0 - - - - - - - - - - {MOV,#9,D90}"});
    mainWindow->ShowWatch();
    Type("T0 D90");
    Watch()->hide();
    auto* inputs = mainWindow->findChild<InputsWindow*>("InputsWindow");
    test::FindControl<QLineEdit>(*inputs, "BreakpointText")->setText("T0 on");
    QTest::mouseClick(test::FindControl<QPushButton>(*inputs, "AddBreakpoint"), Qt::LeftButton);
    inputs->Button(0)->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return Watch()->isVisible(); }));
    const Simulation& simulation = *mainWindow->RunningSimulation();
    EXPECT_EQ(simulation.Driver().State(), RunState::AtBreakpoint);
    // At once: the stopped scan, not the last reply before it.
    EXPECT_EQ(WatchText(0, WatchWindow::StateColumn), "on");
    EXPECT_EQ(WatchText(0, WatchWindow::ValueColumn),
              QString("%1 ms").arg(simulation.Engine().Memory().elapsedMs[0]));
    EXPECT_EQ(WatchText(1, WatchWindow::ValueColumn), "9"); // the scan T0 closed moved it
    EXPECT_EQ(GridText(0, 0), "0");
}

TEST_F(WatchCommandsTest, EachProgramKeepsItsListAndADropAddsTheDevices) {
    const std::string first = Path("first.tvl.txt"), second = Path("second.tvl.txt");
    WriteProgramFile(first, StartRows());
    WriteProgramFile(second, StartRows());
    mainWindow->LoadProgramFile(first);
    mainWindow->ShowWatch();
    QMimeData dropped;
    dropped.setText("X0-X2");
    QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(Watch(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 60), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(Watch(), &drop);
    EXPECT_EQ(WatchEntriesText(state().watchEntries), "X0 X1 X2");

    mainWindow->LoadProgramFile(second);
    EXPECT_TRUE(Watch()->Entries().empty());
    Type("D5");
    prompts.fileNames = {Path("third.tvl.txt")};
    mainWindow->Action("SaveAs1")->trigger(); // the list goes with the program's new file
    mainWindow->LoadProgramFile(first);
    EXPECT_EQ(WatchEntriesText(Watch()->Entries()), "X0 X1 X2");
    mainWindow->LoadProgramFile(Path("third.tvl.txt"));
    EXPECT_EQ(WatchEntriesText(state().watchEntries), "D5");
    mainWindow->Action("NewFile1")->trigger();
    EXPECT_TRUE(state().watchEntries.empty());

    // Kept in the settings file for the next start.
    settings.Sync();
    Settings again(QString::fromStdString(Path("torvale.ini")));
    EXPECT_EQ(again.Value(setting::WatchLists).size(), 6);

    Type("Q7");
    EXPECT_EQ(prompts.shown.back(), "Watch: 'Q7' is no device X, Y, M, S, T, C or register D");
    EXPECT_EQ(InWatch<QLineEdit>("WatchEntry")->text(), "Q7"); // to mend, not to type again
}
