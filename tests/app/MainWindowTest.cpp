#include "app/AboutWindow.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/PaintBox.h"
#include "editor/CellTools.h"
#include "io/FileIO.h"

#include "FakePrompts.h"
#include "RunFolder.h"
#include "TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mainWindow = std::make_unique<MainWindow>(prompts);
        entryWindow = std::make_unique<EntryWindow>(mainWindow.get(), mainWindow->LadderRows,
                                                    mainWindow->editor, mainWindow->Images(),
                                                    [this] { mainWindow->RepaintLadder(); });
        listWindow = std::make_unique<InstructionListWindow>(mainWindow.get());
        aboutWindow = std::make_unique<AboutWindow>(mainWindow.get(), [](const QString&) {});
        mainWindow->AttachWindows(entryWindow.get(), listWindow.get(), aboutWindow.get());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }
    void TearDown() override {
        aboutWindow.reset();
        listWindow.reset();
        entryWindow.reset();
        mainWindow.reset();
    }
    std::string Path(const char* name) const { return temp.Path(name); }

    void ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(mainWindow->PaintBox1, Qt::LeftButton, modifiers,
                          QPoint(25 + 51 * column + 10, 41 * row + 10));
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // The first press moves the cursor; the double-click event follows it.
    void DoubleClickCell(int column, int row) {
        const QPoint at(25 + 51 * column + 5, 41 * row + 20);
        QTest::mouseClick(mainWindow->PaintBox1, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, mainWindow->PaintBox1->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(mainWindow->PaintBox1, &dbl);
    }

    FakePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<EntryWindow> entryWindow;
    std::unique_ptr<InstructionListWindow> listWindow;
    std::unique_ptr<AboutWindow> aboutWindow;
    test::TempFolder temp;
};

QStringList Captions(const QList<QAction*>& actions, const QString& prefix = "") {
    QStringList captions;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            captions << prefix + "-";
            continue;
        }
        captions << prefix + action->text() + (action->isEnabled() ? "" : " (off)");
        if (QMenu* sub = action->menu())
            captions << Captions(sub->actions(), prefix + action->text() + " > ");
    }
    return captions;
}

QStringList TreeTexts(QTreeWidgetItem* item, const QString& prefix = "") {
    QStringList texts{prefix + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        texts << TreeTexts(item->child(i), prefix + "  ");
    return texts;
}

} // namespace

TEST_F(MainWindowTest, StartsWithOneEmptyRowAndTheExactFrame) {
    EXPECT_EQ(mainWindow->windowTitle(), "TORVALE 0.11");
    EXPECT_EQ(mainWindow->size(), QSize(716, 445));
    EXPECT_EQ(mainWindow->LadderRows, StartRows());
    EXPECT_EQ(mainWindow->editor.EndLine, 1);
    EXPECT_EQ(mainWindow->PaintBox1->size(), QSize(708, 82));
    EXPECT_FALSE(mainWindow->Action("ToolButton31")->isEnabled());
    EXPECT_TRUE(mainWindow->Action("ToolButton30")->isEnabled());
    EXPECT_FALSE(mainWindow->Panel3->isVisible());
    EXPECT_TRUE(mainWindow->GroupBox1->isVisible());
    EXPECT_TRUE(mainWindow->StringGrid1->isVisible());
    EXPECT_EQ(mainWindow->Panel1->width(), 129);
    EXPECT_EQ(mainWindow->Edit2->size(), QSize(9, 9));
    for (QLabel* panel : mainWindow->StatusPanels)
        EXPECT_EQ(panel->text(), "");
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_FALSE(listWindow->isVisible());
    EXPECT_FALSE(aboutWindow->isVisible());
    EXPECT_EQ(entryWindow->windowTitle(), "CMD INPUT");
    EXPECT_EQ(listWindow->windowTitle(), "Cmd_List VIEW");
}

TEST_F(MainWindowTest, MenusCarryTheExactCaptions) {
    const QStringList expected = {
        "&File", "&File > &New", "&File > &New > N&ew File (off)",
        "&File > &New > Ne&w Project (off)", "&File > &Open...", "&File > &Open... > O&pen File",
        "&File > &Open... > Op&en Project (off)", "&File > &Save", "&File > &Save > S&ave File",
        "&File > &Save > Sa&ve As", "&File > &Save > Sav&e Project (off)", "&File > &Exit",
        "&Edit", "&Edit > &Cut (off)", "&Edit > C&opy (off)", "&Edit > &Paste (off)", "&View",
        "&View > Project View", "&View > CompileView", "Memory", "Memory > OpenDataFile",
        "Memory > SaveDataFile", "Memory > PLC----->PC (off)", "Memory > PC----->PLC (off)",
        "&Program", "&Program > TORVALEForSTC89C58RD", "&Program > TORVALEFORATmega64/128 (off)",
        "&Tools", "&Tools > ProgramToolFor8051 (off)", "&Tools > ProgramToolForAVR (off)",
        "&Help", "&Help > &About TORVALE"};
    EXPECT_EQ(Captions(mainWindow->menuBar()->actions()), expected);
    EXPECT_EQ(Captions(mainWindow->PopupMenu1->actions()),
              (QStringList{"H-Line", "V-Line", "INV", "DeletePic", "-", "AutoLine", "Insert-Line",
                           "Delete-Line"}));
    EXPECT_TRUE(mainWindow->Action("STLView1")->isChecked());
    EXPECT_TRUE(mainWindow->Action("CompileView1")->isChecked());
}

TEST_F(MainWindowTest, ProjectTreeHoldsTheFixedItems) {
    ASSERT_EQ(mainWindow->TreeView2->topLevelItemCount(), 1);
    const QStringList texts = TreeTexts(mainWindow->TreeView2->topLevelItem(0));
    EXPECT_EQ(texts.mid(0, 8), (QStringList{"TORVALE", "  Program", "    Ladder", "  System",
                                            "    Memory", "    IO", "  CmdList", "    Basic"}));
    EXPECT_EQ(texts.size(), 8 + 27 + 1 + 18 + 1 + 12 + 1);
    EXPECT_EQ(texts.last(), "    Others");
    EXPECT_TRUE(texts.contains("      LD<>"));
    EXPECT_TRUE(texts.contains("      WXOR"));
    EXPECT_TRUE(mainWindow->TreeView2->topLevelItem(0)->child(2)->child(0)->isExpanded());
}

TEST_F(MainWindowTest, KeysNeedAClickOnTheLadderFirst) {
    InsertRow(mainWindow->LadderRows, mainWindow->editor);
    mainWindow->RepaintLadder();
    mainWindow->Edit2->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(mainWindow->editor.CursorCol, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(mainWindow->LadderRows[0], EmptyRow());

    ClickCell(0, 0);
    EXPECT_TRUE(mainWindow->editor.GridKeyFocus);
    EXPECT_EQ(mainWindow->Edit2, QApplication::focusWidget());
    EXPECT_EQ(mainWindow->StatusPanels[2]->text(), "End_line_number 2");
    Key(Qt::Key_Right);
    EXPECT_EQ(mainWindow->editor.CursorCol, 1); // one step per key, not one per control
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(mainWindow->editor.CursorRow, 1);
    Key(Qt::Key_Space);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 1, 1), "1@0&0@0&0&0&0@0");
    Key(Qt::Key_Backslash);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 1, 1), "1@3&0@0&0&0&0@0");
    Key(Qt::Key_Delete);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 1, 1), EmptyCell);
    // Keys do not rewrite the status bar; only presses do.
    EXPECT_EQ(mainWindow->StatusPanels[0]->text(), "0");

    QTest::mousePress(mainWindow->TreeView2->viewport(), Qt::LeftButton);
    EXPECT_FALSE(mainWindow->editor.GridKeyFocus);
}

TEST_F(MainWindowTest, RightClickMovesTheCursorBeforeInsertLine) {
    for (int i = 0; i < 2; ++i)
        InsertRow(mainWindow->LadderRows, mainWindow->editor);
    mainWindow->LadderRows[2] = "marked";
    mainWindow->RepaintLadder();
    QTest::mousePress(mainWindow->PaintBox1, Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    QTest::mouseRelease(mainWindow->PaintBox1, Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    mainWindow->PopupMenu1->hide();
    EXPECT_EQ(mainWindow->editor.CursorRow, 2);
    EXPECT_EQ(mainWindow->StatusPanels[1]->text(), "2");
    mainWindow->Action("Insert1")->trigger();
    EXPECT_EQ(mainWindow->LadderRows[3], "marked");
    EXPECT_EQ(mainWindow->PaintBox1->height(), 5 * 41);
    mainWindow->Action("Delete1")->trigger();
    EXPECT_EQ(mainWindow->LadderRows[2], "marked");
    EXPECT_EQ(mainWindow->PaintBox1->height(), 4 * 41);
}

TEST_F(MainWindowTest, OneWheelNotchScrollsOneRow) {
    for (int i = 0; i < 30; ++i)
        InsertRow(mainWindow->LadderRows, mainWindow->editor);
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    QScrollBar* bar = mainWindow->ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    const QPoint at(100, 20);
    QWheelEvent down(at, mainWindow->PaintBox1->mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton,
                     {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mainWindow->PaintBox1, &down);
    EXPECT_EQ(bar->value(), 41);
    QWheelEvent up(at, mainWindow->PaintBox1->mapToGlobal(at), {}, QPoint(0, 15), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(mainWindow->PaintBox1, &up);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, CheckButtonsShowFirstThenToggle) {
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_TRUE(mainWindow->StringGrid1->isVisible());
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_FALSE(mainWindow->StringGrid1->isVisible());
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_TRUE(mainWindow->StringGrid1->isVisible());

    mainWindow->Action("ToolButton21")->trigger();
    mainWindow->Action("ToolButton21")->trigger();
    EXPECT_FALSE(mainWindow->GroupBox1->isVisible());

    mainWindow->Action("ToolButton24")->trigger();
    EXPECT_TRUE(listWindow->isVisible());
    mainWindow->Action("ToolButton24")->trigger();
    EXPECT_FALSE(listWindow->isVisible());

    mainWindow->Action("ToolButton15")->trigger();
    EXPECT_TRUE(mainWindow->Panel3->isVisible());

    // CompileView shows the panel when its tick is removed and hides it when ticked.
    mainWindow->Action("CompileView1")->trigger();
    EXPECT_FALSE(mainWindow->Action("CompileView1")->isChecked());
    EXPECT_TRUE(mainWindow->Panel3->isVisible());
    mainWindow->Action("CompileView1")->trigger();
    EXPECT_FALSE(mainWindow->Panel3->isVisible());

    mainWindow->Action("STLView1")->trigger();
    EXPECT_FALSE(mainWindow->Panel1->isVisible());
    mainWindow->Action("STLView1")->trigger();
    EXPECT_TRUE(mainWindow->Panel1->isVisible());
}

TEST_F(MainWindowTest, ElementButtonsSetTheKindAndShowTheEntryWindow) {
    mainWindow->Action("ToolButton9")->trigger();
    EXPECT_EQ(mainWindow->editor.PendingKind, KindOutCoil);
    EXPECT_TRUE(entryWindow->isVisible());
    QTest::keyClicks(entryWindow->Edit1, "t000 k100");
    EXPECT_EQ(entryWindow->Edit1->text(), "T000 K100");
    EXPECT_EQ(entryWindow->Panel1->text(), "Help:> T000-255  [SET.RST.PLS.PLF.MC.MCR]");
    // Another element button keeps the typed text and changes the kind.
    mainWindow->Action("ToolButton10")->trigger();
    EXPECT_EQ(entryWindow->Edit1->text(), "T000 K100");
    mainWindow->Action("ToolButton9")->trigger();
    QTest::keyClick(entryWindow->Edit1, Qt::Key_Return);
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_EQ(entryWindow->Edit1->text(), "");
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 11, 0), "8@0&0@T000&K100&0&0@0");

    mainWindow->Action("ToolButton11")->trigger(); // INV, placed at once
    EXPECT_EQ(mainWindow->editor.PendingKind, KindInv);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 0, 0), "2@0&0@0&0&0&0@0");
    EXPECT_FALSE(entryWindow->isVisible());
}

TEST_F(MainWindowTest, BadOperandKeepsTheEntryWindowOpenAndSaysWhy) {
    mainWindow->Action("ToolButton3")->trigger();
    QTest::keyClicks(entryWindow->Edit1, "X0;1");
    entryWindow->ToolButton2->click();
    EXPECT_TRUE(entryWindow->isVisible());
    EXPECT_EQ(entryWindow->Edit1->text(), "X0;1");
    EXPECT_TRUE(entryWindow->Panel1->text().contains("cannot hold"));
    EXPECT_EQ(mainWindow->LadderRows, StartRows());
    entryWindow->ToolButton3->click();
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_EQ(entryWindow->Edit1->text(), "X0;1");
}

TEST_F(MainWindowTest, DoubleClickReopensTheElementWithItsOperands) {
    SetCell(mainWindow->LadderRows, 2, 0, "9@0&0@SET&M010&0&0@0");
    DoubleClickCell(2, 0);
    EXPECT_EQ(mainWindow->editor.CursorCol, 2);
    EXPECT_EQ(mainWindow->editor.PendingKind, KindFuncCoil);
    EXPECT_TRUE(entryWindow->isVisible());
    EXPECT_EQ(entryWindow->Edit1->text(), "SET M010 ");

    entryWindow->hide();
    DoubleClickCell(5, 0);
    EXPECT_EQ(mainWindow->editor.PendingKind, KindEmpty);
    EXPECT_FALSE(entryWindow->isVisible());
}

TEST_F(MainWindowTest, ShiftPickAndAltDropMoveACell) {
    InsertRow(mainWindow->LadderRows, mainWindow->editor);
    SetCell(mainWindow->LadderRows, 1, 0, "4@0&0@X0&0&0&0@0");
    mainWindow->RepaintLadder();
    ClickCell(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(mainWindow->PaintBox1->cursor().shape(), Qt::DragMoveCursor);
    ClickCell(3, 1, Qt::ControlModifier);
    ClickCell(4, 1, Qt::AltModifier);
    EXPECT_EQ(mainWindow->PaintBox1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 1, 0), EmptyCell);
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 3, 1), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(GetCell(mainWindow->LadderRows, 4, 1), "4@0&0@X0&0&0&0@0");
}

TEST_F(MainWindowTest, PaintShowsTheLadderOnTheSurface) {
    SetCell(mainWindow->LadderRows, 2, 0, "1@0&0@0&0&0&0@0");
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    mainWindow->PaintBox1->repaint();
    const QImage& image = mainWindow->PaintBox1->LastImage();
    ASSERT_EQ(image.size(), QSize(708, 82));
    EXPECT_EQ(image.pixel(23, 5) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(image.pixel(150, 22) | 0xFF000000, 0xFF0000FFu);
}

TEST_F(MainWindowTest, SavedProgramOpensAgainUnchanged) {
    InsertRow(mainWindow->LadderRows, mainWindow->editor);
    SetCell(mainWindow->LadderRows, 0, 0, "4@0&0@X000&0&0&0@0");
    const RowList drawn = mainWindow->LadderRows;
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("SaveFile1")->trigger();
    EXPECT_TRUE(prompts.shown.empty());

    mainWindow->LadderRows = StartRows();
    mainWindow->editor.EndLine = 1;
    prompts.fileNames = {Path("p.txt")};
    mainWindow->Action("ToolButton5")->trigger();
    EXPECT_EQ(mainWindow->LadderRows, drawn);
    EXPECT_EQ(mainWindow->editor.EndLine, 2);
    EXPECT_EQ(mainWindow->PaintBox1->height(), 3 * 41);
    EXPECT_FALSE(mainWindow->scratchFile.ScratchFileUnset());
    // In the run's own temporary folder, which goes when the run ends.
    EXPECT_EQ(fs::path(mainWindow->scratchFile.Name()).parent_path(), test::RunFolder());
}

TEST_F(MainWindowTest, OverwriteQuestionGuardsAnExistingFile) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    const Bytes before = ReadWholeFile(Path("p.txt"));

    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {false};
    mainWindow->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?",
                                                       "Save Comfirm: File not save"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), before);

    prompts.shown.clear();
    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {true};
    mainWindow->Action("SaveAs1")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), EncodeProgramFile(StartRows()));

    prompts.fileNames = {std::nullopt}; // cancelled
    mainWindow->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(MainWindowTest, BadFileLeavesTheDocumentAndSaysWhichFile) {
    std::ofstream(Path("bad.txt"), std::ios::binary) << "\x05\x00\x00\x00garbage";
    InsertRow(mainWindow->LadderRows, mainWindow->editor);
    const RowList before = mainWindow->LadderRows;
    prompts.fileNames = {Path("bad.txt")};
    mainWindow->Action("OpenFile1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("Error: cannot open '" + Path("bad.txt") + "'"),
              std::string::npos)
        << prompts.shown[0];
    EXPECT_EQ(mainWindow->LadderRows, before);
    EXPECT_EQ(mainWindow->editor.EndLine, 2);

    prompts.shown.clear();
    mainWindow->LoadProgramFile(Path("missing.txt"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowTest, DroppingFilesLoadsOnlyTheFirst) {
    WriteProgramFile(Path("first.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    WriteProgramFile(Path("second.txt"), {EmptyRow()});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("first.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("second.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("missing.txt")))});
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(mainWindow.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(mainWindow.get(), &drop);
    EXPECT_EQ(mainWindow->editor.EndLine, 3);
    EXPECT_EQ(mainWindow->PaintBox1->height(), 4 * 41);
}

TEST_F(MainWindowTest, EmptyFileLoadsAsADocumentWithoutRows) {
    std::ofstream(Path("empty.txt"), std::ios::binary).flush();
    mainWindow->editor.CursorRow = 1;
    mainWindow->LoadProgramFile(Path("empty.txt"));
    EXPECT_TRUE(mainWindow->LadderRows.empty());
    EXPECT_EQ(mainWindow->editor.EndLine, 0);
    EXPECT_EQ(mainWindow->editor.CursorRow, 0);
    EXPECT_EQ(mainWindow->PaintBox1->height(), 41);
}

TEST_F(MainWindowTest, MessageLineClickSetsTheCaption) {
    mainWindow->compilerList->addItem("Error:#6.2.(5-3)");
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "TORVALE 0.11");
    mainWindow->compilerList->setCurrentRow(0);
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "Error:#6.2.(5-3)");
}

TEST_F(MainWindowTest, DataGridStartsWithHeadingsAndZeros) {
    QTableWidget* grid = mainWindow->StringGrid1;
    EXPECT_EQ(grid->columnCount(), 17);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(1, 0)->text(), "D000");
    EXPECT_EQ(grid->item(4, 0)->text(), "D030");
    EXPECT_EQ(grid->item(0, 1)->text(), "+0");
    EXPECT_EQ(grid->item(0, 16)->text(), "+15(F)");
    EXPECT_EQ(grid->item(3, 7)->text(), "0000");
    grid->item(2, 3)->setText("1234");
    EXPECT_EQ(mainWindow->dataGrid.At(3, 2), "1234");
}

TEST_F(MainWindowTest, BuildShowsMessagesListAndStepNumbers) {
    InsertRow(mainWindow->LadderRows, mainWindow->editor);
    const char* const cells[][3] = {{"0", "0", "4@0&0@X0&0&0&0@0"},
                                    {"1", "0", "4@0&0@X1&0&0&0@0"},
                                    {"11", "0", "8@0&0@Y0&0&0&0@0"},
                                    {"0", "1", "4@3&0@X2&0&0&0@0"}};
    for (const auto& cell : cells)
        SetCell(mainWindow->LadderRows, std::stoi(cell[0]), std::stoi(cell[1]), cell[2]);
    mainWindow->editor.CursorRow = 1;
    AutoLine(mainWindow->LadderRows, mainWindow->editor, 0);
    mainWindow->Action("ToolButton18")->trigger();
    EXPECT_TRUE(mainWindow->Panel3->isVisible());
    QStringList lines;
    for (int i = 0; i < mainWindow->compilerList->count(); ++i)
        lines << mainWindow->compilerList->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"Build target PLC...", "Ladder count:2(s)", "cmd-list count:5(s)",
                                  "Translation to cmd-list successful..."}));
    QTableWidget* list = listWindow->StringGrid2;
    ASSERT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->item(0, 2)->text(), "Data...");
    EXPECT_EQ(list->item(2, 0)->text(), "1");
    EXPECT_EQ(list->item(2, 1)->text(), "OR");
    EXPECT_EQ(list->item(2, 2)->text(), "X2");
    EXPECT_EQ(list->item(5, 1)->text(), "END");
    EXPECT_EQ(mainWindow->build.RungSteps, (std::vector<int>{0}));

    // A structure error: one line after the headers, the list stays.
    SetCell(mainWindow->LadderRows, 5, 0, EmptyCell.data());
    mainWindow->Action("ToolButton18")->trigger();
    ASSERT_EQ(mainWindow->compilerList->count(), 3);
    EXPECT_EQ(mainWindow->compilerList->item(2)->text(), "Error:#6.4.(5-0)");
    EXPECT_EQ(list->rowCount(), 6);
    mainWindow->compilerList->setCurrentRow(2);
    mainWindow->ShowMessageInTitle();
    EXPECT_EQ(mainWindow->windowTitle(), "Error:#6.4.(5-0)");
}

TEST_F(MainWindowTest, LongLaddersPaintOnlyTheRowsInSight) {
    mainWindow->LadderRows.assign(3000, EmptyRow());
    mainWindow->editor.EndLine = 3000;
    SetCell(mainWindow->LadderRows, 2, 1500, "1@0&0@0&0&0&0@0");
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    mainWindow->ScrollBox1->verticalScrollBar()->setValue(1500 * 41 - 41);
    mainWindow->PaintBox1->repaint();
    const QImage& band = mainWindow->PaintBox1->LastImage();
    EXPECT_LE(band.height(), mainWindow->ScrollBox1->viewport()->height() + 2 * 41);
    const int top = mainWindow->PaintBox1->LastTop();
    ASSERT_LE(top, 1500 * 41 + 22);
    EXPECT_EQ(band.pixel(150, 1500 * 41 + 22 - top) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(band.pixel(23, 0) | 0xFF000000, 0xFF0000FFu); // the rail runs through every band
}

TEST_F(MainWindowTest, ShorterListLeavesNoStaleRows) {
    listWindow->ShowInstructionList({{"LD", "X0"}, {"ADD", "D0", "D1", "D2"}, {"END"}});
    ASSERT_EQ(listWindow->StringGrid2->rowCount(), 4);
    EXPECT_EQ(listWindow->StringGrid2->item(2, 4)->text(), "D2");
    EXPECT_EQ(listWindow->StringGrid2->item(2, 5)->text(), "");
    listWindow->ShowInstructionList({{"END"}});
    EXPECT_EQ(listWindow->StringGrid2->rowCount(), 2);
    EXPECT_EQ(listWindow->StringGrid2->item(1, 1)->text(), "END");
    EXPECT_EQ(listWindow->StringGrid2->item(1, 2)->text(), "");
    EXPECT_FALSE(listWindow->StringGrid2->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(listWindow->size(), QSize(458, 283));
}

TEST_F(MainWindowTest, MessagePanelOpensAt87Pixels) {
    mainWindow->Action("ToolButton18")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(mainWindow->Panel3->isVisible());
    EXPECT_EQ(mainWindow->Panel3->height(), 87);
}
