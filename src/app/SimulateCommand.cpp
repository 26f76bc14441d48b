// MainWindow's Simulate command: the last build in the soft controller, with its "Inputs" window.
#include "app/MainWindow.h"

#include "app/InputsWindow.h"
#include "app/Simulation.h"
#include "document/Error.h"
#include "runtime/ByteCodeReader.h"
#include "target/FirmwareImage.h"

#include <QAction>

namespace torvale {

void MainWindow::ToggleSimulation() {
    if (simulation_) {
        EndSimulation();
        return;
    }
    QAction* item = Action("Simulate1");
    item->setChecked(false); // on only once the controller runs
    if (state_.ConnectedFlag) {
        prompts_.Inform(this,
                        "Disconnect from the controller first: Simulate cannot run while "
                        "the serial link is connected.",
                        "Simulate");
        return;
    }
    if (!HasCurrentBuild(state_.build, state_.LadderRows, state_.editor)) {
        prompts_.Inform(this, "Build the program first: Simulate runs the last successful build.",
                        "Simulate");
        return;
    }
    const Encoding encoding = EncodeInstructionList(state_.build.InstructionList);
    if (encoding.error) {
        prompts_.ShowError(this, *encoding.error, "Error");
        return;
    }
    std::vector<ByteInstruction> program;
    try {
        program = ReadByteCode(ProgramBytes(encoding.byteCode));
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
        return;
    }

    simulation_ = new Simulation(std::move(program), this);
    connect(simulation_, &Simulation::StatesChanged, this, &MainWindow::RepaintLadder);
    connect(simulation_, &Simulation::StatesChanged, this, &MainWindow::ShowLiveValues);
    connect(&simulation_->Session(), &MonitorSession::DebugFinished, this,
            &MainWindow::ShowDebugOutcome);
    if (!inputsWindow_) {
        inputsWindow_ = new InputsWindow(this);
        connect(inputsWindow_, &InputsWindow::InputChanged, this, [this](int number, bool on) {
            if (simulation_) simulation_->SetInput(number, on);
        });
        connect(inputsWindow_, &InputsWindow::Closed, this, &MainWindow::EndSimulation);
    }
    const bool firstShow = !inputsWindow_->isVisible() && inputsWindow_->pos().isNull();
    inputsWindow_->Reset();
    inputsWindow_->show();
    if (firstShow) // at the right edge of the ladder, where it hides no tool or panel
        inputsWindow_->move(mapToGlobal(QPoint(width() - inputsWindow_->width() - 24, 80)));
    EnableSimulationControls(true);
    FeedWatchedRegisters();
    item->setChecked(true);
    Action("ToolButton30")->setEnabled(false);
    Action("ToolButton31")->setEnabled(true);
    RepaintLadder();
}

void MainWindow::EndSimulation() {
    if (!simulation_) return;
    Simulation* ending = simulation_;
    simulation_ = nullptr;
    EnableSimulationControls(false);
    delete ending;
    Action("Simulate1")->setChecked(false);
    Action("ToolButton30")->setEnabled(!state_.ConnectedFlag);
    Action("ToolButton31")->setEnabled(state_.ConnectedFlag);
    if (inputsWindow_) inputsWindow_->hide();
    ShowLiveValues();
    RepaintLadder();
}

} // namespace torvale
