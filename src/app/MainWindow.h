// The main window: it owns the document and routes every command to the core.
#pragma once

#include "app/ToolPictures.h"
#include "app/UserPrompts.h"
#include "compiler/BuildState.h"
#include "document/GridKeys.h"
#include "document/Ladder.h"
#include "files/DataFile.h"
#include "files/ScratchFile.h"
#include "target/Encoder.h"

#include <QMainWindow>

#include <map>
#include <optional>
#include <string>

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
class QToolButton;
class QTreeWidget;
class QWidget;

namespace torvale {

class Canvas;
class PaintBox;
class EntryWindow;
class InstructionListWindow;
class AboutWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(UserPrompts& prompts);
    ~MainWindow() override;

    // The three secondary windows are created after the main window, in order.
    void AttachWindows(EntryWindow* form2, InstructionListWindow* form3, AboutWindow* form4);

    // Document and editor state, owned for the window's whole life.
    RowList LadderRows;
    EditorState editor;
    BuildState build;
    DataGrid dataGrid;
    ScratchFile scratchFile;
    FileDialogMemory OpenDialog1{"*.txt", {}};
    FileDialogMemory SaveDialog1{"*.txt", {}};
    FileDialogMemory SaveDialog2{"*.bin", "Torvale_core_V011", "bin"};
    ByteCode byteCode;      // of the last encoding
    std::string coreFolder; // where the runtime core image lies: the executable's folder

    // The show-next flags of ToolBar2's check buttons.
    bool showNextSetting = true;
    bool showNextIOconfig = true;
    bool showNextProgram = true;
    bool showNextMessages = true;

    // A tool button, menu or popup item by its component name ("ToolButton5", "STLView1").
    QAction* Action(const std::string& name) const;

    // Handlers, named for what they do; ARCHITECTURE.md maps each control to its handler.
    void PreviewGridKey(GridKey key);  // every key press, before the focused control sees it
    void ScrollRows(int rows);         // a wheel notch over the ladder: +1 down, -1 up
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
    void OpenProgram();
    void SaveProgram();
    void DeleteElement(); // the element at the cursor
    void Build();
    void InsertLine();
    void DeleteLine();
    void AutoLine(); // the cursor row
    void ToggleSettings();        // "Setting": the port settings
    void ToggleDataGrid();        // "IOconfig"
    void ToggleInstructionList(); // "Program"
    void ToggleMessages();
    void ToggleProjectView();
    void ToggleCompileView();
    void ShowAbout();
    void WriteFirmwareImage(); // encode the last build and write a firmware image
    void OpenDataFile();
    void SaveDataFile();

    // Loads a program file, by name or through OpenDialog1; the document stays
    // as it was when the file is refused.
    void LoadProgramFile(std::optional<std::string> name);

    // Repaint request of the ladder surface after the surface follows EndLine.
    void RepaintLadder();

    const ImageList& Images() const { return images_; }

    // Widgets, named as the window's components.
    QToolBar* ToolBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QWidget* ToolBar2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QSplitter* Splitter4 = nullptr;
    QWidget* Panel4 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    PaintBox* PaintBox1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QWidget* Panel3 = nullptr;
    QListWidget* compilerList = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
    QMenu* PopupMenu1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildToolBar1();
    void BuildPanel1();
    void BuildWorkArea();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenu();
    QAction* AddAction(const std::string& name, const QString& caption, int picture = -1);
    void ToggleCheckTarget(bool& showNext, const std::vector<QWidget*>& targets);
    void ShowDataGrid();
    // Shows or hides the compiler messages; they open 87 pixels high.
    void SetMessagePanelVisible(bool visible);
    // True when nothing has the name, or the user agrees to replace it.
    bool ConfirmOverwrite(const std::string& name);
    void WriteStatusPanels();
    void UpdateSurfaceSize();

    UserPrompts& prompts_;
    ImageList images_;
    std::map<std::string, QAction*> actions_;
    EntryWindow* entryWindow_ = nullptr;
    InstructionListWindow* listWindow_ = nullptr;
    AboutWindow* aboutWindow_ = nullptr;
};

} // namespace torvale
