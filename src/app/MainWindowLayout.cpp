// MainWindow's components and their layout: tool bars, project tree, port settings, work area.
#include "app/MainWindow.h"

#include "app/Latin1Validator.h"
#include "app/PaintBox.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace torvale {
namespace {

const QColor GridGreen(0, 128, 0);

// The grid keeps 8-bit texts, so its editor takes Latin-1 characters only.
class Latin1Delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(MakeLatin1Validator(line));
        return editor;
    }
};

QTreeWidgetItem* TreeItem(QTreeWidgetItem* parent, const QString& text) {
    return new QTreeWidgetItem(parent, QStringList{text});
}

} // namespace

QAction* MainWindow::AddAction(const std::string& name, const QString& caption, int picture) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromStdString(name));
    if (picture >= 0) action->setIcon(images_.Icon(picture));
    actions_[name] = action;
    return action;
}

void MainWindow::BuildMainToolBar() {
    mainToolBar = addToolBar("ToolBar1");
    mainToolBar->setObjectName("ToolBar1");
    mainToolBar->setMovable(false);
    mainToolBar->setIconSize(QSize(ImageSize, ImageSize));

    struct Button {
        const char* name;
        int picture;
        const char* hint;
        int kind; // PendingKind it sets, or -1 for a command
        bool placeAtOnce;
        bool separatorAfter;
    };
    static const Button buttons[] = {
        {"ToolButton1", PicBlankPage, "New", -1, false, false},
        {"ToolButton5", PicOpenFolder, "Open", -1, false, false},
        {"ToolButton2", PicSave, "Save", -1, false, true},
        {"ToolButton18", PicBuild, "Build", -1, false, true},
        {"ToolButton30", PicConnect, "Connect", -1, false, false},
        {"ToolButton31", PicDisconnect, "Disconnect", -1, false, true},
        {"ToolButton3", PicContactNO, "Normally open contact", KindContactNO, false, false},
        {"ToolButton4", PicContactNC, "Normally closed contact", KindContactNC, false, false},
        {"ToolButton12", PicContactRise, "Rising-edge contact", KindContactRise, false, false},
        {"ToolButton13", PicContactFall, "Falling-edge contact", KindContactFall, false, true},
        {"ToolButton7", PicVLine, "Vertical line", KindVLink, true, false},
        {"ToolButton8", PicHLine, "Horizontal line", KindHLine, true, false},
        {"ToolButton11", PicSlash, "INV", KindInv, true, true},
        {"ToolButton9", PicCoil, "Coil", KindOutCoil, false, false},
        {"ToolButton16", PicDel, "Delete element", -1, false, true},
        {"ToolButton19", PicCmpEq, "Compare =", KindCmpEq, false, false},
        {"ToolButton20", PicCmpGt, "Compare >", KindCmpGt, false, false},
        {"ToolButton23", PicCmpLt, "Compare <", KindCmpLt, false, false},
        {"ToolButton25", PicCmpNe, "Compare <>", KindCmpNe, false, false},
        {"ToolButton26", PicCmpLe, "Compare <=", KindCmpLe, false, false},
        {"ToolButton27", PicCmpGe, "Compare >=", KindCmpGe, false, true},
        {"ToolButton10", PicFuncCoil, "Function coil", KindFuncCoil, false, false},
        {"ToolButton29", PicWordBox, "Instruction box", KindWordBox, false, false},
    };
    for (const Button& button : buttons) {
        QAction* action = AddAction(button.name, "", button.picture);
        action->setToolTip(button.hint);
        mainToolBar->addAction(action);
        if (button.kind >= 0) {
            const int kind = button.kind;
            const bool atOnce = button.placeAtOnce;
            connect(action, &QAction::triggered, this,
                    [this, kind, atOnce] { ChooseElement(kind, atOnce); });
        }
        if (button.separatorAfter) mainToolBar->addSeparator();
    }
    connect(Action("ToolButton1"), &QAction::triggered, this, &MainWindow::NewProgram);
    connect(Action("ToolButton5"), &QAction::triggered, this, &MainWindow::OpenProgram);
    connect(Action("ToolButton2"), &QAction::triggered, this, &MainWindow::SaveProgram);
    connect(Action("ToolButton16"), &QAction::triggered, this, &MainWindow::DeleteElement);
    connect(Action("ToolButton18"), &QAction::triggered, this, &MainWindow::Build);
    // Build has no menu item: its key is shown in the button's hint.
    Action("ToolButton18")->setShortcut(Qt::Key_F9);
    Action("ToolButton18")->setToolTip("Build (F9)");
    Action("ToolButton31")->setEnabled(false); // disconnect: nothing is connected at start
}

void MainWindow::BuildProjectPanel() {
    projectPanel = new QWidget;
    projectPanel->setObjectName("Panel1");
    projectPanel->setMinimumWidth(115);
    auto* column = new QVBoxLayout(projectPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    projectTitle = new QLabel("ProjectView");
    projectTitle->setObjectName("Panel2");
    projectTitle->setFrameShape(QFrame::Panel);
    projectTitle->setFrameShadow(QFrame::Raised);
    column->addWidget(projectTitle);

    projectTree = new QTreeWidget;
    projectTree->setObjectName("TreeView2");
    projectTree->setHeaderHidden(true);
    projectTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    projectTree->setIndentation(12);
    // Every row is one line in one font: the tree takes all its row heights
    // from the first row instead of measuring each text before the first paint.
    projectTree->setUniformRowHeights(true);
    // The tree gives way first when the message panel opens in a small window.
    projectTree->setMinimumHeight(24);
    auto* root = new QTreeWidgetItem(projectTree, QStringList{"TORVALE"});
    TreeItem(TreeItem(root, "Program"), "Ladder");
    auto* system = TreeItem(root, "System");
    TreeItem(system, "Memory");
    TreeItem(system, "IO");
    auto* cmdList = TreeItem(root, "CmdList");
    const std::pair<const char*, QStringList> groups[] = {
        {"Basic", {"LD",  "LDI", "AND", "ANI",  "OR",   "ORI", "LDP", "LDF", "OUT",
                   "SET", "RST", "INV", "ANDP", "ANDF", "ORP", "ORF", "PLS", "PLF",
                   "ANB", "ORB", "MC",  "MCR",  "MPS",  "MRD", "MPP", "NOP", "END"}},
        {"Logic",
         {"LD=", "LD>", "LD<", "LD<>", "LD<=", "LD>=", "AND=", "AND>", "AND<", "AND<>",
          "AND<=", "AND>=", "OR=", "OR>", "OR<", "OR<>", "OR<=", "OR>="}},
        {"Math",
         {"MOV", "ADD", "SUB", "MUL", "DIV", "INC", "DEC", "NEG", "WAND", "WOR", "WXOR", "CMP"}},
        {"Others", {}},
    };
    for (const auto& [group, items] : groups) {
        auto* groupItem = TreeItem(cmdList, group);
        for (const QString& item : items)
            TreeItem(groupItem, item);
    }
    projectTree->expandAll();
    connect(projectTree, &QTreeWidget::itemCollapsed, projectTree, &QTreeWidget::expandItem);
    projectTree->viewport()->installEventFilter(this);
    column->addWidget(projectTree, 1);

    portSettings = new QGroupBox("com setting");
    portSettings->setObjectName("GroupBox1");
    auto* form = new QFormLayout(portSettings);
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(1);
    auto combo = [&](const char* name, const char* label, const QString& text,
                     const QStringList& items, bool enabled, const QString& widest = {}) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        box->setEditable(true);
        // Wide enough for its longest entry ("COM1", "115200") in the window's font,
        // or for the widest text a user types, measured as an entry would be.
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (!widest.isEmpty()) box->addItem(widest);
        const int width = std::max(56, box->sizeHint().width());
        box->clear();
        box->addItems(items);
        box->setEditText(text);
        box->setEnabled(enabled);
        box->setMinimumWidth(width);
        box->setFixedHeight(20);
        form->addRow(label, box);
        return box;
    };
    portBox = combo("ComboBox1", "Com:", "COM1", {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"},
                    true, "/dev/ttyUSB0");
    baudRateBox = combo("ComboBox2", "BaudRate:", "9600",
                        {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
                         "56000", "57600", "115200"},
                        true);
    parityBox =
        combo("ComboBox3", "Parity:", "None", {"NONE", "ODD", "EVEN", "MARK", "SPACE"}, false);
    byteSizeBox = combo("ComboBox4", "ByteSize:", "8", {"5", "6", "7", "8"}, false);
    stopBitsBox = combo("ComboBox5", "StopBits", "1", {"1", "2"}, false);
    column->addWidget(portSettings);

    checkButtons = new QWidget;
    checkButtons->setObjectName("ToolBar2");
    auto* buttons = new QGridLayout(checkButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    struct Check {
        const char* name;
        const char* caption;
        int picture;
        void (MainWindow::*click)();
    };
    const Check checks[] = {
        {"ToolButton21", "Setting", PicPortSetting, &MainWindow::ToggleSettings},
        {"ToolButton22", "IOconfig", PicDataGrid, &MainWindow::ToggleDataGrid},
        {"ToolButton24", "Program", PicCmdList, &MainWindow::ToggleInstructionList},
        {"ToolButton15", "", PicMessages, &MainWindow::ToggleMessages},
    };
    int place = 0;
    for (const Check& check : checks) {
        QAction* action = AddAction(check.name, check.caption, check.picture);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, check.click);
        auto* button = new QToolButton;
        button->setObjectName(check.name);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setAutoRaise(true);
        buttons->addWidget(button, place / 2, place % 2);
        ++place;
    }
    column->addWidget(checkButtons);
}

// The compiler's scratch tree: never shown, never enabled.
void MainWindow::BuildScratchTree() {
    scratchTree = new QTreeWidget(projectTitle);
    scratchTree->setObjectName("TreeView1");
    scratchTree->hide();
    scratchTree->setEnabled(false);
}

void MainWindow::BuildWorkArea() {
    workArea = new QWidget;
    workArea->setObjectName("Panel4");
    auto* column = new QVBoxLayout(workArea);
    column->setContentsMargins(0, 0, 0, 0);

    ladderSplitter = new QSplitter(Qt::Vertical);
    ladderSplitter->setObjectName("Splitter4");
    ladderSplitter->setChildrenCollapsible(false);
    column->addWidget(ladderSplitter);

    ladderScroll = new QScrollArea;
    ladderScroll->setObjectName("ScrollBox1");
    ladderScroll->setWidgetResizable(false);
    ladderScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ladderScroll->viewport()->installEventFilter(this);
    ladderScroll->viewport()->setAutoFillBackground(true);
    QPalette face = ladderScroll->viewport()->palette();
    face.setColor(QPalette::Window, QColor::fromRgb(FaceColour));
    ladderScroll->viewport()->setPalette(face);
    ladderSurface = new PaintBox;
    ladderSurface->SetZoom(state_.zoom);
    ladderScroll->verticalScrollBar()->setSingleStep(RowPitch * state_.zoom);
    ladderSurface->setFixedSize(SurfaceWidth * state_.zoom,
                                SurfaceHeight(state_.editor) * state_.zoom);
    ladderScroll->setWidget(ladderSurface);
    ladderSplitter->addWidget(ladderScroll);

    // The heading row and column of the data grid are the table's own headers,
    // so they stay in place while the values scroll: table cell (r, c) shows
    // data cell (c + 1, r + 1).
    dataGridTable = new QTableWidget(DataGrid::RowCount - 1, DataGrid::ColumnCount - 1);
    dataGridTable->setObjectName("StringGrid1");
    dataGridTable->verticalHeader()->setFixedWidth(40);
    dataGridTable->horizontalHeader()->setFixedHeight(16);
    for (QHeaderView* header :
         {dataGridTable->horizontalHeader(), dataGridTable->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setMinimumSectionSize(1);
    }
    for (int c = 0; c < DataGrid::ColumnCount - 1; ++c)
        dataGridTable->setColumnWidth(c, 38);
    for (int r = 0; r < DataGrid::RowCount - 1; ++r)
        dataGridTable->setRowHeight(r, 16);
    QFont gridFont("Liberation Sans"); // Arial's metrics
    gridFont.setPixelSize(11);
    dataGridTable->setFont(gridFont);
    dataGridTable->setTextElideMode(Qt::ElideNone);
    dataGridTable->setStyleSheet("QTableWidget::item { padding: 0px; }");
    dataGridTable->setSelectionMode(QAbstractItemView::ContiguousSelection);
    dataGridTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dataGridTable->setItemDelegate(new Latin1Delegate(dataGridTable));
    dataGridTable->setMinimumHeight(20);
    ladderSplitter->addWidget(dataGridTable);
    ladderSplitter->setStretchFactor(0, 1);
    ladderSplitter->setStretchFactor(1, 0);
    ladderSplitter->setSizes({300, 54});

    // A 9 x 9 sink for the keyboard: the drawing surface itself takes no focus.
    keySink = new QLineEdit(workArea);
    keySink->setObjectName("Edit2");
    keySink->setReadOnly(true);
    keySink->setFrame(false);
    keySink->setGeometry(0, 0, 9, 9);
    keySink->raise();

    messagePanel = new QWidget;
    messagePanel->setObjectName("Panel3");
    auto* messages = new QVBoxLayout(messagePanel);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(0);
    messages->addWidget(new QLabel("compiler message"));
    messageList = new QListWidget;
    messageList->setObjectName("compilerList");
    messages->addWidget(messageList);
    messagePanel->hide();

    sideSplitter = new QSplitter(Qt::Horizontal);
    sideSplitter->setObjectName("Splitter2");
    sideSplitter->setChildrenCollapsible(false);
    sideSplitter->addWidget(projectPanel);
    sideSplitter->addWidget(workArea);
    sideSplitter->setStretchFactor(1, 1);
    // 129 pixels, or what the port settings need to show their labels and
    // entries whole in the window's font.
    const int sideWidth = std::max(129, portSettings->sizeHint().width() +
                                            projectPanel->layout()->contentsMargins().left() +
                                            projectPanel->layout()->contentsMargins().right());
    sideSplitter->setSizes({sideWidth, 716 - sideWidth});

    messageSplitter = new QSplitter(Qt::Vertical);
    messageSplitter->setObjectName("Splitter1");
    messageSplitter->setChildrenCollapsible(false);
    messageSplitter->addWidget(sideSplitter);
    messageSplitter->addWidget(messagePanel);
    messageSplitter->setStretchFactor(0, 1);
    messageSplitter->setSizes({300, 87});
    setCentralWidget(messageSplitter);
}

void MainWindow::BuildStatusBar() {
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel;
        statusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        statusPanels[i]->setMinimumWidth(50);
        statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 2) {
            statusPanels[i]->setFixedWidth(50);
            statusPanels[i]->setAlignment(Qt::AlignCenter);
        }
        statusBar()->addWidget(statusPanels[i], i == 2 ? 1 : 0);
    }
    // Beside the three panels: the title bar keeps showing the messages clicked.
    documentPanel = new QLabel;
    documentPanel->setObjectName("StatusPanel3");
    documentPanel->setFrameShape(QFrame::StyledPanel);
    statusBar()->addPermanentWidget(documentPanel);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
}

} // namespace torvale
