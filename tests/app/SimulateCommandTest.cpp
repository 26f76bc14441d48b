// The ladder text form first: its helpers use a name that Qt headers take for a keyword.
#include "LadderText.h"

#include "app/InputsWindow.h"
#include "app/MessageBox.h"
#include "app/Simulation.h"
#include "view/LivePower.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>

using namespace torvale;

namespace {

class SimulateCommandTest : public test::MainWindowFixture {
protected:
    // Start-stop with an on-delay lamp: X0 starts Y0, X1 stops it, Y1 lights 1 s after Y0.
    // The monitor sees a change up to one poll (200 ms) late, later still on a loaded
    // machine, so the delay is long enough that Y0 is always seen before Y1.
    void DrawStartStop() {
        state().LadderRows = test::Ladder({"X0 !X1 - - - - - - - - - (Y0)", "|Y0 . . . . . . . . . . .",
                                           "Y0 - - - - - - - - - - (T0,K10)", "T0 - - - - - - - - - - (Y1)"});
        state().editor.EndLine = static_cast<int>(state().LadderRows.size());
    }
    void Build() { mainWindow->Action("ToolButton18")->trigger(); }
    void Simulate() { mainWindow->Action("Simulate1")->trigger(); }
    InputsWindow* Inputs() const { return mainWindow->findChild<InputsWindow*>("InputsWindow"); }
    bool On(const char* device) const {
        const Simulation* simulation = mainWindow->RunningSimulation();
        return simulation && DeviceOn(simulation->Image(), device);
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    int LimePixels() const {
        const QImage& image = Surface()->LastImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == Lime;
        return count;
    }
};

} // namespace

TEST_F(SimulateCommandTest, NeedsASuccessfulBuildOfTheLadderShown) {
    const std::vector<std::string> refused = {
        "Simulate: Build the program first: Simulate runs the last successful build."};
    Simulate();
    EXPECT_EQ(mainWindow->RunningSimulation(), nullptr);
    EXPECT_FALSE(mainWindow->Action("Simulate1")->isChecked());
    EXPECT_EQ(prompts.shown, refused);

    // An edit after the build: the old build would light a ladder it was not made from.
    DrawStartStop();
    Build();
    InsertRow(mainWindow->State().LadderRows, mainWindow->State().editor);
    prompts.shown.clear();
    Simulate();
    EXPECT_EQ(mainWindow->RunningSimulation(), nullptr);
    EXPECT_EQ(prompts.shown, refused);
}

TEST_F(SimulateCommandTest, InputsDriveTheLiveViewAndTheTimerClosesAfterItsTime) {
    DrawStartStop();
    Build();
    Simulate();
    ASSERT_NE(mainWindow->RunningSimulation(), nullptr);
    EXPECT_TRUE(mainWindow->Action("Simulate1")->isChecked());
    ASSERT_NE(Inputs(), nullptr);
    EXPECT_TRUE(Inputs()->isVisible());
    EXPECT_EQ(Inputs()->windowTitle(), "Inputs");
    // Wide enough for a title bar to show the caption, not "...".
    EXPECT_GE(Inputs()->width(),
              Inputs()->fontMetrics().horizontalAdvance("Inputs") + TitleBarAllowance);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(Inputs()->Button(x)->text(), QString("X%1").arg(x));

    ASSERT_TRUE(WaitFor([&] { return LimePixels() > 0; })); // X1's closed contact conducts
    const int idle = LimePixels();
    Inputs()->Button(0)->click();
    ASSERT_TRUE(WaitFor([&] { return On("Y0"); }));
    EXPECT_FALSE(On("Y1"));
    Inputs()->Button(0)->click(); // let go: Y0 holds itself
    ASSERT_TRUE(WaitFor([&] { return On("Y1") && !On("X0"); }));
    EXPECT_TRUE(On("T0"));
    ASSERT_TRUE(WaitFor([&] { return LimePixels() > idle; }));

    Inputs()->Button(1)->click(); // stop
    ASSERT_TRUE(WaitFor([&] { return !On("Y0") && !On("Y1"); }));
}

TEST_F(SimulateCommandTest, EndsBySimulateAgainANewBuildOrClosingTheInputs) {
    DrawStartStop();
    Build();
    const std::function<void()> stops[] = {
        [&] { Simulate(); },
        [&] { Build(); },
        [&] { Inputs()->close(); },
        [&] { mainWindow->Action("ToolButton31")->trigger(); }, // the disconnect button
    };
    for (const auto& stop : stops) {
        Simulate();
        ASSERT_NE(mainWindow->RunningSimulation(), nullptr);
        EXPECT_FALSE(mainWindow->Action("ToolButton30")->isEnabled()); // no connecting meanwhile
        EXPECT_TRUE(mainWindow->Action("ToolButton31")->isEnabled());
        Inputs()->Button(0)->click();
        stop();
        EXPECT_EQ(mainWindow->RunningSimulation(), nullptr);
        EXPECT_FALSE(mainWindow->Action("Simulate1")->isChecked());
        EXPECT_FALSE(Inputs()->isVisible());
        EXPECT_TRUE(mainWindow->Action("ToolButton30")->isEnabled());
        EXPECT_FALSE(mainWindow->Action("ToolButton31")->isEnabled());
        ASSERT_TRUE(WaitFor([&] { return LimePixels() == 0; })); // the view is plain again
    }
    Simulate(); // a new run starts with every input off
    EXPECT_FALSE(Inputs()->Button(0)->isChecked());
}

TEST_F(SimulateCommandTest, CannotRunWhileTheSerialLinkIsConnected) {
    DrawStartStop();
    Build();
    state().ConnectedFlag = true;
    Simulate();
    EXPECT_EQ(mainWindow->RunningSimulation(), nullptr);
    EXPECT_FALSE(mainWindow->Action("Simulate1")->isChecked());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].rfind("Simulate: Disconnect from the controller first", 0), 0u);
}
