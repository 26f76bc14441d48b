// TForm1: the main window; it owns the document and routes every command to the core.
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
class TForm2;
class TForm3;
class TForm4;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(UserPrompts& prompts);
    ~TForm1() override;

    // The three secondary windows are created after the main window, in order.
    void AttachWindows(TForm2* form2, TForm3* form3, TForm4* form4);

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

    // Handlers, named after their component and event.
    void FormKeyDown(GridKey key);
    void FormMouseWheel(int rows); // +1 down, -1 up
    void PaintBox1MouseDown(QPoint position, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers, bool doubleClick);
    void PaintBox1Paint(Canvas& canvas);
    // The surface rows a paint draws: the rows in sight widened to whole rungs.
    std::pair<int, int> PaintBox1Band(const QRect& exposed) const;
    void PaintBox1Click();
    void PaintBox1DblClick();
    void TreeView2MouseDown();
    void compilerListClick();
    void ElementToolClick(int kind, bool placeAtOnce);
    void ToolButton2Click(); // save the program file
    void ToolButton5Click(); // open a program file
    void ToolButton16Click(); // delete the element at the cursor
    void ToolButton18Click(); // build
    void InsertClick();
    void DeleteClick();
    void AutoLineClick();
    void ToolButton21Click();
    void ToolButton22Click();
    void ToolButton24Click();
    void ToolButton15Click();
    void STLView1Click();
    void CompileView1Click();
    void About1Click();

    // Loads a program file, by name or through OpenDialog1; the document stays
    // as it was when the file is refused.
    void LoadProgramFile(std::optional<std::string> name);
    void SaveProgramFile();
    void ForSTC89C58RD1Click(); // encode the last build and write a firmware image
    void OpenDataFile();
    void SaveDataFile();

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
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
};

} // namespace torvale
