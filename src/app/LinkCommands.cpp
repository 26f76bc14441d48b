// MainWindow's link to the controller: connect, disconnect, and what a monitor reply or
// a silent controller shows.
#include "app/MainWindow.h"

#include "app/TimingChartWindow.h"
#include "document/Error.h"
#include "document/Integer.h"
#include "runtime/ChangeRecorder.h"
#include "serial/Comm.h"
#include "serial/ModbusTimers.h"
#include "serial/MonitorSession.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSerialPortInfo>

#include <chrono>

namespace torvale {
namespace {

std::int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void MainWindow::SetUpLink() {
    comm_ = new Comm(this);
    monitorSession_ = new MonitorSession(state_.monitor, state_.debug, *comm_, this);
    connect(monitorSession_, &MonitorSession::DebugFinished, this, &MainWindow::ShowDebugOutcome);
    modbusTimers_ = new ModbusTimers(state_.modbus, *comm_, this);
    connect(monitorSession_, &MonitorSession::ReplyClosed, this, &MainWindow::ShowReply);
    connect(monitorSession_, &MonitorSession::NoReply, this, &MainWindow::ShowNoReply);
    connect(comm_, &Comm::Lost, this, [this] { ShowConnected(false, comm_->LastError()); });
    connect(Action("ToolButton30"), &QAction::triggered, this, &MainWindow::Connect);
    connect(Action("ToolButton31"), &QAction::triggered, this, &MainWindow::Disconnect);
}

void MainWindow::ListSerialPorts() {
    // Adding items leaves the typed text "COM1" as it is.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        if (portBox->findText(port.portName()) < 0) portBox->addItem(port.portName());
}

void MainWindow::Connect() {
    if (simulation_) return; // the serial link and a simulation never run together
    const std::string portName = portBox->currentText().toLocal8Bit().toStdString();
    int baudRate = 0;
    try {
        baudRate = StrToInt(baudRateBox->currentText().toLatin1().toStdString());
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
        return;
    }
    // Parity, byte size and stop bits are fixed at 8N1, whatever their boxes show.
    if (!comm_->Open(portName, baudRate)) {
        statusPanels[2]->setText(QString::fromLocal8Bit(comm_->LastError().c_str()));
        return;
    }
    ShowConnected(true, comm_->LastError());
    linkHistory_ = std::make_unique<ChangeRecorder>();
    linkStartMs_ = WallClockMs();
    if (timingChart_) timingChart_->SetHistory(linkHistory_.get());
    monitorSession_->StartPolling(baudRate);
    // A core of ours says so; any other stays silent and hears nothing but 204.
    state_.forcesConfirmed = false;
    monitorSession_->Identify();
}

void MainWindow::Disconnect() {
    if (simulation_) {
        EndSimulation(); // the disconnect button stops a simulation as it stops a link
        return;
    }
    ReleaseForcesBeforeDisconnect();
    // The poll timer runs on: its next tick finds the port closed and stops.
    comm_->Close();
    ShowConnected(false, comm_->LastError());
}

void MainWindow::ShowConnected(bool connected, const std::string& statusText) {
    statusPanels[2]->setText(QString::fromLocal8Bit(statusText.c_str()));
    state_.ConnectedFlag = connected;
    Action("ToolButton30")->setEnabled(!connected);
    Action("ToolButton31")->setEnabled(connected);
    ShowLiveValues();
    RepaintLadder();
}

void MainWindow::ShowReply(bool decoded) {
    if (decoded && statusPanels[2]->text() == NoReplyText) statusPanels[2]->clear();
    // The timing chart of a real controller: its replies, at the time they came.
    if (decoded && state_.ConnectedFlag && linkHistory_)
        linkHistory_->RecordReply(WallClockMs() - linkStartMs_, state_.monitor.ReplyBuffer.data());
    ShowLiveValues();
    RepaintLadder();
}

void MainWindow::ShowNoReply() {
    if (!state_.ConnectedFlag) return;
    statusPanels[2]->setText(NoReplyText);
    RepaintLadder(); // plain until the next reply
}

} // namespace torvale
