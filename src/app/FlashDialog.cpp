// Driving one stcgal run from the window's event loop, never blocking it.
#include "app/FlashDialog.h"

namespace torvale {
namespace {

// Often enough for a smooth bar; stcgal's output waits in the pipe meanwhile.
constexpr int PollMs = 30;

} // namespace

FlashDialog::FlashDialog(std::unique_ptr<FlashRunner> runner, QWidget* parent)
    : QProgressDialog(parent), runner_(std::move(runner)) {
    setObjectName("FlashDialog");
    setWindowTitle("Write to controller");
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    // Cancel asks stcgal to stop; the window stays until it has.
    disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    connect(this, &QProgressDialog::canceled, this, &FlashDialog::CancelPressed);
    pollTimer_.setObjectName("FlashPollTimer");
    pollTimer_.setInterval(PollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &FlashDialog::Poll);
}

bool FlashDialog::Start() {
    if (!runner_->Start()) {
        emit Finished();
        return false;
    }
    ShowProgress();
    show();
    pollTimer_.start();
    return true;
}

void FlashDialog::Poll() {
    runner_->Step(0);
    if (!runner_->Finished()) {
        ShowProgress();
        return;
    }
    pollTimer_.stop();
    hide();
    emit Finished();
}

void FlashDialog::ShowProgress() {
    const StcgalProgress& progress = runner_->Session().Progress();
    if (cancelPressed_) {
        setLabelText("stopping stcgal...");
        return;
    }
    setLabelText(QString::fromStdString(StageText(progress.stage, progress.percent)));
    // Waiting for the power cycle has no end to show; writing has its share.
    if (progress.stage < FlashStage::Writing) {
        setRange(0, 0);
    } else {
        setRange(0, 100);
        setValue(progress.stage == FlashStage::Writing ? progress.percent : 100);
    }
}

void FlashDialog::reject() {
    CancelPressed();
}

void FlashDialog::CancelPressed() {
    if (cancelPressed_) return;
    cancelPressed_ = true;
    runner_->Cancel();
    ShowProgress();
}

} // namespace torvale
