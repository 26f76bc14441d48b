// MainWindow's File > Print and File > Export PDF: the whole ladder on pages, as the surface shows
// it.
#include "app/MainWindow.h"

#include "document/Error.h"
#include "view/PrintLadder.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace torvale {

PrintedLadder MainWindow::LadderToPrint() const {
    // Every row and the END row; the cursor is a mark of the editing, not of the program.
    return {state_.LadderRows,
            state_.editor,
            state_.build,
            nullptr,
            0,
            SurfaceHeight(state_.editor) / RowPitch,
            false,
            ProgramTitle(),
            &state_.comments};
}

void MainWindow::PrintProgram() {
    QPrinter printer(QPrinter::HighResolution);
    // The PDF's dots: the same whole scale on paper as in an exported PDF.
    printer.setResolution(PrintResolution);
    printer.setDocName(QString::fromStdString(ProgramTitle()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        PrintLadder(printer, LadderToPrint());
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

void MainWindow::ExportPdf() {
    // First offered beside the program, named for it.
    if (state_.pdfDialog.lastName.empty() && !state_.programName.empty()) {
        const QFileInfo program(QString::fromLocal8Bit(state_.programName));
        state_.pdfDialog.lastName =
            program.dir().filePath(program.completeBaseName() + ".pdf").toLocal8Bit().toStdString();
    }
    const auto name = prompts_.AskSaveName(this, state_.pdfDialog);
    if (!name || !ConfirmOverwrite(*name)) return;
    try {
        WriteLadderPdf(AtomicFile(*name), LadderToPrint());
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

} // namespace torvale
