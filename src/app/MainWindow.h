// The main window: it owns the document and routes every command to the core.
#pragma once

#include "app/MainWindowState.h"
#include "app/ToolPictures.h"
#include "app/UserPrompts.h"
#include "document/CellBlock.h"
#include "document/GridKeys.h"
#include "files/ProgramFile.h"
#include "link/DebugState.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace torvale {

struct PrintedLadder;

class AboutWindow;
class DevicesWindow;
class InputsWindow;
class Simulation;
class SimulationControls;
class TimingChartWindow;
class WatchWindow;
class ChangeRecorder;
class Canvas;
class Comm;
class EntryWindow;
class FlashDialog;
class InstructionListWindow;
class ModbusTimers;
class MonitorSession;
class PaintBox;
class Settings;

// Controls carry their component names as object names ("ToolButton18",
// "StringGrid1", "ComboBox1"), so tests and scripts find them by name;
// ARCHITECTURE.md maps each control to its handler.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The window's size, place and splitters come from the settings and go back
    // to them when it closes.
    MainWindow(UserPrompts& prompts, Settings& settings);
    ~MainWindow() override;

    // The three secondary windows are created after the main window, in order.
    void AttachWindows(EntryWindow* entryWindow, InstructionListWindow* listWindow,
                       AboutWindow* aboutWindow);
    // Work the first paint need not wait for (nothing it shows): run once the
    // ladder has painted, in the order given.
    void AfterFirstPaint(std::function<void()> work);

    MainWindowState& State() { return state_; }
    const MainWindowState& State() const { return state_; }
    const ImageList& Images() const { return images_; }

    // A tool button, menu or popup item by its component name ("ToolButton5", "STLView1").
    QAction* Action(const std::string& name) const;

    // Handlers, named for what they do.
    void PreviewGridKey(GridKey key); // every key press, before the focused control sees it
    void ScrollRows(int rows);        // a wheel notch over the ladder: +1 down, -1 up
    // A press on the ladder moves the cursor there, then picks, copies or drops a cell.
    void PressOnLadder(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       bool doubleClick);
    void PaintLadderSurface(Canvas& canvas);
    // The surface rows a paint draws: the rows in sight widened to whole rungs.
    std::pair<int, int> PaintBand(const QRect& exposed) const;
    void FocusLadderKeys();    // a click on the ladder: the grid keys act on it
    void ReEditCell();         // a double-click on the ladder: the entry window edits the cell
    void FocusProjectTree();   // a press on the project tree: the grid keys stop acting
    void ShowMessageInTitle(); // a click on a compiler message line
    // An element button: the kind to enter, placed at once or through the entry window.
    void ChooseElement(int kind, bool placeAtOnce);
    void NewProgram(); // the start document in place of the program
    // File > a recent file (0 the newest): opened as Open opens it; one no longer there
    // is taken off the list with a message.
    void OpenRecentFile(int index);
    std::vector<std::string> RecentFiles() const;
    void OpenProgram();
    void SaveProgram();
    void PrintProgram();  // File > Print: the whole ladder on the printer's pages
    void ExportPdf();     // File > Export PDF: the same pages as torvale-cli render writes
    void DeleteElement(); // the element at the cursor
    void Build();
    void InsertLine();
    void DeleteLine();
    void AutoLine(); // the cursor row
    // Popup "Move here" / "Copy here": the pick the right press ended, dropped
    // on the cell pressed as Alt and Ctrl with the left button drop it.
    void DropPickHere(bool move);
    void ToggleSettings();        // "Setting": the port settings
    void ToggleDataGrid();        // "IOconfig"
    void ToggleInstructionList(); // "Program"
    void ToggleMessages();
    void ToggleProjectView();
    void ToggleCompileView();
    void SetZoom(int zoom); // View > Zoom: 1 to 3, remembered for the next start
    void ShowAbout();
    void WriteFirmwareImage(); // encode the last build and write a firmware image
    // Program > "Write to controller…": the last build's image put on the chip
    // through stcgal on the port box's port; a progress window shows its stages.
    void WriteToController();
    // Program > "stcgal protocol": the boot loader protocol of the next upload, remembered.
    void ChooseFlashProtocol(StcgalProtocol protocol);
    // Program > "Simulate": the last successful build runs in the soft controller
    // inside the program and the view shows its power flow; again, it ends.
    void ToggleSimulation();
    void EndSimulation(); // nothing when no simulation runs
    const Simulation* RunningSimulation() const { return simulation_; }
    // Program > Run, Pause, Step one scan, Step N scans: the running simulation's scans.
    void RunSimulation();
    void PauseSimulation();
    void StepSimulation();
    void StepSimulationN();
    // The Inputs window's "Load plant…": rules by which the simulation's inputs answer its outputs.
    void LoadPlant();
    // Program > Timing chart: the simulation's history, or the connected controller's.
    void ShowTimingChart();
    void ExportTimingChart(); // the chart's "Export VCD…"
    TimingChartWindow* TimingChart() const { return timingChart_; }
    SimulationControls* Controls() const { return simulationControls_; }
    // The device states the view shows: the simulation's, the connected controller's while
    // it answers, or none.
    const MonitorImage* ShownImage() const;
    void OpenDataFile();
    void SaveDataFile();
    // The debug requests, while connected to a controller of ours or simulating.
    MonitorSession* ActiveSession() const;
    // The active controller's debug state when it identified itself as ours; else none.
    const DebugState* OurController() const;
    void ForceAtCursor(bool on); // popup Force On / Force Off
    void ReleaseAtCursor();      // popup Release
    void ReleaseAllForces();     // Program > Release All
    // The one rule of a force and a release, whichever window asks: the ladder's popup
    // or the Watch window; the first force on a line asks the user.
    void ForceDevice(int address, bool on);
    void ReleaseDevice(int address);
    // Asks for Dn's new value, checks it, confirms it on a controller on the line and
    // sends the write; its acknowledgement or refusal shows in the third status panel.
    void WriteRegisterValue(int number, QWidget* parent);
    // The data grid's and the Watch window's live values, after a reply or an answer.
    void ShowLiveValues();
    // Program > Watch (F8): the Watch window, made when first asked for.
    void ShowWatch();
    WatchWindow* Watch() const { return watchWindow_; }
    // Typed or dropped entries ("X0-X7 D5") into the Watch window's list, or taken out.
    void AddWatchEntries(const QString& text);
    void RemoveWatchEntries(const std::vector<int>& devices);
    void ShowDebugOutcome(const DebugOutcome& outcome);
    // Forces held: asks whether to release them all, and waits for the answer.
    void ReleaseForcesBeforeDisconnect();
    void Connect();    // ToolButton30: open the port and start polling the controller
    void Disconnect(); // ToolButton31

    // Loads a program file, by name or through OpenDialog1; the document stays
    // as it was when the file is refused.
    void LoadProgramFile(std::optional<std::string> name);
    // Another ladder now fills the document (a program opened, New): the last
    // build, its messages, instruction list, step numbers and simulation go.
    void ForgetBuild();

    // Keeps an edit's change as the next undo step (nothing: no step) and repaints.
    void TakeChange(std::optional<Change> change);
    // The clipboard: Edit > Cut, Copy and Paste (Ctrl+X, C, V) on the selected
    // cells, or the cursor cell; a paste goes to the cursor.
    void CutCells();
    void CopyCells();
    void PasteCells();
    CellRect SelectedCells() const;
    // Shift+arrow keys: the selection grows from where the cursor was.
    void ExtendSelection(int columns, int rows);
    void DragOnLadder(QPoint position); // the left button held over the ladder
    void ClearSelection();
    // Edit > Find (Ctrl+F), Find Next (F3), Replace (Ctrl+H): devices as whole
    // operands; a replace of one, all or a range is one undo step.
    void FindDevice();
    void FindNextDevice();
    void ReplaceDevice();
    // View > Devices (F12): every device the ladder uses, each place and role, the findings.
    void ShowDevices();
    DevicesWindow* Devices() const { return devicesWindow_; }
    // Moves the cursor to a cell and brings it into sight (a double click in the Devices window).
    void GoToPlace(int row, int column);
    // A comment typed in the Devices window (UTF-8; empty takes it away).
    void SetDeviceComment(const Device& device, const std::string& comment);
    // The ladder or the comments differ from the files.
    bool DocumentModified() const;
    // The comments of the devices in the cell at a surface point, for its tool tip.
    QString CommentTipAt(QPoint surfacePoint) const;
    void Undo(); // Edit > Undo, Ctrl+Z: the cursor returns to where the change was
    void Redo(); // Edit > Redo, Ctrl+Y or Ctrl+Shift+Z

    // Repaint request of the ladder surface after the surface follows EndLine.
    void RepaintLadder();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Layout: the components, built once by the constructor.
    void BuildMainToolBar();
    void BuildProjectPanel();
    void BuildWorkArea();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenu();
    void BuildScratchTree();
    QAction* AddAction(const std::string& name, const QString& caption, int picture = -1);

    void ToggleCheckTarget(bool& showNext, const std::vector<QWidget*>& targets);
    void ShowDataGrid();
    // Shows or hides the compiler messages; they open as high as they were last.
    void SetMessagePanelVisible(bool visible);
    // True when nothing has the name, or the user agrees to replace it.
    bool ConfirmOverwrite(const std::string& name);
    void WriteStatusPanels();
    // The Edit menu's Undo and Redo items name the steps they would take, and
    // StatusPanel3 shows the program's name with a '*' while it is modified.
    void ShowHistoryState();
    // Before the document goes (New, Open, a drop, Exit, the close box): true
    // when nothing is unsaved, or the user saved or let it go; false to stay.
    bool MayLeaveDocument();
    std::string ProgramTitle() const; // the file's name, or "Untitled"
    // The comments file beside a program opened, saved (only what changed; Save As carries
    // the comments to the new name) or none for New.
    void LoadComments(const std::string& programName);
    void SaveComments(const std::string& programName);
    void ClearComments();
    // The comments changed: the Devices and Watch windows show them.
    void CommentsShown();
    // A program file opened or saved heads the recent files.
    void RememberRecentFile(const std::string& name);
    void ShowRecentFiles();
    // After every change of the ladder: the Devices window follows.
    void DevicesMayHaveChanged();
    PrintedLadder LadderToPrint() const;
    void LoadZoom();
    void ShowCursorCell(); // scrolls the ladder so the cursor cell is in sight
    void UpdateSurfaceSize();

    // The window's place between sessions (WindowPlace.cpp): the last size,
    // place and splitters, or on a first start a size that shows the whole
    // ladder width and the data grid's rows where the screen has room.
    void RestoreWindowPlace();
    void SaveWindowPlace();
    void GrowToShowLadder();

    // The link: the serial port, the monitor and the Modbus timers, and the ports
    // this machine has after the six "COM" names.
    void SetUpLink();
    // The serial ports the system has, added to the port box once the window has painted.
    void ListSerialPorts();
    void RunAfterFirstPaint();
    void ShowConnected(bool connected, const std::string& statusText);
    // The firmware image of the last build, or nothing after telling the user why.
    std::optional<Bytes> MakeFirmwareImage();
    void FlashFinished();
    void LoadFlashPreferences();
    void ShowReply(bool decoded);
    void ShowNoReply();
    // The Program menu's simulation items, after Simulate.
    void BuildSimulationMenu(QMenu* program);
    void EnableSimulationControls(bool on);
    void ShowBreakpointHit();
    // The Watch list: kept for the program in the settings, its registers read only while
    // the window shows them (WatchCommands.cpp).
    void WatchEntriesChanged();
    void LoadWatchEntries(); // the list kept for the program just opened; none for a new one
    void FeedWatchedRegisters();
    // A left drag that leaves the ladder while the Watch window shows: the devices of the
    // cell it started on go along, to be dropped on that window.
    void DragDevicesOut(QPoint pressedAt);
    void ShowLiveGridTexts();
    const ChangeRecorder* ShownHistory() const;

    MainWindowState state_;
    UserPrompts& prompts_;
    Settings& settings_;
    bool firstStart_ = false; // no size was remembered: grow at the first show
    int messageHeight_ = 87;  // the compiler messages' height when they open
    ImageList images_;
    std::map<std::string, QAction*> actions_;
    EntryWindow* entryWindow_ = nullptr;
    InstructionListWindow* listWindow_ = nullptr;
    AboutWindow* aboutWindow_ = nullptr;
    Comm* comm_ = nullptr; // Comm1
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstPaint_;
    MonitorSession* monitorSession_ = nullptr; // TimerFor51, TimerFor51Polls
    ModbusTimers* modbusTimers_ = nullptr;     // Timer1, Timer2, Timer3
    Simulation* simulation_ = nullptr;         // while Simulate is on; a child of the window
    InputsWindow* inputsWindow_ = nullptr; // its "Inputs" tool window, made at the first Simulate
    SimulationControls* simulationControls_ = nullptr; // in the Inputs window
    TimingChartWindow* timingChart_ = nullptr;         // made when first asked for
    DevicesWindow* devicesWindow_ = nullptr;           // made when first asked for
    WatchWindow* watchWindow_ = nullptr;               // made when first asked for
    bool gridLive_ = false; // the data grid shows a controller's registers, not the data file
    // The connected controller's history, from its monitor replies; a new one each connect.
    std::unique_ptr<ChangeRecorder> linkHistory_;
    std::int64_t linkStartMs_ = 0;       // the wall clock of the connect, in ms
    FlashDialog* flashDialog_ = nullptr; // while stcgal writes to the chip
    bool reconnectAfterFlash_ = false;   // the monitor was on the port before

    // Widgets; the comment gives each one's object name.
    QToolBar* mainToolBar = nullptr;       // ToolBar1
    QWidget* projectPanel = nullptr;       // Panel1: title, tree, port settings, check buttons
    QLabel* projectTitle = nullptr;        // Panel2
    QTreeWidget* projectTree = nullptr;    // TreeView2
    QTreeWidget* scratchTree = nullptr;    // TreeView1, the compiler's, never shown
    QGroupBox* portSettings = nullptr;     // GroupBox1
    QComboBox* portBox = nullptr;          // ComboBox1
    QComboBox* baudRateBox = nullptr;      // ComboBox2
    QComboBox* parityBox = nullptr;        // ComboBox3
    QComboBox* byteSizeBox = nullptr;      // ComboBox4
    QComboBox* stopBitsBox = nullptr;      // ComboBox5
    QWidget* checkButtons = nullptr;       // ToolBar2
    QSplitter* messageSplitter = nullptr;  // Splitter1: the work above the compiler messages
    QSplitter* sideSplitter = nullptr;     // Splitter2: the project panel beside the work area
    QSplitter* ladderSplitter = nullptr;   // Splitter4: the ladder above the data grid
    QWidget* workArea = nullptr;           // Panel4
    QScrollArea* ladderScroll = nullptr;   // ScrollBox1
    PaintBox* ladderSurface = nullptr;     // PaintBox1
    QLineEdit* keySink = nullptr;          // Edit2: takes the keyboard for the ladder
    QTableWidget* dataGridTable = nullptr; // StringGrid1
    QWidget* messagePanel = nullptr;       // Panel3
    QListWidget* messageList = nullptr;    // compilerList
    QLabel* statusPanels[3] = {nullptr, nullptr, nullptr}; // StatusPanel0 to StatusPanel2
    QLabel* documentPanel = nullptr;     // StatusPanel3: the program's name and modified mark
    QMenu* ladderMenu = nullptr;         // PopupMenu1
    QAction* recentSeparator_ = nullptr; // above the recent files in the File menu
};

} // namespace torvale
