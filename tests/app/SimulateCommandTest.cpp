// The ladder text form first: its helpers use a name that Qt headers take for a keyword.
#include "LadderText.h"

#include "app/InputsWindow.h"
#include "app/MessageBox.h"
#include "app/Simulation.h"
#include "app/TimingChartWindow.h"
#include "view/LivePower.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <fstream>

using namespace torvale;

namespace {

class SimulateCommandTest : public test::MainWindowFixture {
  protected:
    // Start-stop with an on-delay lamp: X0 starts Y0, X1 stops it, Y1 lights 1 s after Y0.
    // The monitor sees a change up to one poll (200 ms) late, later still on a loaded
    // machine, so the delay is long enough that Y0 is always seen before Y1.
    void DrawStartStop() {
        state().LadderRows =
            test::Ladder({"X0 !X1 - - - - - - - - - (Y0)", "|Y0 . . . . . . . . . . .",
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
    template <class Control> Control* InInputs(const char* name) const {
        return test::FindControl<Control>(*Inputs(), name);
    }
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 5000);
    }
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
        [&] { Simulate(); }, [&] { Build(); }, [&] { Inputs()->close(); },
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

TEST_F(SimulateCommandTest, PausedItStepsAsManyScansAsAskedAndABreakpointStopsARun) {
    DrawStartStop();
    Build();
    for (const char* name : {"SimRun1", "SimPause1", "SimStep1", "SimStepN1"})
        EXPECT_FALSE(mainWindow->Action(name)->isEnabled()) << name;
    Simulate();
    ASSERT_NE(mainWindow->RunningSimulation(), nullptr);
    const Simulation& simulation = *mainWindow->RunningSimulation();
    EXPECT_FALSE(mainWindow->Action("SimRun1")->isEnabled()); // it runs
    mainWindow->Action("SimPause1")->trigger();
    EXPECT_EQ(simulation.Driver().State(), RunState::Paused);
    EXPECT_TRUE(mainWindow->Action("SimRun1")->isEnabled());
    EXPECT_FALSE(mainWindow->Action("SimPause1")->isEnabled());
    const std::int64_t before = simulation.Driver().ScanCount();
    mainWindow->Action("SimStep1")->trigger();
    InInputs<QSpinBox>("StepCount")->setValue(25);
    mainWindow->Action("SimStepN1")->trigger();
    EXPECT_EQ(simulation.Driver().ScanCount(), before + 26);
    EXPECT_NE(InInputs<QLabel>("SimulationStatus")->text().indexOf("paused, "), -1);

    // Y1 lights 0.3 s after X0 starts Y0: a breakpoint on it stops the run there.
    InInputs<QLineEdit>("BreakpointText")->setText("y1 on");
    QTest::mouseClick(InInputs<QPushButton>("AddBreakpoint"), Qt::LeftButton);
    ASSERT_EQ(InInputs<QListWidget>("BreakpointList")->count(), 1);
    EXPECT_EQ(InInputs<QListWidget>("BreakpointList")->item(0)->text(), "y1 on");
    InInputs<QComboBox>("SpeedFactor")
        ->setCurrentIndex(InInputs<QComboBox>("SpeedFactor")->count() - 1); // as fast as possible
    Inputs()->Button(0)->setChecked(true);
    mainWindow->Action("SimRun1")->trigger();
    EXPECT_TRUE(mainWindow->Action("SimPause1")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return simulation.Driver().State() == RunState::AtBreakpoint; }));
    EXPECT_TRUE(mainWindow->Action("SimRun1")->isEnabled());
    EXPECT_TRUE(simulation.Engine().Bit(17));
    EXPECT_NE(
        InInputs<QLabel>("SimulationStatus")->text().indexOf("stopped at breakpoint 1 (y1 on)"), -1)
        << InInputs<QLabel>("SimulationStatus")->text().toStdString();
    EXPECT_NE(InInputs<QLabel>("SimulationStatus")->text().indexOf(": Y1 = on"), -1);

    InInputs<QLineEdit>("BreakpointText")->setText("D5 >> 3");
    QTest::mouseClick(InInputs<QPushButton>("AddBreakpoint"), Qt::LeftButton);
    EXPECT_EQ(prompts.shown.back(), "Breakpoint: 'D5 >> 3': write it as 'D5 > 100'");
}

TEST_F(SimulateCommandTest, APlantLoadedInTheInputsWindowAnswersTheOutputs) {
    // Y0 follows X0, Y2 follows X2; the plant closes X2 50 ms after Y0 comes on.
    state().LadderRows =
        test::Ladder({"X0 - - - - - - - - - - (Y0)", "X2 - - - - - - - - - - (Y2)"});
    state().editor.EndLine = 2;
    Build();
    Simulate();
    ASSERT_NE(mainWindow->RunningSimulation(), nullptr);
    const std::string plant = temp.Path("belt.plant");
    std::ofstream(plant) << "when Y0 on after 50ms set X2 on\n";
    prompts.fileNames.push_back(plant);
    QTest::mouseClick(InInputs<QPushButton>("LoadPlant"), Qt::LeftButton);
    EXPECT_EQ(InInputs<QLabel>("PlantName")->text(), "belt.plant");
    Inputs()->Button(0)->setChecked(true);
    EXPECT_TRUE(WaitFor([&] { return On("Y2"); }));

    std::ofstream(temp.Path("bad.plant")) << "when Y0 on set X2\n";
    prompts.fileNames.push_back(temp.Path("bad.plant"));
    QTest::mouseClick(InInputs<QPushButton>("LoadPlant"), Qt::LeftButton);
    EXPECT_EQ(prompts.shown.back(), "Load plant: " + temp.Path("bad.plant") +
                                        ": line 1: write it as 'when Y0 on after 2s set X3 on'");
    EXPECT_EQ(InInputs<QLabel>("PlantName")->text(), "belt.plant");
}

TEST_F(SimulateCommandTest, TheTimingChartShowsWhatChangedAndExportsItAsAVcd) {
    DrawStartStop();
    Build();
    Simulate();
    ASSERT_NE(mainWindow->RunningSimulation(), nullptr);
    Inputs()->Button(0)->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return On("Y1"); }));
    mainWindow->Action("TimingChart1")->trigger();
    TimingChartWindow* chart = mainWindow->TimingChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->Signals(), (std::vector<int>{0, 16, 17, 160})); // X0 Y0 Y1 T0

    std::string why;
    EXPECT_FALSE(chart->ChooseSignals("Y1,K9", why));
    EXPECT_EQ(why, "'K9' is no device X, Y, M, S, T, C or register D");
    ASSERT_TRUE(chart->ChooseSignals("Y1, X0", why));
    EXPECT_EQ(chart->Signals(), (std::vector<int>{17, 0}));

    const std::string vcd = temp.Path("run.vcd");
    prompts.fileNames.push_back(vcd);
    QTest::mouseClick(test::FindControl<QToolButton>(*chart, "ChartExportVcd"), Qt::LeftButton);
    std::ifstream written(vcd);
    const std::string text((std::istreambuf_iterator<char>(written)), {});
    EXPECT_NE(text.find("$var wire 1 2 Y1 $end\n$var wire 1 ! X0 $end\n$upscope"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n1!\n"), std::string::npos) << text;
}
