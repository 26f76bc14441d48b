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
    if (picture >= 0)
        action->setIcon(images_.Icon(picture));
    actions_[name] = action;
    return action;
}

void MainWindow::BuildToolBar1() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(ImageSize, ImageSize));

    struct Button {
        const char* name;
        int picture;
        const char* hint;
        int kind;          // PendingKind it sets, or -1 for a command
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
        ToolBar1->addAction(action);
        if (button.kind >= 0) {
            const int kind = button.kind;
            const bool atOnce = button.placeAtOnce;
            connect(action, &QAction::triggered, this, [this, kind, atOnce] {
                ChooseElement(kind, atOnce);
            });
        }
        if (button.separatorAfter)
            ToolBar1->addSeparator();
    }
    connect(Action("ToolButton5"), &QAction::triggered, this, &MainWindow::OpenProgram);
    connect(Action("ToolButton2"), &QAction::triggered, this, &MainWindow::SaveProgram);
    connect(Action("ToolButton16"), &QAction::triggered, this, &MainWindow::DeleteElement);
    connect(Action("ToolButton18"), &QAction::triggered, this, &MainWindow::Build);
    Action("ToolButton1")->setEnabled(false); // no command starts a new document
    Action("ToolButton31")->setEnabled(false); // disconnect: nothing is connected at start
}

void MainWindow::BuildPanel1() {
    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumWidth(115);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    Panel2 = new QLabel("ProjectView");
    Panel2->setObjectName("Panel2");
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    column->addWidget(Panel2);

    // The compiler's scratch tree: never shown, never enabled.
    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setObjectName("TreeView1");
    TreeView1->hide();
    TreeView1->setEnabled(false);

    TreeView2 = new QTreeWidget;
    TreeView2->setObjectName("TreeView2");
    TreeView2->setHeaderHidden(true);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setIndentation(12);
    // The tree gives way first when the message panel opens in a small window.
    TreeView2->setMinimumHeight(24);
    auto* root = new QTreeWidgetItem(TreeView2, QStringList{"TORVALE"});
    TreeItem(TreeItem(root, "Program"), "Ladder");
    auto* system = TreeItem(root, "System");
    TreeItem(system, "Memory");
    TreeItem(system, "IO");
    auto* cmdList = TreeItem(root, "CmdList");
    const std::pair<const char*, QStringList> groups[] = {
        {"Basic", {"LD",  "LDI", "AND", "ANI", "OR",  "ORI", "LDP", "LDF", "OUT",
                   "SET", "RST", "INV", "ANDP", "ANDF", "ORP", "ORF", "PLS", "PLF",
                   "ANB", "ORB", "MC",  "MCR", "MPS", "MRD", "MPP", "NOP", "END"}},
        {"Logic", {"LD=", "LD>", "LD<", "LD<>", "LD<=", "LD>=", "AND=", "AND>", "AND<",
                   "AND<>", "AND<=", "AND>=", "OR=", "OR>", "OR<", "OR<>", "OR<=", "OR>="}},
        {"Math", {"MOV", "ADD", "SUB", "MUL", "DIV", "INC", "DEC", "NEG", "WAND", "WOR", "WXOR",
                  "CMP"}},
        {"Others", {}},
    };
    for (const auto& [group, items] : groups) {
        auto* groupItem = TreeItem(cmdList, group);
        for (const QString& item : items)
            TreeItem(groupItem, item);
    }
    TreeView2->expandAll();
    connect(TreeView2, &QTreeWidget::itemCollapsed, TreeView2, &QTreeWidget::expandItem);
    TreeView2->viewport()->installEventFilter(this);
    column->addWidget(TreeView2, 1);

    GroupBox1 = new QGroupBox("com setting");
    GroupBox1->setObjectName("GroupBox1");
    auto* form = new QFormLayout(GroupBox1);
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(1);
    auto combo = [&](const char* name, const char* label, const QString& text,
                     const QStringList& items, bool enabled) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        box->setEditable(true);
        box->addItems(items);
        box->setEditText(text);
        box->setEnabled(enabled);
        box->setMinimumWidth(56);
        box->setFixedHeight(20);
        form->addRow(label, box);
        return box;
    };
    ComboBox1 = combo("ComboBox1", "Com:", "COM1",
                      {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}, true);
    ComboBox2 = combo("ComboBox2", "BaudRate:", "9600",
                      {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
                       "56000", "57600", "115200"},
                      true);
    ComboBox3 = combo("ComboBox3", "Parity:", "None", {"NONE", "ODD", "EVEN", "MARK", "SPACE"},
                      false);
    ComboBox4 = combo("ComboBox4", "ByteSize:", "8", {"5", "6", "7", "8"}, false);
    ComboBox5 = combo("ComboBox5", "StopBits", "1", {"1", "2"}, false);
    column->addWidget(GroupBox1);

    ToolBar2 = new QWidget;
    ToolBar2->setObjectName("ToolBar2");
    auto* buttons = new QGridLayout(ToolBar2);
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
    column->addWidget(ToolBar2);
}

void MainWindow::BuildWorkArea() {
    Panel4 = new QWidget;
    Panel4->setObjectName("Panel4");
    auto* column = new QVBoxLayout(Panel4);
    column->setContentsMargins(0, 0, 0, 0);

    Splitter4 = new QSplitter(Qt::Vertical);
    Splitter4->setObjectName("Splitter4");
    Splitter4->setChildrenCollapsible(false);
    column->addWidget(Splitter4);

    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->verticalScrollBar()->setSingleStep(RowPitch);
    ScrollBox1->viewport()->installEventFilter(this);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    QPalette face = ScrollBox1->viewport()->palette();
    face.setColor(QPalette::Window, QColor::fromRgb(FaceColour));
    ScrollBox1->viewport()->setPalette(face);
    PaintBox1 = new PaintBox;
    PaintBox1->setFixedSize(SurfaceWidth, SurfaceHeight(editor));
    ScrollBox1->setWidget(PaintBox1);
    Splitter4->addWidget(ScrollBox1);

    StringGrid1 = new QTableWidget(DataGrid::RowCount, DataGrid::ColumnCount);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 40);
    for (int c = 1; c < DataGrid::ColumnCount; ++c)
        StringGrid1->setColumnWidth(c, 38);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    for (int r = 0; r < DataGrid::RowCount; ++r)
        StringGrid1->setRowHeight(r, 16);
    QFont gridFont("Liberation Sans"); // Arial's metrics
    gridFont.setPixelSize(11);
    StringGrid1->setFont(gridFont);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setStyleSheet("QTableWidget::item { padding: 0px; }");
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setItemDelegate(new Latin1Delegate(StringGrid1));
    StringGrid1->setMinimumHeight(20);
    Splitter4->addWidget(StringGrid1);
    Splitter4->setStretchFactor(0, 1);
    Splitter4->setStretchFactor(1, 0);
    Splitter4->setSizes({300, 54});

    // A 9 x 9 sink for the keyboard: the drawing surface itself takes no focus.
    Edit2 = new QLineEdit(Panel4);
    Edit2->setObjectName("Edit2");
    Edit2->setReadOnly(true);
    Edit2->setFrame(false);
    Edit2->setGeometry(0, 0, 9, 9);
    Edit2->raise();

    Panel3 = new QWidget;
    Panel3->setObjectName("Panel3");
    auto* messages = new QVBoxLayout(Panel3);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(0);
    messages->addWidget(new QLabel("compiler message"));
    compilerList = new QListWidget;
    compilerList->setObjectName("compilerList");
    messages->addWidget(compilerList);
    Panel3->hide();

    Splitter2 = new QSplitter(Qt::Horizontal);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(Panel1);
    Splitter2->addWidget(Panel4);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({129, 587});

    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Splitter2);
    Splitter1->addWidget(Panel3);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({300, 87});
    setCentralWidget(Splitter1);
}

void MainWindow::BuildStatusBar() {
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel;
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(50);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 2) {
            StatusPanels[i]->setFixedWidth(50);
            StatusPanels[i]->setAlignment(Qt::AlignCenter);
        }
        statusBar()->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
}

} // namespace torvale
