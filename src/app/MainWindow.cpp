// The main window: it owns the document and routes every command to the core.
#include "app/MainWindow.h"

#include "app/InstructionListWindow.h"
#include "app/PaintBox.h"
#include "app/WatchWindow.h"
#include "files/DataGridSteps.h"
#include "link/LiveGrid.h"
#include "runtime/ChangeRecorder.h"
#include "serial/Comm.h"
#include "target/CoreImagePlaces.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

namespace torvale {
namespace {

GridKey GridKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Space:
        return GridKey::Space;
    case Qt::Key_Delete:
        return GridKey::Delete;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return GridKey::Backslash; // the same key with Shift
    case Qt::Key_Left:
        return GridKey::Left;
    case Qt::Key_Right:
        return GridKey::Right;
    case Qt::Key_Up:
        return GridKey::Up;
    case Qt::Key_Down:
        return GridKey::Down;
    default:
        return GridKey::Other;
    }
}

bool IsInside(const QObject* object, const QWidget* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// A control that takes typed text: an editable line, text or combo box, or an item
// view whose cells start editing at a key (the data grid). While one has the
// focus, keys are the user's text, never ladder commands.
bool TakesTypedText(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
        if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
            return !plain->isReadOnly();
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            return view->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed);
    }
    return false;
}

} // namespace

MainWindow::MainWindow(UserPrompts& prompts, Settings& settings)
    : prompts_(prompts), settings_(settings) {
    setObjectName("Form1");
    setWindowTitle("TORVALE 0.11");
    resize(716, 445);
    setAcceptDrops(true);

    state_.coreFolders =
        CoreImageFolders(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());

    LoadFlashPreferences();
    LoadZoom();
    BuildMainToolBar();
    BuildProjectPanel();
    BuildWorkArea();
    BuildStatusBar();
    SetUpLink();
    BuildMainMenu();
    BuildPopupMenu();
    ShowDataGrid();
    RestoreWindowPlace();
    ShowHistoryState();
    // Nothing on the screen waits for these: asking the system for its serial
    // ports takes longer than all of the first paint.
    AfterFirstPaint([this] { BuildScratchTree(); });
    AfterFirstPaint([this] { ListSerialPorts(); });

    ladderSurface->OnPaint = [this](Canvas& canvas) { PaintLadderSurface(canvas); };
    ladderSurface->BandFor = [this](const QRect& exposed) { return PaintBand(exposed); };
    ladderSurface->TipAt = [this](QPoint at) { return CommentTipAt(at); };
    connect(ladderSurface, &PaintBox::MouseDown, this, &MainWindow::PressOnLadder);
    connect(ladderSurface, &PaintBox::MouseDrag, this, &MainWindow::DragOnLadder);
    connect(ladderSurface, &PaintBox::Click, this, &MainWindow::FocusLadderKeys);
    connect(ladderSurface, &PaintBox::DblClick, this, &MainWindow::ReEditCell);
    connect(ladderSurface, &PaintBox::PopupRequested, this,
            [this](QPoint at) { ladderMenu->popup(at); });
    connect(messageList, &QListWidget::itemClicked, this, &MainWindow::ShowMessageInTitle);
    connect(ladderSurface, &PaintBox::DraggedOut, this, &MainWindow::DragDevicesOut);
    connect(dataGridTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Live values are shown, never kept: the data file's texts stay in state_.dataGrid.
        if (gridLive_) return;
        TakeChange(DataCellStep(state_.dataGrid, item->column() + 1, item->row() + 1,
                                item->text().toLatin1().toStdString()));
    });
    // A double click on a live cell writes its register; offline it edits the cell as ever.
    connect(dataGridTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (gridLive_) WriteRegisterValue(GridCellRegister(column + 1, row + 1), dataGridTable);
    });

    // The window previews every key before the focused control sees it.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // Children go after this body; the Watch window's hiding must not reach a session gone.
    if (watchWindow_) watchWindow_->disconnect(this);
    comm_->Close();
    qApp->removeEventFilter(this);
}

void MainWindow::AttachWindows(EntryWindow* entryWindow, InstructionListWindow* listWindow,
                               AboutWindow* aboutWindow) {
    entryWindow_ = entryWindow;
    listWindow_ = listWindow;
    aboutWindow_ = aboutWindow;
    // Closed by its title bar, the list is shown again by the next "Program" press.
    if (listWindow_)
        connect(listWindow_, &InstructionListWindow::Closed, this, [this] {
            state_.showNextProgram = true;
            Action("ToolButton24")->setChecked(false);
        });
}

void MainWindow::AfterFirstPaint(std::function<void()> work) {
    afterFirstPaint_.push_back(std::move(work));
    if (painted_ && afterFirstPaint_.size() == 1)
        QTimer::singleShot(0, this, &MainWindow::RunAfterFirstPaint);
}

void MainWindow::RunAfterFirstPaint() {
    // Work may queue more work; it runs in this pass too.
    for (std::size_t i = 0; i < afterFirstPaint_.size(); ++i) {
        auto work = std::move(afterFirstPaint_[i]);
        work();
    }
    afterFirstPaint_.clear();
}

QAction* MainWindow::Action(const std::string& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key travels up from the focused control; it is mapped once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    const bool keyStartsHere =
        watched->isWidgetType() && (focus ? watched == focus : watched == this);
    if (event->type() == QEvent::KeyPress && keyStartsHere &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Previewed, not consumed: the focused control still gets the key.
        const auto* key = static_cast<QKeyEvent*>(event);
        const GridKey gridKey = GridKeyOf(key->key());
        const bool arrow = gridKey == GridKey::Left || gridKey == GridKey::Right ||
                           gridKey == GridKey::Up || gridKey == GridKey::Down;
        if (TakesTypedText(focus)) {
        } else if (arrow && (key->modifiers() & Qt::ShiftModifier) && state_.editor.GridKeyFocus) {
            ExtendSelection(gridKey == GridKey::Left    ? -1
                            : gridKey == GridKey::Right ? 1
                                                        : 0,
                            gridKey == GridKey::Up     ? -1
                            : gridKey == GridKey::Down ? 1
                                                       : 0);
            return true;
        } else {
            PreviewGridKey(gridKey);
        }
    } else if (event->type() == QEvent::ShortcutOverride && watched == keySink) {
        // The ladder's key sink is a read-only line: Ctrl+C and the like are
        // the Edit menu's, never the line's own.
        return true;
    } else if (event->type() == QEvent::Wheel && IsInside(watched, ladderScroll)) {
        // One notch, whatever its distance, scrolls exactly one row; sideways
        // wheels keep scrolling the box their own way.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            ScrollRows(delta < 0 ? 1 : -1);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == projectTree->viewport()) {
        FocusProjectTree();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first dropped file is loaded.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    LoadProgramFile(urls.first().toLocalFile().toLocal8Bit().toStdString());
}

} // namespace torvale
