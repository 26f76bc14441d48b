// MainWindow's Program > "Write to controller…": the current build's image put on
// the chip through stcgal, on the port of the port box.
#include "app/MainWindow.h"

#include "app/FlashDialog.h"
#include "app/Settings.h"
#include "flash/FlashRunner.h"

#include <QComboBox>
#include <QStatusBar>

namespace torvale {

void MainWindow::LoadFlashPreferences() {
    auto& flash = state_.flash;
    flash.stcgalPath = settings_.Value(setting::StcgalPath).toStdString();
    // A value edited by hand that means nothing falls back to the default.
    flash.protocol = ParseStcgalProtocol(settings_.Value(setting::FlashProtocol).toStdString())
                         .value_or(StcgalProtocol::Stc89);
    const int baud = settings_.Value(setting::UploadBaud);
    flash.uploadBaud = baud >= 1200 && baud <= 115200 ? baud : DefaultUploadBaud;
}

void MainWindow::ChooseFlashProtocol(StcgalProtocol protocol) {
    state_.flash.protocol = protocol;
    settings_.SetValue(setting::FlashProtocol, QString(StcgalProtocolName(protocol)));
}

void MainWindow::WriteToController() {
    if (flashDialog_) return; // one upload at a time
    if (!HasCurrentBuild(state_.build, state_.LadderRows, state_.editor)) {
        prompts_.Inform(this, "Build the program first", "Write to controller");
        return;
    }
    auto image = MakeFirmwareImage();
    if (!image) return;

    // stcgal needs the port to itself; the monitor comes back once it is done.
    reconnectAfterFlash_ = state_.ConnectedFlag;
    EndSimulation();
    if (state_.ConnectedFlag) Disconnect();

    FlashSetup setup;
    setup.request.port = portBox->currentText().toStdString();
    setup.request.protocol = state_.flash.protocol;
    setup.request.uploadBaud = state_.flash.uploadBaud;
    setup.request.sixClock = state_.flash.sixClock;
    setup.stcgalPath = state_.flash.stcgalPath;
    setup.limits = state_.flash.limits;
    flashDialog_ =
        new FlashDialog(std::make_unique<FlashRunner>(setup, std::move(*image), false), this);
    connect(flashDialog_, &FlashDialog::Finished, this, &MainWindow::FlashFinished,
            Qt::QueuedConnection);
    flashDialog_->Start();
}

void MainWindow::FlashFinished() {
    const FlashSession& session = flashDialog_->Session();
    const bool failed =
        session.Result() != FlashResult::Done && session.Result() != FlashResult::Cancelled;
    const std::string message = session.Message();
    flashDialog_->deleteLater();
    flashDialog_ = nullptr;
    statusBar()->showMessage(QString::fromStdString(message));
    prompts_.Inform(this, message, failed ? "Error" : "Write to controller");
    if (reconnectAfterFlash_ && !state_.ConnectedFlag) Connect();
    reconnectAfterFlash_ = false;
}

} // namespace torvale
