// MainWindow's debug commands on a controller of ours: force, release, release all, and
// the forces held in the third status panel. With any other controller none of it shows.
#include "app/MainWindow.h"

#include "app/Simulation.h"
#include "document/Cell.h"
#include "document/Ladder.h"
#include "document/MessageText.h"
#include "link/MonitorImage.h"
#include "runtime/TestScript.h"
#include "serial/MonitorSession.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

namespace torvale {
namespace {

// A force or release names the device of the contact or coil at the cursor.
int ForceableAtCursor(const MainWindowState& state) {
    const int kind =
        KindAt(state.LadderRows, state.editor, state.editor.CursorRow, state.editor.CursorCol);
    const ElementFamily family = FamilyOf(kind);
    if (family != ElementFamily::Contact && family != ElementFamily::OutCoil) return -1;
    const int address = DeviceAddress(OperandAt(state.LadderRows, state.editor,
                                                state.editor.CursorRow, state.editor.CursorCol, 0));
    return address >= 0 && address < ForceableAddresses ? address : -1;
}

} // namespace

MonitorSession* MainWindow::ActiveSession() const {
    if (simulation_) return &simulation_->Session();
    return state_.ConnectedFlag ? monitorSession_ : nullptr;
}

const DebugState* MainWindow::OurController() const {
    const MonitorSession* session = ActiveSession();
    return session && session->Debug().core == CoreKind::Torvale ? &session->Debug() : nullptr;
}

void MainWindow::ForceAtCursor(bool on) {
    const int address = ForceableAtCursor(state_);
    if (address >= 0) ForceDevice(address, on);
}

void MainWindow::ReleaseAtCursor() {
    const int address = ForceableAtCursor(state_);
    if (address >= 0) ReleaseDevice(address);
}

void MainWindow::ForceDevice(int address, bool on) {
    MonitorSession* session = ActiveSession();
    if (address < 0 || address >= ForceableAddresses || !OurController()) return;
    // The simulation drives no machinery; a controller on the line does.
    if (!simulation_ && !state_.forcesConfirmed) {
        if (!prompts_.AskYesNo(this,
                               "Forcing changes outputs on the running controller.\nForce " +
                                   DeviceName(address) + (on ? " on?" : " off?"),
                               "Force"))
            return;
        state_.forcesConfirmed = true;
    }
    session->Ask(ForceRequest(address, on));
}

void MainWindow::ReleaseDevice(int address) {
    if (address >= 0 && address < ForceableAddresses && OurController())
        ActiveSession()->Ask(ReleaseRequest(address));
}

void MainWindow::ReleaseAllForces() {
    if (OurController()) ActiveSession()->Ask(ReleaseAllRequest());
}

void MainWindow::WriteRegisterValue(int number, QWidget* parent) {
    const DebugState* debug = OurController();
    if (!debug || number < 0 || number >= 256) return;
    const std::string name = RegisterName({RegisterKind::Data, number});
    const auto now = debug->values.Value({RegisterKind::Data, number});
    const auto typed =
        prompts_.AskText(parent, "New value of " + name + " (-32768 to 32767):", "Write " + name,
                         now ? std::to_string(*now) : std::string());
    if (!typed) return;
    const std::string text = QString::fromLatin1(typed->c_str()).trimmed().toLatin1().toStdString();
    const auto value = ParseRegisterValue(text);
    if (!value) {
        prompts_.ShowError(parent,
                           Quoted(text) + " is no value for " + name +
                               ": a register holds a whole number from -32768 to 32767",
                           "Write " + name);
        return;
    }
    // Each write asks on a controller on the line: the question repeats the typed value,
    // which a slip of the finger gets wrong far more often than the choice to write.
    if (!simulation_ && !prompts_.AskYesNo(parent,
                                           "Write " + std::to_string(*value) + " to " + name +
                                               " on the running controller?",
                                           "Write " + name))
        return;
    // The session may have gone while the questions were open.
    if (MonitorSession* session = OurController() ? ActiveSession() : nullptr)
        session->Ask(WriteRegisterRequest(number, *value));
}

void MainWindow::ShowDebugOutcome(const DebugOutcome& outcome) {
    ShowLiveValues();
    const DebugState* debug = OurController();
    // A request still queued when the line closed ends unanswered: that says nothing
    // about the controller, and the panel keeps what the disconnect said. The reads of
    // every monitor cycle have nothing to say there either: a write's outcome or a
    // breakpoint's stays in sight.
    if (!debug || outcome.request.code == DebugCode::ReadRegisters) {
        RepaintLadder();
        return;
    }
    const QString held = QString::fromLatin1(ForcesHeldText(debug->identity.forcesHeld).c_str());
    const QString now = statusPanels[2]->text();
    const bool refused = !outcome.answered || !outcome.answer.Acknowledged();
    if (outcome.request.code == DebugCode::WriteRegister)
        statusPanels[2]->setText(QString::fromLatin1(WriteOutcomeText(outcome).c_str()) +
                                 (held.isEmpty() || refused ? "" : ", " + held));
    else if (outcome.request.code != DebugCode::Identify && refused)
        statusPanels[2]->setText(QString::fromLatin1(RefusalText(outcome).c_str()));
    else if (!held.isEmpty())
        statusPanels[2]->setText(held);
    else if (now.endsWith(" held"))
        statusPanels[2]->clear();
    RepaintLadder();
}

void MainWindow::ReleaseForcesBeforeDisconnect() {
    const DebugState* debug = OurController();
    if (!debug || debug->identity.forcesHeld == 0) return;
    if (!prompts_.AskYesNo(this,
                           ForcesHeldText(debug->identity.forcesHeld) +
                               " on the controller. Release all forces before disconnecting?",
                           "Disconnect"))
        return;
    QEventLoop wait;
    const auto done = connect(monitorSession_, &MonitorSession::DebugFinished, &wait,
                              [&](const DebugOutcome& outcome) {
                                  if (outcome.request.code == DebugCode::ReleaseAll) wait.quit();
                              });
    if (monitorSession_->Ask(ReleaseAllRequest())) {
        QTimer::singleShot(2 * PollIntervalMs + DebugFirstByteMs + NoReplyTimeoutMs, &wait,
                           &QEventLoop::quit);
        wait.exec();
    }
    disconnect(done);
}

} // namespace torvale
