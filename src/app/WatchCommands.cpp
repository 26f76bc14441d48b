// MainWindow's Watch window and live data grid: the list of each program, its registers
// read while the window shows, the values after every reply, the drag from the ladder.
#include "app/MainWindow.h"

#include "app/PaintBox.h"
#include "app/Settings.h"
#include "app/Simulation.h"
#include "app/WatchWindow.h"
#include "document/Error.h"
#include "link/LiveGrid.h"
#include "link/WatchList.h"
#include "serial/MonitorSession.h"

#include <QAction>
#include <QDrag>
#include <QMimeData>
#include <QScreen>
#include <QTableWidget>

namespace torvale {
namespace {

QString Text(const std::string& text) {
    return QString::fromLatin1(text.c_str());
}

KeptWatchLists ReadKeptLists(const Settings& settings) {
    const QStringList stored = settings.Value(setting::WatchLists);
    KeptWatchLists lists;
    for (int i = 0; i + 1 < stored.size(); i += 2)
        lists.emplace_back(stored[i].toLocal8Bit().toStdString(),
                           stored[i + 1].toLatin1().toStdString());
    return lists;
}

} // namespace

void MainWindow::ShowWatch() {
    if (!watchWindow_) {
        watchWindow_ = new WatchWindow(this);
        watchWindow_->commentOf = [this](const std::string& name) {
            const auto device = ParseDevice(name);
            const std::string* comment = device ? CommentOf(state_.comments, *device) : nullptr;
            return comment ? *comment : std::string();
        };
        connect(watchWindow_, &WatchWindow::AddAsked, this, &MainWindow::AddWatchEntries);
        connect(watchWindow_, &WatchWindow::RemoveAsked, this, &MainWindow::RemoveWatchEntries);
        connect(watchWindow_, &WatchWindow::WriteAsked, this,
                [this](int number) { WriteRegisterValue(number, watchWindow_); });
        connect(watchWindow_, &WatchWindow::ForceAsked, this, &MainWindow::ForceDevice);
        connect(watchWindow_, &WatchWindow::ReleaseAsked, this, &MainWindow::ReleaseDevice);
        connect(watchWindow_, &WatchWindow::VisibilityChanged, this,
                &MainWindow::FeedWatchedRegisters);
        // Beside the main window where the screen has room, else over its right edge.
        const QRect screen = this->screen()->availableGeometry();
        const QRect frame = frameGeometry();
        const int right = frame.right() + 8;
        watchWindow_->move(right + watchWindow_->frameGeometry().width() <= screen.right()
                               ? QPoint(right, frame.top() + 80)
                               : mapToGlobal(QPoint(width() - watchWindow_->width() - 24, 200)));
    }
    watchWindow_->show();
    watchWindow_->raise();
    ShowLiveValues();
}

void MainWindow::AddWatchEntries(const QString& text) {
    std::vector<int> added;
    try {
        added = ParseWatchEntries(text.toLatin1().toStdString());
    } catch (const TorvaleError& error) {
        prompts_.ShowError(watchWindow_, error.what(), "Watch");
        return;
    }
    const std::size_t before = state_.watchEntries.size();
    torvale::AddWatchEntries(state_.watchEntries, added);
    if (state_.watchEntries.size() == MaxWatchEntries && before + added.size() > MaxWatchEntries)
        prompts_.Inform(watchWindow_,
                        "The Watch window holds " + std::to_string(MaxWatchEntries) +
                            " entries at most; remove some to add others.",
                        "Watch");
    if (watchWindow_) watchWindow_->ClearEntryText();
    WatchEntriesChanged();
}

void MainWindow::RemoveWatchEntries(const std::vector<int>& devices) {
    std::erase_if(state_.watchEntries, [&](int entry) {
        return std::find(devices.begin(), devices.end(), entry) != devices.end();
    });
    WatchEntriesChanged();
}

void MainWindow::WatchEntriesChanged() {
    // Kept by the program's file; an untitled program's list lives until it is saved.
    if (!state_.programName.empty()) {
        KeptWatchLists lists = ReadKeptLists(settings_);
        KeepWatchList(lists, state_.programName, WatchEntriesText(state_.watchEntries));
        QStringList stored;
        for (const auto& [program, text] : lists)
            stored << QString::fromLocal8Bit(program.c_str()) << Text(text);
        settings_.SetValue(setting::WatchLists, stored);
    }
    FeedWatchedRegisters();
    ShowLiveValues();
}

void MainWindow::LoadWatchEntries() {
    // A new program (no name) starts with an empty list.
    state_.watchEntries =
        ReadWatchEntriesText(KeptWatchList(ReadKeptLists(settings_), state_.programName));
    FeedWatchedRegisters();
    ShowLiveValues();
}

void MainWindow::FeedWatchedRegisters() {
    // The line carries the reads only while someone looks at them.
    const std::vector<RegisterRef> refs = watchWindow_ && watchWindow_->isVisible()
                                              ? WatchedRegisters(state_.watchEntries)
                                              : std::vector<RegisterRef>{};
    monitorSession_->Watch(refs);
    if (simulation_) simulation_->Session().Watch(refs);
}

void MainWindow::ShowLiveValues() {
    const DebugState* debug = OurController();
    if ((debug != nullptr) != gridLive_)
        ShowDataGrid();
    else if (gridLive_)
        ShowLiveGridTexts();
    if (watchWindow_ && watchWindow_->isVisible())
        watchWindow_->ShowEntries(state_.watchEntries, debug ? ShownImage() : nullptr, debug);
}

void MainWindow::ShowLiveGridTexts() {
    const DebugState* debug = OurController();
    if (!debug) return;
    for (int row = 1; row < DataGrid::RowCount; ++row)
        for (int column = 1; column < DataGrid::ColumnCount; ++column)
            if (QTableWidgetItem* item = dataGridTable->item(row - 1, column - 1)) {
                const QString text = Text(LiveGridText(debug->values, column, row));
                if (item->text() != text) item->setText(text);
            }
}

void MainWindow::DragDevicesOut(QPoint pressedAt) {
    if (!watchWindow_ || !watchWindow_->isVisible()) return;
    EditorState pressed = state_.editor;
    HitTest(pressed, pressedAt.x(), pressedAt.y());
    const std::vector<int> devices =
        CellWatchEntries(state_.LadderRows, state_.editor, pressed.CursorRow, pressed.CursorCol);
    if (devices.empty()) return;
    // The drag carries the cell's devices; it selects nothing on the way out.
    ClearSelection();
    state_.editor.CursorCol = pressed.CursorCol;
    state_.editor.CursorRow = pressed.CursorRow;
    RepaintLadder();
    auto* data = new QMimeData;
    data->setText(Text(WatchEntriesText(devices)));
    auto* drag = new QDrag(ladderSurface);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

} // namespace torvale
