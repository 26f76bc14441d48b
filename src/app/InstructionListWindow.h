// The instruction list window "Cmd_List VIEW".
#pragma once

#include "compiler/BuildState.h"

#include <QWidget>

class QTableWidget;

namespace torvale {

class InstructionListWindow : public QWidget {
    Q_OBJECT
  public:
    explicit InstructionListWindow(QWidget* owner = nullptr);

    // Rows 1 and up show the list, one instruction a row; stale rows go.
    void ShowInstructionList(const InstructionList& list);

  signals:
    // The user closed the window by its title bar.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QTableWidget* instructionGrid; // StringGrid2
};

} // namespace torvale
