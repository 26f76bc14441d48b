// MainWindow's file commands: program files and data files, through the dialogs and message boxes.
#include "app/MainWindow.h"

#include "document/Error.h"
#include "files/DataGridSteps.h"
#include "io/FileIO.h"
#include "link/LiveGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace torvale {

void MainWindow::LoadProgramFile(std::optional<std::string> name) {
    if (!MayLeaveDocument()) return;
    if (!name) {
        name = prompts_.AskOpenName(this, state_.OpenDialog1);
        if (!name) return;
    }
    try {
        auto rows = ReadProgramFile(*name, &state_.scratchFile);
        if (!rows) return;
        ReplaceRows(state_.LadderRows, state_.editor, std::move(*rows));
        // Another document: its history starts here, saved as it is on disk.
        state_.history.Clear();
        state_.programName = *name;
        LoadComments(*name);
        RememberRecentFile(*name);
        ShowHistoryState();
        ForgetBuild();
        DevicesMayHaveChanged();
        LoadWatchEntries();
        RepaintLadder();
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

void MainWindow::SaveProgram() {
    const auto name = prompts_.AskSaveName(this, state_.SaveDialog1);
    if (!name) return;
    if (!ConfirmOverwrite(*name)) return;
    try {
        WriteProgramFile(*name, state_.LadderRows);
        state_.history.MarkSaved();
        state_.programName = *name;
        SaveComments(*name);
        RememberRecentFile(*name);
        ShowHistoryState();
        WatchEntriesChanged(); // the list shown is kept with the file it was saved to
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

void MainWindow::OpenProgram() {
    LoadProgramFile(std::nullopt);
}

void MainWindow::NewProgram() {
    if (!MayLeaveDocument()) return;
    const bool keysOnLadder = state_.editor.GridKeyFocus;
    state_.LadderRows = StartRows();
    state_.editor = EditorState{};
    state_.editor.GridKeyFocus = keysOnLadder;
    state_.pickAtPopup = {};
    // A new document, as after an open: its own history and no build yet.
    state_.history.Clear();
    state_.programName.clear();
    ClearComments();
    ShowHistoryState();
    ForgetBuild();
    DevicesMayHaveChanged();
    LoadWatchEntries();
    RepaintLadder();
}

bool MainWindow::ConfirmOverwrite(const std::string& name) {
    if (!FileExists(name) || prompts_.AskYesNo(this, "FileExists! Cover it?", "Save Comfirm"))
        return true;
    prompts_.Inform(this, "File not save", "Save Comfirm");
    return false;
}

void MainWindow::OpenDataFile() {
    const auto name = prompts_.AskOpenName(this, state_.OpenDialog1);
    if (!name || !FileExists(*name)) return;
    try {
        const Bytes content = ReadWholeFile(*name);
        auto change =
            LoadDataTextStep(state_.dataGrid, std::string(content.begin(), content.end()), *name);
        ShowDataGrid();
        TakeChange(std::move(change));
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

void MainWindow::SaveDataFile() {
    const auto name = prompts_.AskSaveName(this, state_.SaveDialog1);
    if (!name) return;
    // Data files are only ever created, never replaced.
    if (FileExists(*name)) {
        prompts_.Inform(this, "File not save", "Save Comfirm");
        return;
    }
    if (auto fault = FindUnsavableCell(state_.dataGrid)) {
        prompts_.ShowError(this, "cannot save '" + *name + "': " + *fault, "Error");
        return;
    }
    try {
        const std::string text = DataFileText(state_.dataGrid);
        WriteFileAtomically(*name, Bytes(text.begin(), text.end()));
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

void MainWindow::ShowDataGrid() {
    const QSignalBlocker quiet(dataGridTable);
    const QColor green(0, 128, 0);
    // While a controller of ours runs the widget shows its registers D0 to D63, read only
    // (a double click writes one); state_.dataGrid keeps the data file's texts untouched,
    // and they come back when the controller goes.
    const DebugState* live = OurController();
    gridLive_ = live != nullptr;
    auto heading = [&](int column, int row) {
        const std::string text =
            live && column == 0 ? LiveGridHeading(row) : state_.dataGrid.At(column, row);
        auto* item = new QTableWidgetItem(QString::fromLatin1(text));
        item->setForeground(green);
        return item;
    };
    // A column is as wide as its heading needs ("+15(F)"), 38 pixels at least.
    for (int column = 1; column < DataGrid::ColumnCount; ++column) {
        dataGridTable->setHorizontalHeaderItem(column - 1, heading(column, 0));
        dataGridTable->setColumnWidth(
            column - 1,
            std::max(38, dataGridTable->horizontalHeader()->sectionSizeHint(column - 1)));
    }
    for (int row = 1; row < DataGrid::RowCount; ++row) {
        dataGridTable->setVerticalHeaderItem(row - 1, heading(0, row));
        for (int column = 1; column < DataGrid::ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(QString::fromLatin1(
                live ? LiveGridText(live->values, column, row) : state_.dataGrid.At(column, row)));
            item->setForeground(green);
            if (live) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setToolTip(
                    QString("D%1: double click to write").arg(GridCellRegister(column, row)));
            }
            dataGridTable->setItem(row - 1, column - 1, item);
        }
    }
}

} // namespace torvale
