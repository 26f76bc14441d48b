// MainWindow's main menu and the popup menu of the ladder surface, with their exact captions.
#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "files/RecentFiles.h"
#include "view/Zoom.h"

namespace torvale {
namespace {

// An item without a command is shown, disabled.
QAction* Idle(QMenu* menu, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setEnabled(false);
    return action;
}

} // namespace

void MainWindow::BuildMainMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* file = bar->addMenu("&File");
    QMenu* fileNew = file->addMenu("&New");
    QAction* newFile = AddAction("NewFile1", "N&ew File");
    newFile->setShortcut(QKeySequence::New);
    fileNew->addAction(newFile);
    connect(newFile, &QAction::triggered, this, &MainWindow::NewProgram);
    Idle(fileNew, "Ne&w Project");
    QMenu* fileOpen = file->addMenu("&Open...");
    QAction* openFile = AddAction("OpenFile1", "O&pen File");
    openFile->setShortcut(QKeySequence::Open);
    fileOpen->addAction(openFile);
    connect(openFile, &QAction::triggered, this, &MainWindow::OpenProgram);
    Idle(fileOpen, "Op&en Project");
    QMenu* fileSave = file->addMenu("&Save");
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
    } saves[] = {{"SaveFile1", "S&ave File", QKeySequence::Save},
                 {"SaveAs1", "Sa&ve As", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}};
    for (const auto& [name, caption, key] : saves) {
        QAction* save = AddAction(name, caption);
        save->setShortcut(key);
        fileSave->addAction(save);
        connect(save, &QAction::triggered, this, &MainWindow::SaveProgram);
    }
    Idle(fileSave, "Sav&e Project");
    // Beside the menu's own items: the ladder on paper and as a PDF.
    file->addSeparator();
    QAction* print = AddAction("Print1", "&Print...");
    print->setShortcut(QKeySequence::Print);
    file->addAction(print);
    connect(print, &QAction::triggered, this, &MainWindow::PrintProgram);
    QAction* exportPdf = AddAction("ExportPdf1", "Export P&DF...");
    file->addAction(exportPdf);
    connect(exportPdf, &QAction::triggered, this, &MainWindow::ExportPdf);
    // The recent program files, "RecentFile1" the newest; hidden while unused.
    recentSeparator_ = file->addSeparator();
    for (int i = 1; i <= static_cast<int>(RecentFileLimit); ++i) {
        QAction* recent = AddAction("RecentFile" + std::to_string(i), QString());
        file->addAction(recent);
        connect(recent, &QAction::triggered, this, [this, i] { OpenRecentFile(i - 1); });
    }
    ShowRecentFiles();
    file->addSeparator();
    QAction* exit = AddAction("Exit1", "&Exit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addAction(exit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = bar->addMenu("&Edit");
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (MainWindow::*click)();
    } clipboard[] = {{"Cut1", "&Cut", QKeySequence::Cut, &MainWindow::CutCells},
                     {"Copy1", "C&opy", QKeySequence::Copy, &MainWindow::CopyCells},
                     {"Paste1", "&Paste", QKeySequence::Paste, &MainWindow::PasteCells}};
    for (const auto& item : clipboard) {
        QAction* action = AddAction(item.name, item.caption);
        action->setShortcut(item.key);
        edit->addAction(action);
        connect(action, &QAction::triggered, this, item.click);
    }
    // After the three items the menu has always had; each names the step it would take.
    edit->addSeparator();
    QAction* undo = AddAction("Undo1", "&Undo");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = AddAction("Redo1", "&Redo");
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* step : {undo, redo}) {
        step->setEnabled(false);
        step->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(step);
    }
    connect(undo, &QAction::triggered, this, &MainWindow::Undo);
    connect(redo, &QAction::triggered, this, &MainWindow::Redo);
    edit->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (MainWindow::*click)();
    } finding[] = {
        {"Find1", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F), &MainWindow::FindDevice},
        {"FindNext1", "Find &Next", QKeySequence(Qt::Key_F3), &MainWindow::FindNextDevice},
        {"Replace1", "R&eplace...", QKeySequence(Qt::CTRL | Qt::Key_H),
         &MainWindow::ReplaceDevice}};
    for (const auto& item : finding) {
        QAction* action = AddAction(item.name, item.caption);
        action->setShortcut(item.key);
        edit->addAction(action);
        connect(action, &QAction::triggered, this, item.click);
    }

    QMenu* view = bar->addMenu("&View");
    QAction* projectView = AddAction("STLView1", "Project View");
    QAction* compileView = AddAction("CompileView1", "CompileView");
    for (QAction* check : {projectView, compileView}) {
        // The tick toggles before the handler reads it.
        check->setCheckable(true);
        check->setChecked(true);
        view->addAction(check);
    }
    connect(projectView, &QAction::triggered, this, &MainWindow::ToggleProjectView);
    connect(compileView, &QAction::triggered, this, &MainWindow::ToggleCompileView);
    // Beside the menu's own items: the cross-reference, and whole-number zooms of the exact
    // picture.
    view->addSeparator();
    QAction* devices = AddAction("Devices1", "&Devices");
    devices->setShortcut(QKeySequence(Qt::Key_F12));
    view->addAction(devices);
    connect(devices, &QAction::triggered, this, &MainWindow::ShowDevices);
    view->addSeparator();
    auto* zoomGroup = new QActionGroup(view);
    for (int zoom = MinZoom; zoom <= MaxZoom; ++zoom) {
        QAction* choice =
            AddAction("Zoom" + std::to_string(zoom * 100), QString("Zoom %1 %").arg(zoom * 100));
        choice->setCheckable(true);
        choice->setChecked(zoom == state_.zoom);
        zoomGroup->addAction(choice);
        view->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, zoom] { SetZoom(zoom); });
    }
    Action("Zoom100")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* zoomIn = AddAction("ZoomIn1", "Zoom &In");
    zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = AddAction("ZoomOut1", "Zoom &Out");
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    view->addAction(zoomIn);
    view->addAction(zoomOut);
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(ZoomIn(state_.zoom)); });
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(ZoomOut(state_.zoom)); });

    QMenu* memory = bar->addMenu("Memory");
    QAction* openData = AddAction("BeginDebug1", "OpenDataFile");
    QAction* saveData = AddAction("SaveDataFile1", "SaveDataFile");
    memory->addAction(openData);
    memory->addAction(saveData);
    connect(openData, &QAction::triggered, this, &MainWindow::OpenDataFile);
    connect(saveData, &QAction::triggered, this, &MainWindow::SaveDataFile);
    Idle(memory, "PLC----->PC");
    Idle(memory, "PC----->PLC");

    QMenu* program = bar->addMenu("&Program");
    QAction* firmware = AddAction("ForSTC89C58RD1", "TORVALEForSTC89C58RD");
    program->addAction(firmware);
    connect(firmware, &QAction::triggered, this, &MainWindow::WriteFirmwareImage);
    Idle(program, "TORVALEFORATmega64/128");
    QAction* writeToController = AddAction("WriteToController1", "Write to controller\u2026");
    program->addAction(writeToController);
    connect(writeToController, &QAction::triggered, this, &MainWindow::WriteToController);
    // One setting for the image's clock and for what stcgal sets on the chip.
    QAction* sixClock = AddAction("SixClockMode1", "6-clock mode");
    sixClock->setCheckable(true);
    sixClock->setChecked(state_.flash.sixClock);
    program->addAction(sixClock);
    connect(sixClock, &QAction::toggled, this, [this](bool on) { state_.flash.sixClock = on; });
    QMenu* protocols = program->addMenu("stcgal protocol");
    auto* protocolGroup = new QActionGroup(protocols);
    for (const auto protocol :
         {StcgalProtocol::Stc89, StcgalProtocol::Stc89a, StcgalProtocol::Auto}) {
        const std::string name = StcgalProtocolName(protocol);
        QAction* choice = AddAction("FlashProtocol_" + name, QString::fromStdString(name));
        choice->setCheckable(true);
        choice->setChecked(protocol == state_.flash.protocol);
        protocolGroup->addAction(choice);
        protocols->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, protocol] { ChooseFlashProtocol(protocol); });
    }
    // Shown only for a controller of ours: its forces, released in one go.
    QAction* releaseAll = AddAction("ReleaseAll1", "Release All");
    program->addAction(releaseAll);
    connect(releaseAll, &QAction::triggered, this, &MainWindow::ReleaseAllForces);
    connect(program, &QMenu::aboutToShow, this,
            [releaseAll, this] { releaseAll->setVisible(OurController() != nullptr); });
    releaseAll->setVisible(false);
    QAction* simulate = AddAction("Simulate1", "Simulate");
    simulate->setCheckable(true);
    program->addAction(simulate);
    connect(simulate, &QAction::triggered, this, &MainWindow::ToggleSimulation);
    BuildSimulationMenu(program);

    QMenu* tools = bar->addMenu("&Tools");
    Idle(tools, "ProgramToolFor8051");
    Idle(tools, "ProgramToolForAVR");

    QMenu* help = bar->addMenu("&Help");
    QAction* about = AddAction("About1", "&About TORVALE");
    help->addAction(about);
    connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::BuildPopupMenu() {
    ladderMenu = new QMenu(this);
    ladderMenu->setObjectName("PopupMenu1");
    const struct {
        const char* name;
        const char* caption;
        const char* sameAs;
    } sameAsButtons[] = {
        {"HLine1", "H-Line", "ToolButton8"},
        {"VLine1", "V-Line", "ToolButton7"},
        {"INV1", "INV", "ToolButton11"},
        {"DeletePic1", "DeletePic", "ToolButton16"},
    };
    for (const auto& item : sameAsButtons) {
        QAction* action = AddAction(item.name, item.caption);
        ladderMenu->addAction(action);
        QAction* button = Action(item.sameAs);
        connect(action, &QAction::triggered, button, &QAction::trigger);
    }
    ladderMenu->addSeparator();
    const struct {
        const char* name;
        const char* caption;
        void (MainWindow::*click)();
    } rowCommands[] = {
        {"AutoLine1", "AutoLine", &MainWindow::AutoLine},
        {"Insert1", "Insert-Line", &MainWindow::InsertLine},
        {"Delete1", "Delete-Line", &MainWindow::DeleteLine},
    };
    for (const auto& item : rowCommands) {
        QAction* action = AddAction(item.name, item.caption);
        ladderMenu->addAction(action);
        connect(action, &QAction::triggered, this, item.click);
    }
    // Shown only while a pick was active when the menu was asked for.
    QAction* pickSeparator = ladderMenu->addSeparator();
    QAction* moveHere = AddAction("MoveHere1", "Move here");
    QAction* copyHere = AddAction("CopyHere1", "Copy here");
    ladderMenu->addAction(moveHere);
    ladderMenu->addAction(copyHere);
    connect(moveHere, &QAction::triggered, this, [this] { DropPickHere(true); });
    connect(copyHere, &QAction::triggered, this, [this] { DropPickHere(false); });
    // Shown only while a controller of ours runs.
    QAction* forceSeparator = ladderMenu->addSeparator();
    QAction* forceOn = AddAction("ForceOn1", "Force On");
    QAction* forceOff = AddAction("ForceOff1", "Force Off");
    QAction* release = AddAction("Release1", "Release");
    for (QAction* action : {forceOn, forceOff, release})
        ladderMenu->addAction(action);
    connect(forceOn, &QAction::triggered, this, [this] { ForceAtCursor(true); });
    connect(forceOff, &QAction::triggered, this, [this] { ForceAtCursor(false); });
    connect(release, &QAction::triggered, this, &MainWindow::ReleaseAtCursor);
    connect(ladderMenu, &QMenu::aboutToShow, this, [=, this] {
        for (QAction* action : {forceSeparator, forceOn, forceOff, release})
            action->setVisible(OurController() != nullptr);
        for (QAction* action : {pickSeparator, moveHere, copyHere})
            action->setVisible(state_.pickAtPopup.active);
    });
}

} // namespace torvale
