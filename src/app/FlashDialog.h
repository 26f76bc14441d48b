// The progress window of Program > "Write to controller…": stcgal's stages as it
// passes them, the share written, and Cancel, which stops stcgal in order.
#pragma once

#include "flash/FlashRunner.h"

#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace torvale {

class FlashDialog : public QProgressDialog {
    Q_OBJECT
  public:
    FlashDialog(std::unique_ptr<FlashRunner> runner, QWidget* parent);

    // Starts stcgal and shows the window; false (and Finished is emitted) when
    // stcgal cannot start.
    bool Start();
    const FlashSession& Session() const { return runner_->Session(); }

    // Escape, like Cancel, stops stcgal rather than hiding the window over it.
    void reject() override;

  signals:
    void Finished();

  private:
    void Poll();
    void ShowProgress();
    void CancelPressed();

    std::unique_ptr<FlashRunner> runner_;
    QTimer pollTimer_;
    bool cancelPressed_ = false;
};

} // namespace torvale
