// The main window: it owns the document and routes every command to the core.
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "compiler/Build.h"
#include "app/InstructionListWindow.h"
#include "document/Error.h"
#include "editor/CellTools.h"
#include "app/EntryWindow.h"
#include "view/Canvas.h"
#include "app/PaintBox.h"
#include "view/PaintLadder.h"
#include "view/VisibleRows.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

namespace torvale {
namespace {

GridKey GridKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Space: return GridKey::Space;
    case Qt::Key_Delete: return GridKey::Delete;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return GridKey::Backslash; // the same key with Shift
    case Qt::Key_Left: return GridKey::Left;
    case Qt::Key_Right: return GridKey::Right;
    case Qt::Key_Up: return GridKey::Up;
    case Qt::Key_Down: return GridKey::Down;
    default: return GridKey::Other;
    }
}

bool IsInside(const QObject* object, const QWidget* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

} // namespace

MainWindow::MainWindow(UserPrompts& prompts) : prompts_(prompts) {
    setObjectName("Form1");
    setWindowTitle("TORVALE 0.11");
    resize(716, 445);
    setAcceptDrops(true);

    coreFolder = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    InitDataGrid(dataGrid);
    LadderRows = StartRows();

    BuildToolBar1();
    BuildPanel1();
    BuildWorkArea();
    BuildStatusBar();
    BuildMainMenu();
    BuildPopupMenu();
    ShowDataGrid();

    PaintBox1->OnPaint = [this](Canvas& canvas) { PaintLadderSurface(canvas); };
    PaintBox1->BandFor = [this](const QRect& exposed) { return PaintBand(exposed); };
    connect(PaintBox1, &PaintBox::MouseDown, this, &MainWindow::PressOnLadder);
    connect(PaintBox1, &PaintBox::Click, this, &MainWindow::FocusLadderKeys);
    connect(PaintBox1, &PaintBox::DblClick, this, &MainWindow::ReEditCell);
    connect(PaintBox1, &PaintBox::PopupRequested, this,
            [this](QPoint at) { PopupMenu1->popup(at); });
    connect(compilerList, &QListWidget::itemClicked, this, &MainWindow::ShowMessageInTitle);
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->row() > 0 && item->column() > 0)
            dataGrid.At(item->column(), item->row()) = item->text().toLatin1().toStdString();
    });

    // The window previews every key before the focused control sees it.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::AttachWindows(EntryWindow* form2, InstructionListWindow* form3, AboutWindow* form4) {
    entryWindow_ = form2;
    listWindow_ = form3;
    aboutWindow_ = form4;
}

QAction* MainWindow::Action(const std::string& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::ShowDataGrid() {
    const QSignalBlocker quiet(StringGrid1);
    for (int row = 0; row < DataGrid::RowCount; ++row)
        for (int column = 0; column < DataGrid::ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(QString::fromLatin1(dataGrid.At(column, row)));
            item->setForeground(QColor(0, 128, 0));
            if (row == 0 || column == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().color(QPalette::Button));
            }
            StringGrid1->setItem(row, column, item);
        }
}

void MainWindow::UpdateSurfaceSize() { PaintBox1->setFixedSize(SurfaceWidth, SurfaceHeight(editor)); }

void MainWindow::RepaintLadder() {
    UpdateSurfaceSize();
    PaintBox1->update();
}

void MainWindow::WriteStatusPanels() {
    StatusPanels[0]->setText(QString::number(editor.CursorCol));
    StatusPanels[1]->setText(QString::number(editor.CursorRow));
    StatusPanels[2]->setText("End_line_number " + QString::number(editor.EndLine));
}

void MainWindow::PreviewGridKey(GridKey key) {
    switch (ApplyGridKey(editor, key)) {
    case GridCommand::None: break;
    case GridCommand::CursorMoved: RepaintLadder(); break;
    case GridCommand::PlaceHLine: Action("ToolButton8")->trigger(); break;
    case GridCommand::DeleteElement: Action("ToolButton16")->trigger(); break;
    case GridCommand::PlaceVLink: Action("ToolButton7")->trigger(); break;
    }
}

void MainWindow::ScrollRows(int rows) {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() + rows * RowPitch);
}

std::pair<int, int> MainWindow::PaintBand(const QRect& exposed) const {
    const int H = PaintBox1->height();
    const int S = ScrollBox1->viewport()->height();
    const int P = ScrollBox1->verticalScrollBar()->value();
    const auto [first, last] =
        VisibleRows(H, S, P, static_cast<int>(LadderRows.size()), build.RungTable);
    // At least what is in sight; a rung reaching beyond it is painted whole.
    const int top = std::min({exposed.top(), P, first * RowPitch});
    const int bottom = std::max({exposed.bottom() + 1, P + S, (last + 1) * RowPitch});
    return {std::max(top, 0), std::min(bottom, H)};
}

void MainWindow::PaintLadderSurface(Canvas& canvas) {
    LadderScene scene{LadderRows,
                      editor,
                      build.RungTable,
                      build.RungSteps,
                      ScrollBox1->viewport()->height(),
                      ScrollBox1->verticalScrollBar()->value()};
    PaintLadder(canvas, scene);
}

void MainWindow::PressOnLadder(QPoint position, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers, bool doubleClick) {
    HitTest(editor, position.x(), position.y());
    RepaintLadder();
    WriteStatusPanels();

    const Qt::MouseButtons held = QApplication::mouseButtons() | button;
    PressState press;
    press.shift = modifiers & Qt::ShiftModifier;
    press.alt = modifiers & Qt::AltModifier;
    press.ctrl = modifiers & Qt::ControlModifier;
    press.left = held & Qt::LeftButton;
    press.right = held & Qt::RightButton;
    press.middle = held & Qt::MiddleButton;
    press.doubleClick = doubleClick;
    const bool picking = ApplyPick(LadderRows, editor, press);
    PaintBox1->setCursor(picking ? Qt::DragMoveCursor : Qt::ArrowCursor);
}

void MainWindow::FocusLadderKeys() {
    Edit2->setFocus();
    editor.GridKeyFocus = true;
}

void MainWindow::ReEditCell() {
    if (entryWindow_)
        entryWindow_->ReEditCursorCell();
}

void MainWindow::FocusProjectTree() {
    TreeView2->setFocus();
    editor.GridKeyFocus = false;
}

void MainWindow::ShowMessageInTitle() {
    if (QListWidgetItem* line = compilerList->currentItem())
        setWindowTitle(line->text());
}

void MainWindow::ChooseElement(int kind, bool placeAtOnce) {
    editor.PendingKind = kind;
    if (!entryWindow_)
        return;
    if (placeAtOnce)
        entryWindow_->Place();
    else
        entryWindow_->ShowEntry();
}

void MainWindow::DeleteElement() {
    torvale::DeleteElement(LadderRows, editor, editor.CursorCol, editor.CursorRow);
    RepaintLadder();
}

void MainWindow::SetMessagePanelVisible(bool visible) {
    const bool opening = visible && Panel3->isHidden();
    Panel3->setVisible(visible);
    if (!opening)
        return;
    const QList<int> sizes = Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total > 87)
        Splitter1->setSizes({total - 87, 87});
}

void MainWindow::Build() {
    SetMessagePanelVisible(true);
    const bool ranToEnd = BuildProgram(LadderRows, editor, build);
    compilerList->clear();
    for (const auto& line : build.compilerList)
        compilerList->addItem(QString::fromLatin1(line));
    if (!ranToEnd)
        return;
    if (listWindow_)
        listWindow_->ShowInstructionList(build.InstructionList);
    RepaintLadder();
}

void MainWindow::InsertLine() {
    InsertRow(LadderRows, editor);
    RepaintLadder();
}

void MainWindow::DeleteLine() {
    DeleteRow(LadderRows, editor);
    RepaintLadder();
}

void MainWindow::AutoLine() {
    torvale::AutoLine(LadderRows, editor, editor.CursorRow);
    RepaintLadder();
}

void MainWindow::ToggleCheckTarget(bool& showNext, const std::vector<QWidget*>& targets) {
    for (QWidget* target : targets)
        target->setVisible(showNext);
    showNext = !showNext;
}

void MainWindow::ToggleSettings() { ToggleCheckTarget(showNextSetting, {GroupBox1}); }
void MainWindow::ToggleDataGrid() { ToggleCheckTarget(showNextIOconfig, {StringGrid1}); }
void MainWindow::ToggleInstructionList() {
    if (listWindow_)
        ToggleCheckTarget(showNextProgram, {listWindow_});
}
void MainWindow::ToggleMessages() {
    SetMessagePanelVisible(showNextMessages);
    showNextMessages = !showNextMessages;
}

void MainWindow::ToggleProjectView() { Panel1->setVisible(Action("STLView1")->isChecked()); }

void MainWindow::ToggleCompileView() { SetMessagePanelVisible(!Action("CompileView1")->isChecked()); }

void MainWindow::ShowAbout() {
    if (aboutWindow_) {
        aboutWindow_->show();
        aboutWindow_->raise();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key travels up from the focused control; it is mapped once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    const bool keyStartsHere = watched->isWidgetType() && (focus ? watched == focus : watched == this);
    if (event->type() == QEvent::KeyPress && keyStartsHere &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Previewed, not consumed: the focused control still gets the key.
        PreviewGridKey(GridKeyOf(static_cast<QKeyEvent*>(event)->key()));
    } else if (event->type() == QEvent::Wheel && IsInside(watched, ScrollBox1)) {
        // One notch, whatever its distance, scrolls exactly one row; sideways
        // wheels keep scrolling the box their own way.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            ScrollRows(delta < 0 ? 1 : -1);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == TreeView2->viewport()) {
        FocusProjectTree();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first dropped file is loaded.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    LoadProgramFile(urls.first().toLocalFile().toLocal8Bit().toStdString());
}

} // namespace torvale
