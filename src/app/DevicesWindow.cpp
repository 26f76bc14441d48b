// The "Devices" tool window: every device the ladder uses, each place and role, and the findings.
#include "app/DevicesWindow.h"

#include "app/DevicesModel.h"
#include "app/MessageBox.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace torvale {
namespace {

// A refresh that took longer than this waits for the edits to pause.
constexpr int InstantMs = 30;
constexpr int LongestPauseMs = 1000;

QString FindingText(const Finding& finding) {
    const QString name = QString::fromLatin1(finding.device.Name());
    // A long ladder's coil may be driven in thousands of places: the first few name them.
    constexpr std::size_t PlacesNamed = 8;
    QString items;
    for (std::size_t i = 0; i < finding.items.size() && i < PlacesNamed; ++i)
        items += ' ' + QString::fromLatin1(finding.items[i]);
    if (finding.items.size() > PlacesNamed) items += " ...";
    switch (finding.kind) {
    case FindingKind::DoubleCoil:
        return name +
               QString(": driven by OUT in %1 places (row,column:").arg(finding.items.size()) +
               items + ")";
    case FindingKind::NeverWritten:
        return name + ": read but never written";
    case FindingKind::Presets:
        return name + ": given different presets (" + items.trimmed() + ")";
    }
    return name;
}

} // namespace

// A tool window of its owner, like the instruction list: above the owner alone.
DevicesWindow::DevicesWindow(QWidget* owner, const RowList& rows, const EditorState& editor,
                             const DeviceComments& comments)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      rows_(rows), editor_(editor) {
    setObjectName("DevicesWindow");
    setWindowTitle("Devices");
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + TitleBarAllowance);
    resize(620, 420);

    model_ = new DevicesModel(this, comments);
    table_ = new QTableView(this);
    table_->setObjectName("DeviceTable");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the Comment column edits: typing over it, F2, or a double click there.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->verticalHeader()->hide();
    // Rows of one height: a long ladder's hundreds of thousands of places cost nothing to lay out.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {64, 48, 56, 96, 160};
    for (int c = 0; c < 5; ++c)
        table_->setColumnWidth(c, widths[c]);
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const DeviceUse* use = model_->UseAt(index.row());
        if (use && index.column() != DevicesModel::CommentColumn)
            emit PlaceChosen(use->row, use->column);
    });

    findings_ = new QListWidget(this);
    findings_->setObjectName("DeviceFindings");
    connect(findings_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        emit PlaceChosen(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    summary_ = new QLabel(this);
    summary_->setObjectName("DeviceSummary");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(findings_);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter, 1);
    layout->addWidget(summary_);

    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    connect(refresh_, &QTimer::timeout, this, &DevicesWindow::Refresh);
}

void DevicesWindow::DocumentChanged() {
    stale_ = true;
    if (!isVisible()) return;
    refresh_->start(lastRefreshMs_ < InstantMs ? 0 : std::min(lastRefreshMs_, LongestPauseMs));
}

void DevicesWindow::CommentsChanged() {
    model_->ShowComments();
    DocumentChanged();
}

void DevicesWindow::showEvent(QShowEvent* event) {
    // First shown beside its owner where the screen has room, so the ladder stays in sight.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        const QRect owner = parentWidget()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        if (screen && owner.right() + 8 + width() <= screen->availableGeometry().right())
            move(owner.right() + 8, owner.top());
    }
    QWidget::showEvent(event);
    if (stale_) Refresh();
}

void DevicesWindow::Refresh() {
    QElapsedTimer clock;
    clock.start();
    refresh_->stop();
    // The place selected and the scroll survive the new list.
    std::optional<DeviceUse> selected;
    if (const QModelIndex current = table_->currentIndex(); current.isValid())
        if (const DeviceUse* use = model_->UseAt(current.row())) selected = *use;
    const int scroll = table_->verticalScrollBar()->value();
    const int column = std::max(0, table_->currentIndex().column());

    model_->Show(MakeCrossReference(rows_, editor_));
    ShowFindings();

    table_->verticalScrollBar()->setValue(scroll);
    if (selected) {
        const auto& uses = model_->Reference().uses;
        const auto at = std::find_if(uses.begin(), uses.end(), [&](const DeviceUse& use) {
            return use.device == selected->device && use.row == selected->row &&
                   use.column == selected->column && use.role == selected->role;
        });
        if (at != uses.end())
            table_->setCurrentIndex(model_->index(static_cast<int>(at - uses.begin()), column));
    }
    stale_ = false;
    lastRefreshMs_ = static_cast<int>(clock.elapsed());
}

void DevicesWindow::ShowFindings() {
    const CrossReference& reference = model_->Reference();
    findings_->clear();
    for (const Finding& finding : reference.findings) {
        // The place a double click goes to: the first coil of a double coil, else the first use.
        const auto first =
            std::lower_bound(reference.uses.begin(), reference.uses.end(), finding.device,
                             [](const DeviceUse& use, const Device& device) {
                                 return DeviceBefore(use.device, device);
                             });
        auto place = first;
        if (finding.kind == FindingKind::DoubleCoil)
            place = std::find_if(first, reference.uses.end(),
                                 [](const DeviceUse& use) { return use.role == DeviceRole::Coil; });
        if (place == reference.uses.end()) place = first;
        const int row = place != reference.uses.end() ? place->row : 0;
        const int column = place != reference.uses.end() ? place->column : 0;
        auto* item = new QListWidgetItem(FindingText(finding), findings_);
        item->setData(Qt::UserRole, row);
        item->setData(Qt::UserRole + 1, column);
    }
    std::size_t devices = 0;
    for (std::size_t i = 0; i < reference.uses.size(); ++i)
        devices += i == 0 || !(reference.uses[i].device == reference.uses[i - 1].device);
    summary_->setText(QString("%1 devices, %2 places, %3 findings")
                          .arg(devices)
                          .arg(reference.uses.size())
                          .arg(reference.findings.size()));
}

} // namespace torvale
