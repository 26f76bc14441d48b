// MainWindow's guard of unsaved work: the question before the document goes, and the close box.
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QFileInfo>

namespace torvale {

std::string MainWindow::ProgramTitle() const {
    if (state_.programName.empty()) return "Untitled";
    return QFileInfo(QString::fromLocal8Bit(state_.programName))
        .fileName()
        .toLocal8Bit()
        .toStdString();
}

bool MainWindow::DocumentModified() const {
    return state_.history.IsModified() || !(state_.comments == state_.savedComments);
}

bool MainWindow::MayLeaveDocument() {
    if (!DocumentModified()) return true;
    switch (prompts_.AskSaveChanges(this, "Save changes to " + ProgramTitle() + "?", "TORVALE")) {
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    case SaveChoice::Save:
        break;
    }
    SaveProgram();
    // A cancelled or failed save keeps the document and its window.
    return !DocumentModified();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!MayLeaveDocument()) {
        event->ignore();
        return;
    }
    SaveWindowPlace();
    QMainWindow::closeEvent(event);
}

} // namespace torvale
