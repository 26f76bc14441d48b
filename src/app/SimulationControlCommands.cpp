// MainWindow's control of a simulation (run, pause, steps, a plant) and its timing chart.
#include "app/MainWindow.h"

#include "app/InputsWindow.h"
#include "app/Simulation.h"
#include "app/SimulationControls.h"
#include "app/TimingChartWindow.h"
#include "document/Error.h"
#include "io/AtomicWrite.h"
#include "io/FileIO.h"
#include "runtime/Vcd.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <sstream>

namespace torvale {

void MainWindow::BuildSimulationMenu(QMenu* program) {
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (MainWindow::*command)();
    } items[] = {
        {"SimRun1", "Run", QKeySequence(Qt::Key_F5), &MainWindow::RunSimulation},
        {"SimPause1", "Pause", QKeySequence(Qt::Key_F6), &MainWindow::PauseSimulation},
        {"SimStep1", "Step one scan", QKeySequence(Qt::Key_F10), &MainWindow::StepSimulation},
        {"SimStepN1", "Step N scans", QKeySequence(Qt::SHIFT | Qt::Key_F10),
         &MainWindow::StepSimulationN},
    };
    for (const auto& item : items) {
        QAction* action = AddAction(item.name, item.caption);
        action->setShortcut(item.key);
        // The keys work from the Inputs window too, where the buttons are.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setEnabled(false);
        program->addAction(action);
        connect(action, &QAction::triggered, this, item.command);
    }
    QAction* chart = AddAction("TimingChart1", "Timing chart");
    chart->setShortcut(QKeySequence(Qt::Key_F11));
    program->addAction(chart);
    connect(chart, &QAction::triggered, this, &MainWindow::ShowTimingChart);
    QAction* watch = AddAction("Watch1", "Watch");
    watch->setShortcut(QKeySequence(Qt::Key_F8));
    program->addAction(watch);
    connect(watch, &QAction::triggered, this, &MainWindow::ShowWatch);
}

void MainWindow::EnableSimulationControls(bool on) {
    for (const char* name : {"SimStep1", "SimStepN1"})
        Action(name)->setEnabled(on);
    // Run while it does not run, Pause while it does.
    auto showState = [this] {
        const bool running = simulation_ && simulation_->Driver().State() == RunState::Running;
        Action("SimRun1")->setEnabled(simulation_ && !running);
        Action("SimPause1")->setEnabled(running);
    };
    showState();
    if (!simulationControls_) {
        simulationControls_ = new SimulationControls(
            {Action("SimRun1"), Action("SimPause1"), Action("SimStep1"), Action("SimStepN1")},
            inputsWindow_);
        inputsWindow_->AddSection(simulationControls_);
        connect(simulationControls_, &SimulationControls::LoadPlantAsked, this,
                &MainWindow::LoadPlant);
        connect(simulationControls_, &SimulationControls::Refused, this,
                [this](const QString& why) {
                    prompts_.ShowError(this, why.toLatin1().toStdString(), "Breakpoint");
                });
    }
    simulationControls_->SetSimulation(on ? simulation_ : nullptr);
    if (on) {
        connect(simulation_, &Simulation::Stopped, this, &MainWindow::ShowBreakpointHit);
        connect(simulation_, &Simulation::StateChanged, this, showState);
    }
    if (timingChart_) timingChart_->SetHistory(ShownHistory());
}

void MainWindow::RunSimulation() {
    if (simulation_) simulation_->Run();
}

void MainWindow::PauseSimulation() {
    if (simulation_) simulation_->Pause();
}

void MainWindow::StepSimulation() {
    if (simulation_) simulation_->Step(1);
}

void MainWindow::StepSimulationN() {
    if (simulation_ && simulationControls_) simulation_->Step(simulationControls_->StepCount());
}

void MainWindow::ShowBreakpointHit() {
    if (!simulation_) return;
    // Which breakpoint, where the user looks: the Inputs window and the status bar.
    simulationControls_->ShowStatus();
    inputsWindow_->show();
    inputsWindow_->raise();
    statusPanels[2]->setText(QString::fromLatin1(simulation_->Driver().StatusText().c_str()));
    if (timingChart_ && timingChart_->isVisible())
        timingChart_->PutCursorAt(simulation_->Driver().TimeMs());
    // The stopped scan's values where the user looks: the Watch window, when it holds
    // anything, and the data grid.
    simulation_->TakeStoppedScan();
    if (!state_.watchEntries.empty()) ShowWatch();
    ShowLiveValues();
    RepaintLadder();
}

void MainWindow::LoadPlant() {
    const auto name = prompts_.AskOpenName(inputsWindow_, state_.plantDialog);
    if (!name) return;
    try {
        if (!FileExists(*name))
            throw TorvaleError("cannot read '" + *name + "': " + NoFileReason(*name));
        const Bytes bytes = ReadWholeFile(*name);
        std::vector<PlantRule> rules;
        try {
            rules = ParsePlant(std::string(bytes.begin(), bytes.end()));
        } catch (const TorvaleError& error) {
            throw TorvaleError(*name + ": " + error.what());
        }
        if (rules.empty())
            throw TorvaleError(*name + " holds no rule such as 'when Y0 on after 2s set X3 on'");
        const std::string shown = name->substr(name->find_last_of('/') + 1);
        simulationControls_->SetPlant(std::move(rules), shown);
    } catch (const TorvaleError& error) {
        prompts_.ShowError(inputsWindow_, error.what(), "Load plant");
    }
}

const ChangeRecorder* MainWindow::ShownHistory() const {
    if (simulation_) return &simulation_->History();
    return state_.ConnectedFlag ? linkHistory_.get() : nullptr;
}

void MainWindow::ShowTimingChart() {
    if (!timingChart_) {
        timingChart_ = new TimingChartWindow(this);
        connect(timingChart_, &TimingChartWindow::ExportAsked, this,
                &MainWindow::ExportTimingChart);
        connect(timingChart_, &TimingChartWindow::Refused, this, [this](const QString& why) {
            prompts_.ShowError(timingChart_, why.toLatin1().toStdString(), "Timing chart");
        });
    }
    timingChart_->SetHistory(ShownHistory());
    timingChart_->show();
    timingChart_->raise();
}

void MainWindow::ExportTimingChart() {
    const ChangeRecorder* history = timingChart_ ? timingChart_->History() : nullptr;
    if (!history || history->Empty()) {
        prompts_.Inform(timingChart_, "Nothing is recorded yet: Simulate or connect first.",
                        "Export VCD");
        return;
    }
    const auto name = prompts_.AskSaveName(timingChart_, state_.vcdDialog);
    if (!name || !ConfirmOverwrite(*name)) return;
    std::ostringstream vcd;
    WriteVcd(vcd, *history, timingChart_->Chosen());
    const std::string text = vcd.str();
    try {
        SaveFileAtomically(*name, text.data(), text.size());
    } catch (const TorvaleError& error) {
        prompts_.ShowError(timingChart_, error.what(), "Export VCD");
    }
}

} // namespace torvale
