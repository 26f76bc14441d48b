// The "Watch" tool window: picked devices and registers with their live values and forces.
#include "app/WatchWindow.h"

#include "link/WatchList.h"
#include "runtime/Signals.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace torvale {
namespace {

QString Text(const std::string& text) {
    return QString::fromLatin1(text.c_str());
}

} // namespace

WatchWindow::WatchWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("WatchWindow");
    setWindowTitle("Watch");
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);

    auto* entry = new QHBoxLayout;
    entryText_ = new QLineEdit(this);
    entryText_->setObjectName("WatchEntry");
    entryText_->setPlaceholderText("X0-X7, D5, T3 (or drag from the ladder)");
    entry->addWidget(entryText_, 1);
    auto* add = new QPushButton("Add", this);
    add->setObjectName("WatchAdd");
    entry->addWidget(add);
    auto* remove = new QPushButton("Remove", this);
    remove->setObjectName("WatchRemove");
    entry->addWidget(remove);
    column->addLayout(entry);

    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName("WatchTable");
    table_->setHorizontalHeaderLabels({"Device", "State", "Value", "Force", "Comment"});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int digit = fontMetrics().horizontalAdvance('0');
    for (const auto& [c, digits] : {std::pair{DeviceColumn, 6}, std::pair{StateColumn, 5},
                                    std::pair{ValueColumn, 10}, std::pair{ForceColumn, 6}})
        table_->setColumnWidth(c, digit * digits + 12);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops land on the window, wherever the pointer is over it.
    table_->setAcceptDrops(false);
    table_->viewport()->setAcceptDrops(false);
    column->addWidget(table_, 1);

    status_ = new QLabel(this);
    status_->setObjectName("WatchStatus");
    status_->setWordWrap(true);
    column->addWidget(status_);

    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName("WatchMenu");

    connect(add, &QPushButton::clicked, this, &WatchWindow::AddTyped);
    connect(entryText_, &QLineEdit::returnPressed, this, &WatchWindow::AddTyped);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!SelectedEntries().empty()) emit RemoveAsked(SelectedEntries());
    });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, remove, &QPushButton::click);
    connect(table_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ActOnRow(row, QCursor::pos()); });
    connect(table_, &QTableWidget::customContextMenuRequested, this, [this](QPoint at) {
        const int row = table_->rowAt(at.y());
        if (row >= 0) OfferRowMenu(row, table_->viewport()->mapToGlobal(at));
    });

    resize(420, 320);
}

void WatchWindow::AddTyped() {
    const QString text = entryText_->text().trimmed();
    if (text.isEmpty()) return;
    emit AddAsked(text);
}

void WatchWindow::ShowEntries(const std::vector<int>& entries, const MonitorImage* image,
                              const DebugState* debug) {
    live_ = image && debug;
    static const std::vector<ForceEntry> none;
    const int rows = static_cast<int>(entries.size());
    if (table_->rowCount() != rows || entries != entries_) {
        table_->setRowCount(rows);
        for (int row = 0; row < rows; ++row)
            for (int c = DeviceColumn; c <= CommentColumn; ++c)
                if (!table_->item(row, c)) table_->setItem(row, c, new QTableWidgetItem);
    }
    entries_ = entries;
    for (int row = 0; row < rows; ++row) {
        const WatchRow shown =
            ShowWatchEntry(entries[row], live_ ? image : nullptr, live_ ? &debug->values : nullptr,
                           live_ ? debug->forces : none);
        const std::string comment = commentOf ? commentOf(shown.device) : std::string();
        const std::string texts[] = {shown.device, shown.state, shown.value, shown.force, comment};
        for (int c = DeviceColumn; c <= CommentColumn; ++c) {
            QTableWidgetItem* item = table_->item(row, c);
            // Comments are the user's UTF-8 text; the rest the system's 8-bit names.
            const QString text = c == CommentColumn ? QString::fromUtf8(comment) : Text(texts[c]);
            if (item->text() != text) item->setText(text);
        }
        // The force mark's colour, as on the ladder.
        table_->item(row, ForceColumn)->setForeground(QColor(0xFF, 0x80, 0x00));
    }
    status_->setText(live_ ? QString()
                           : "Values show while connected to a Torvale controller or simulating.");
}

void WatchWindow::ClearEntryText() {
    entryText_->clear();
}

void WatchWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit VisibilityChanged(true);
}

void WatchWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit VisibilityChanged(false);
}

std::vector<int> WatchWindow::SelectedEntries() const {
    std::vector<int> devices;
    for (int row = 0; row < table_->rowCount() && row < static_cast<int>(entries_.size()); ++row)
        if (table_->item(row, DeviceColumn) && table_->item(row, DeviceColumn)->isSelected())
            devices.push_back(entries_[row]);
    return devices;
}

void WatchWindow::ActOnRow(int row, QPoint globalPosition) {
    if (row < 0 || row >= static_cast<int>(entries_.size()) || !live_) return;
    const int signal = entries_[row];
    if (IsWritableEntry(signal))
        emit WriteAsked(signal - RegisterSignalBase);
    else if (IsForceableEntry(signal))
        OfferRowMenu(row, globalPosition);
}

void WatchWindow::OfferRowMenu(int row, QPoint globalPosition) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const int signal = entries_[row];
    rowMenu_->clear();
    if (live_ && IsForceableEntry(signal)) {
        rowMenu_->addAction("Force On", this, [this, signal] { emit ForceAsked(signal, true); })
            ->setObjectName("WatchForceOn");
        rowMenu_->addAction("Force Off", this, [this, signal] { emit ForceAsked(signal, false); })
            ->setObjectName("WatchForceOff");
        rowMenu_->addAction("Release", this, [this, signal] { emit ReleaseAsked(signal); })
            ->setObjectName("WatchRelease");
        rowMenu_->addSeparator();
    }
    if (live_ && IsWritableEntry(signal)) {
        rowMenu_
            ->addAction("Write value\u2026", this,
                        [this, signal] { emit WriteAsked(signal - RegisterSignalBase); })
            ->setObjectName("WatchWrite");
        rowMenu_->addSeparator();
    }
    rowMenu_->addAction("Remove", this, [this, signal] { emit RemoveAsked({signal}); })
        ->setObjectName("WatchRemoveRow");
    rowMenu_->popup(globalPosition);
}

void WatchWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void WatchWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    emit AddAsked(event->mimeData()->text());
}

} // namespace torvale
