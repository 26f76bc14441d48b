// The ladder's Force On, Force Off, Release and Release All against the soft controller
// of Simulate and one on a serial line, both of which identify themselves as ours.
#include "LadderText.h"

#include "app/Simulation.h"
#include "link/ThreadedController.h"
#include "target/RuntimeCore.h"
#include "view/Elements.h"
#include "view/ForceMarks.h"
#include "view/LivePower.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

using namespace torvale;

namespace {

class ForceCommandsTest : public test::MainWindowFixture {
  protected:
    void SimulateLadder(const std::vector<std::string>& ladder) {
        state().LadderRows = test::Ladder(ladder);
        state().editor.EndLine = static_cast<int>(state().LadderRows.size());
        mainWindow->Action("ToolButton18")->trigger();
        mainWindow->Action("Simulate1")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindow->OurController() != nullptr; }, 5000));
    }
    bool On(const char* device) const {
        const Simulation* simulation = mainWindow->RunningSimulation();
        return simulation && DeviceOn(simulation->Image(), device);
    }
    QString StatusText() { return Main<QLabel>("StatusPanel2")->text(); }
    int Pixels(QRgb colour) const {
        const QImage& image = Surface()->LastImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 5000);
    }
};

} // namespace

TEST_F(ForceCommandsTest, AForcedInputDrivesTheRungIsMarkedAndCountedUntilReleased) {
    SimulateLadder({"X0 - - - - - - - - - - (Y0)"});
    QMenu* popup = Main<QMenu>("PopupMenu1");
    emit popup->aboutToShow();
    EXPECT_TRUE(mainWindow->Action("ForceOn1")->isVisible());
    state().editor.CursorCol = 0;
    state().editor.CursorRow = 0;
    mainWindow->Action("ForceOn1")->trigger();
    ASSERT_TRUE(WaitFor([&] { return On("Y0"); }));
    EXPECT_TRUE(prompts.shown.empty()); // the simulation switches no machinery
    EXPECT_EQ(StatusText(), "1 force held");
    ASSERT_TRUE(WaitFor([&] { return Pixels(ForceMarkColour) > 0; }));

    mainWindow->Action("ForceOff1")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !On("Y0"); }));
    EXPECT_EQ(mainWindow->OurController()->forces, (std::vector<ForceEntry>{{BaseX, false}}));
    EXPECT_EQ(StatusText(), "1 force held");
    mainWindow->Action("ReleaseAll1")->trigger();
    ASSERT_TRUE(WaitFor([&] { return StatusText().isEmpty(); }));
    // The cursor stays on the contact, whose lit left side it inverts: that is no mark.
    ASSERT_TRUE(WaitFor([&] { return Pixels(ForceMarkColour) == 0; }));
    EXPECT_TRUE(mainWindow->OurController()->forces.empty());
}

TEST_F(ForceCommandsTest, ACompareContactPassesPowerByTheLiveRegisters) {
    SimulateLadder({"X0 - - - - - - - - - - {MOV,#7,D0}", "=D0,#7 - - - - - - - - - - (Y0)"});
    auto passed = [&] {
        return Surface()->LastImage().pixel(CellX(0) + 40, CellY(1) + 21) == Lime;
    };
    EXPECT_FALSE(passed());
    state().editor.CursorCol = 0;
    state().editor.CursorRow = 0;
    mainWindow->Action("ForceOn1")->trigger();
    // D0 becomes 7: the compare holds, so power runs on past it to the coil.
    ASSERT_TRUE(WaitFor([&] { return On("Y0") && passed(); }));
}

TEST_F(ForceCommandsTest, OnTheLineTheFirstForceAsksAndDisconnectReleasesWhatIsHeld) {
    test::ThreadedController controller;
    state().LadderRows = test::Ladder({"X0 - - - - - - - - - - (Y0)"});
    state().editor.EndLine = static_cast<int>(state().LadderRows.size());
    Main<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(controller.Path()));
    mainWindow->Action("ToolButton30")->trigger();
    ASSERT_TRUE(WaitFor([&] { return mainWindow->OurController() != nullptr; }));
    state().editor.CursorCol = 0;
    state().editor.CursorRow = 0;

    mainWindow->Action("ForceOn1")->trigger(); // refused: nothing is forced
    prompts.answers = {true};
    mainWindow->Action("ForceOn1")->trigger();
    ASSERT_TRUE(WaitFor([&] { return StatusText() == "1 force held"; }));
    EXPECT_EQ(controller.Forces(), 1);
    mainWindow->Action("ForceOff1")->trigger(); // asked once per connection
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0],
              "Force: Forcing changes outputs on the running controller.\nForce X0 on?");

    prompts.answers = {true};
    mainWindow->Action("ToolButton31")->trigger();
    EXPECT_EQ(
        prompts.shown.back(),
        "Disconnect: 1 force held on the controller. Release all forces before disconnecting?");
    EXPECT_EQ(controller.Forces(), 0);
    EXPECT_FALSE(state().ConnectedFlag);
    // What was still queued when the line closed is no refusal by the controller.
    QTest::qWait(300);
    EXPECT_FALSE(StatusText().contains("does not answer")) << StatusText().toStdString();
}
