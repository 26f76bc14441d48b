#include "app/About.h"
#include "app/Unit1.h"
#include "compiler/Unit3.h"
#include "editor/CellTools.h"
#include "editor/Unit2.h"
#include "io/FileIO.h"
#include "view/PaintBox.h"

#include "FakePrompts.h"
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

class Unit1Test : public ::testing::Test {
protected:
    void SetUp() override {
        form1 = std::make_unique<TForm1>(prompts);
        form2 = std::make_unique<TForm2>(form1.get(), form1->LadderRows, form1->editor,
                                         form1->Images(), [this] { form1->RepaintLadder(); });
        form3 = std::make_unique<TForm3>(form1.get());
        form4 = std::make_unique<TForm4>(form1.get(), [](const QString&) {});
        form1->AttachWindows(form2.get(), form3.get(), form4.get());
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }
    void TearDown() override {
        form4.reset();
        form3.reset();
        form2.reset();
        form1.reset();
    }
    std::string Path(const char* name) const { return temp.Path(name); }

    void ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(form1->PaintBox1, Qt::LeftButton, modifiers,
                          QPoint(25 + 51 * column + 10, 41 * row + 10));
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // The first press moves the cursor; the double-click event follows it.
    void DoubleClickCell(int column, int row) {
        const QPoint at(25 + 51 * column + 5, 41 * row + 20);
        QTest::mouseClick(form1->PaintBox1, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, form1->PaintBox1->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(form1->PaintBox1, &dbl);
    }

    FakePrompts prompts;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm4> form4;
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

TEST_F(Unit1Test, StartsWithOneEmptyRowAndTheExactFrame) {
    EXPECT_EQ(form1->windowTitle(), "TORVALE 0.11");
    EXPECT_EQ(form1->size(), QSize(716, 445));
    EXPECT_EQ(form1->LadderRows, StartRows());
    EXPECT_EQ(form1->editor.EndLine, 1);
    EXPECT_EQ(form1->PaintBox1->size(), QSize(708, 82));
    EXPECT_FALSE(form1->Action("ToolButton31")->isEnabled());
    EXPECT_TRUE(form1->Action("ToolButton30")->isEnabled());
    EXPECT_FALSE(form1->Panel3->isVisible());
    EXPECT_TRUE(form1->GroupBox1->isVisible());
    EXPECT_TRUE(form1->StringGrid1->isVisible());
    EXPECT_EQ(form1->Panel1->width(), 129);
    EXPECT_EQ(form1->Edit2->size(), QSize(9, 9));
    for (QLabel* panel : form1->StatusPanels)
        EXPECT_EQ(panel->text(), "");
    EXPECT_FALSE(form2->isVisible());
    EXPECT_FALSE(form3->isVisible());
    EXPECT_FALSE(form4->isVisible());
    EXPECT_EQ(form2->windowTitle(), "CMD INPUT");
    EXPECT_EQ(form3->windowTitle(), "Cmd_List VIEW");
}

TEST_F(Unit1Test, MenusCarryTheExactCaptions) {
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
    EXPECT_EQ(Captions(form1->menuBar()->actions()), expected);
    EXPECT_EQ(Captions(form1->PopupMenu1->actions()),
              (QStringList{"H-Line", "V-Line", "INV", "DeletePic", "-", "AutoLine", "Insert-Line",
                           "Delete-Line"}));
    EXPECT_TRUE(form1->Action("STLView1")->isChecked());
    EXPECT_TRUE(form1->Action("CompileView1")->isChecked());
}

TEST_F(Unit1Test, ProjectTreeHoldsTheFixedItems) {
    ASSERT_EQ(form1->TreeView2->topLevelItemCount(), 1);
    const QStringList texts = TreeTexts(form1->TreeView2->topLevelItem(0));
    EXPECT_EQ(texts.mid(0, 8), (QStringList{"TORVALE", "  Program", "    Ladder", "  System",
                                            "    Memory", "    IO", "  CmdList", "    Basic"}));
    EXPECT_EQ(texts.size(), 8 + 27 + 1 + 18 + 1 + 12 + 1);
    EXPECT_EQ(texts.last(), "    Others");
    EXPECT_TRUE(texts.contains("      LD<>"));
    EXPECT_TRUE(texts.contains("      WXOR"));
    EXPECT_TRUE(form1->TreeView2->topLevelItem(0)->child(2)->child(0)->isExpanded());
}

TEST_F(Unit1Test, KeysNeedAClickOnTheLadderFirst) {
    InsertRow(form1->LadderRows, form1->editor);
    form1->RepaintLadder();
    form1->Edit2->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(form1->editor.CursorCol, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(form1->LadderRows[0], EmptyRow());

    ClickCell(0, 0);
    EXPECT_TRUE(form1->editor.GridKeyFocus);
    EXPECT_EQ(form1->Edit2, QApplication::focusWidget());
    EXPECT_EQ(form1->StatusPanels[2]->text(), "End_line_number 2");
    Key(Qt::Key_Right);
    EXPECT_EQ(form1->editor.CursorCol, 1); // one step per key, not one per control
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(form1->editor.CursorRow, 1);
    Key(Qt::Key_Space);
    EXPECT_EQ(GetCell(form1->LadderRows, 1, 1), "1@0&0@0&0&0&0@0");
    Key(Qt::Key_Backslash);
    EXPECT_EQ(GetCell(form1->LadderRows, 1, 1), "1@3&0@0&0&0&0@0");
    Key(Qt::Key_Delete);
    EXPECT_EQ(GetCell(form1->LadderRows, 1, 1), EmptyCell);
    // Keys do not rewrite the status bar; only presses do.
    EXPECT_EQ(form1->StatusPanels[0]->text(), "0");

    QTest::mousePress(form1->TreeView2->viewport(), Qt::LeftButton);
    EXPECT_FALSE(form1->editor.GridKeyFocus);
}

TEST_F(Unit1Test, RightClickMovesTheCursorBeforeInsertLine) {
    for (int i = 0; i < 2; ++i)
        InsertRow(form1->LadderRows, form1->editor);
    form1->LadderRows[2] = "marked";
    form1->RepaintLadder();
    QTest::mousePress(form1->PaintBox1, Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    QTest::mouseRelease(form1->PaintBox1, Qt::RightButton, {}, QPoint(200, 41 * 2 + 5));
    form1->PopupMenu1->hide();
    EXPECT_EQ(form1->editor.CursorRow, 2);
    EXPECT_EQ(form1->StatusPanels[1]->text(), "2");
    form1->Action("Insert1")->trigger();
    EXPECT_EQ(form1->LadderRows[3], "marked");
    EXPECT_EQ(form1->PaintBox1->height(), 5 * 41);
    form1->Action("Delete1")->trigger();
    EXPECT_EQ(form1->LadderRows[2], "marked");
    EXPECT_EQ(form1->PaintBox1->height(), 4 * 41);
}

TEST_F(Unit1Test, OneWheelNotchScrollsOneRow) {
    for (int i = 0; i < 30; ++i)
        InsertRow(form1->LadderRows, form1->editor);
    form1->RepaintLadder();
    QApplication::processEvents();
    QScrollBar* bar = form1->ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    const QPoint at(100, 20);
    QWheelEvent down(at, form1->PaintBox1->mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(form1->PaintBox1, &down);
    EXPECT_EQ(bar->value(), 41);
    QWheelEvent up(at, form1->PaintBox1->mapToGlobal(at), {}, QPoint(0, 15), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(form1->PaintBox1, &up);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Unit1Test, CheckButtonsShowFirstThenToggle) {
    form1->Action("ToolButton22")->trigger();
    EXPECT_TRUE(form1->StringGrid1->isVisible());
    form1->Action("ToolButton22")->trigger();
    EXPECT_FALSE(form1->StringGrid1->isVisible());
    form1->Action("ToolButton22")->trigger();
    EXPECT_TRUE(form1->StringGrid1->isVisible());

    form1->Action("ToolButton21")->trigger();
    form1->Action("ToolButton21")->trigger();
    EXPECT_FALSE(form1->GroupBox1->isVisible());

    form1->Action("ToolButton24")->trigger();
    EXPECT_TRUE(form3->isVisible());
    form1->Action("ToolButton24")->trigger();
    EXPECT_FALSE(form3->isVisible());

    form1->Action("ToolButton15")->trigger();
    EXPECT_TRUE(form1->Panel3->isVisible());

    // CompileView shows the panel when its tick is removed and hides it when ticked.
    form1->Action("CompileView1")->trigger();
    EXPECT_FALSE(form1->Action("CompileView1")->isChecked());
    EXPECT_TRUE(form1->Panel3->isVisible());
    form1->Action("CompileView1")->trigger();
    EXPECT_FALSE(form1->Panel3->isVisible());

    form1->Action("STLView1")->trigger();
    EXPECT_FALSE(form1->Panel1->isVisible());
    form1->Action("STLView1")->trigger();
    EXPECT_TRUE(form1->Panel1->isVisible());
}

TEST_F(Unit1Test, ElementButtonsSetTheKindAndShowTheEntryWindow) {
    form1->Action("ToolButton9")->trigger();
    EXPECT_EQ(form1->editor.PendingKind, KindOutCoil);
    EXPECT_TRUE(form2->isVisible());
    QTest::keyClicks(form2->Edit1, "t000 k100");
    EXPECT_EQ(form2->Edit1->text(), "T000 K100");
    EXPECT_EQ(form2->Panel1->text(), "Help:> T000-255  [SET.RST.PLS.PLF.MC.MCR]");
    // Another element button keeps the typed text and changes the kind.
    form1->Action("ToolButton10")->trigger();
    EXPECT_EQ(form2->Edit1->text(), "T000 K100");
    form1->Action("ToolButton9")->trigger();
    QTest::keyClick(form2->Edit1, Qt::Key_Return);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(form2->Edit1->text(), "");
    EXPECT_EQ(GetCell(form1->LadderRows, 11, 0), "8@0&0@T000&K100&0&0@0");

    form1->Action("ToolButton11")->trigger(); // INV, placed at once
    EXPECT_EQ(form1->editor.PendingKind, KindInv);
    EXPECT_EQ(GetCell(form1->LadderRows, 0, 0), "2@0&0@0&0&0&0@0");
    EXPECT_FALSE(form2->isVisible());
}

TEST_F(Unit1Test, BadOperandKeepsTheEntryWindowOpenAndSaysWhy) {
    form1->Action("ToolButton3")->trigger();
    QTest::keyClicks(form2->Edit1, "X0;1");
    form2->ToolButton2->click();
    EXPECT_TRUE(form2->isVisible());
    EXPECT_EQ(form2->Edit1->text(), "X0;1");
    EXPECT_TRUE(form2->Panel1->text().contains("cannot hold"));
    EXPECT_EQ(form1->LadderRows, StartRows());
    form2->ToolButton3->click();
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(form2->Edit1->text(), "X0;1");
}

TEST_F(Unit1Test, DoubleClickReopensTheElementWithItsOperands) {
    SetCell(form1->LadderRows, 2, 0, "9@0&0@SET&M010&0&0@0");
    DoubleClickCell(2, 0);
    EXPECT_EQ(form1->editor.CursorCol, 2);
    EXPECT_EQ(form1->editor.PendingKind, KindFuncCoil);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_EQ(form2->Edit1->text(), "SET M010 ");

    form2->hide();
    DoubleClickCell(5, 0);
    EXPECT_EQ(form1->editor.PendingKind, KindEmpty);
    EXPECT_FALSE(form2->isVisible());
}

TEST_F(Unit1Test, ShiftPickAndAltDropMoveACell) {
    InsertRow(form1->LadderRows, form1->editor);
    SetCell(form1->LadderRows, 1, 0, "4@0&0@X0&0&0&0@0");
    form1->RepaintLadder();
    ClickCell(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(form1->PaintBox1->cursor().shape(), Qt::DragMoveCursor);
    ClickCell(3, 1, Qt::ControlModifier);
    ClickCell(4, 1, Qt::AltModifier);
    EXPECT_EQ(form1->PaintBox1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(GetCell(form1->LadderRows, 1, 0), EmptyCell);
    EXPECT_EQ(GetCell(form1->LadderRows, 3, 1), "4@0&0@X0&0&0&0@0");
    EXPECT_EQ(GetCell(form1->LadderRows, 4, 1), "4@0&0@X0&0&0&0@0");
}

TEST_F(Unit1Test, PaintShowsTheLadderOnTheSurface) {
    SetCell(form1->LadderRows, 2, 0, "1@0&0@0&0&0&0@0");
    form1->RepaintLadder();
    QApplication::processEvents();
    form1->PaintBox1->repaint();
    const QImage& image = form1->PaintBox1->LastImage();
    ASSERT_EQ(image.size(), QSize(708, 82));
    EXPECT_EQ(image.pixel(23, 5) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(image.pixel(150, 22) | 0xFF000000, 0xFF0000FFu);
}

TEST_F(Unit1Test, SavedProgramOpensAgainUnchanged) {
    InsertRow(form1->LadderRows, form1->editor);
    SetCell(form1->LadderRows, 0, 0, "4@0&0@X000&0&0&0@0");
    const RowList drawn = form1->LadderRows;
    prompts.fileNames = {Path("p.txt")};
    form1->Action("SaveFile1")->trigger();
    EXPECT_TRUE(prompts.shown.empty());

    form1->LadderRows = StartRows();
    form1->editor.EndLine = 1;
    prompts.fileNames = {Path("p.txt")};
    form1->Action("ToolButton5")->trigger();
    EXPECT_EQ(form1->LadderRows, drawn);
    EXPECT_EQ(form1->editor.EndLine, 2);
    EXPECT_EQ(form1->PaintBox1->height(), 3 * 41);
    EXPECT_FALSE(form1->scratchFile.ScratchFileUnset());
}

TEST_F(Unit1Test, OverwriteQuestionGuardsAnExistingFile) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    const Bytes before = ReadWholeFile(Path("p.txt"));

    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {false};
    form1->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?",
                                                       "Save Comfirm: File not save"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), before);

    prompts.shown.clear();
    prompts.fileNames = {Path("p.txt")};
    prompts.answers = {true};
    form1->Action("SaveAs1")->trigger();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?"}));
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), EncodeProgramFile(StartRows()));

    prompts.fileNames = {std::nullopt}; // cancelled
    form1->Action("ToolButton2")->trigger();
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(Unit1Test, BadFileLeavesTheDocumentAndSaysWhichFile) {
    std::ofstream(Path("bad.txt"), std::ios::binary) << "\x05\x00\x00\x00garbage";
    InsertRow(form1->LadderRows, form1->editor);
    const RowList before = form1->LadderRows;
    prompts.fileNames = {Path("bad.txt")};
    form1->Action("OpenFile1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("Error: cannot open '" + Path("bad.txt") + "'"),
              std::string::npos)
        << prompts.shown[0];
    EXPECT_EQ(form1->LadderRows, before);
    EXPECT_EQ(form1->editor.EndLine, 2);

    prompts.shown.clear();
    form1->LoadProgramFile(Path("missing.txt"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Unit1Test, DroppingFilesLoadsOnlyTheFirst) {
    WriteProgramFile(Path("first.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    WriteProgramFile(Path("second.txt"), {EmptyRow()});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("first.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("second.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(Path("missing.txt")))});
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form1.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(form1.get(), &drop);
    EXPECT_EQ(form1->editor.EndLine, 3);
    EXPECT_EQ(form1->PaintBox1->height(), 4 * 41);
}

TEST_F(Unit1Test, EmptyFileLoadsAsADocumentWithoutRows) {
    std::ofstream(Path("empty.txt"), std::ios::binary).flush();
    form1->editor.CursorRow = 1;
    form1->LoadProgramFile(Path("empty.txt"));
    EXPECT_TRUE(form1->LadderRows.empty());
    EXPECT_EQ(form1->editor.EndLine, 0);
    EXPECT_EQ(form1->editor.CursorRow, 0);
    EXPECT_EQ(form1->PaintBox1->height(), 41);
}

TEST_F(Unit1Test, MessageLineClickSetsTheCaption) {
    form1->compilerList->addItem("Error:#6.2.(5-3)");
    form1->compilerListClick();
    EXPECT_EQ(form1->windowTitle(), "TORVALE 0.11");
    form1->compilerList->setCurrentRow(0);
    form1->compilerListClick();
    EXPECT_EQ(form1->windowTitle(), "Error:#6.2.(5-3)");
}

TEST_F(Unit1Test, DataGridStartsWithHeadingsAndZeros) {
    QTableWidget* grid = form1->StringGrid1;
    EXPECT_EQ(grid->columnCount(), 17);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(1, 0)->text(), "D000");
    EXPECT_EQ(grid->item(4, 0)->text(), "D030");
    EXPECT_EQ(grid->item(0, 1)->text(), "+0");
    EXPECT_EQ(grid->item(0, 16)->text(), "+15(F)");
    EXPECT_EQ(grid->item(3, 7)->text(), "0000");
    grid->item(2, 3)->setText("1234");
    EXPECT_EQ(form1->dataGrid.At(3, 2), "1234");
}

TEST_F(Unit1Test, BuildShowsMessagesListAndStepNumbers) {
    InsertRow(form1->LadderRows, form1->editor);
    const char* const cells[][3] = {{"0", "0", "4@0&0@X0&0&0&0@0"},
                                    {"1", "0", "4@0&0@X1&0&0&0@0"},
                                    {"11", "0", "8@0&0@Y0&0&0&0@0"},
                                    {"0", "1", "4@3&0@X2&0&0&0@0"}};
    for (const auto& cell : cells)
        SetCell(form1->LadderRows, std::stoi(cell[0]), std::stoi(cell[1]), cell[2]);
    form1->editor.CursorRow = 1;
    AutoLine(form1->LadderRows, form1->editor, 0);
    form1->Action("ToolButton18")->trigger();
    EXPECT_TRUE(form1->Panel3->isVisible());
    QStringList lines;
    for (int i = 0; i < form1->compilerList->count(); ++i)
        lines << form1->compilerList->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"Build target PLC...", "Ladder count:2(s)", "cmd-list count:5(s)",
                                  "Translation to cmd-list successful..."}));
    QTableWidget* list = form3->StringGrid2;
    ASSERT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->item(0, 2)->text(), "Data...");
    EXPECT_EQ(list->item(2, 0)->text(), "1");
    EXPECT_EQ(list->item(2, 1)->text(), "OR");
    EXPECT_EQ(list->item(2, 2)->text(), "X2");
    EXPECT_EQ(list->item(5, 1)->text(), "END");
    EXPECT_EQ(form1->build.RungSteps, (std::vector<int>{0}));

    // A structure error: one line after the headers, the list stays.
    SetCell(form1->LadderRows, 5, 0, EmptyCell.data());
    form1->Action("ToolButton18")->trigger();
    ASSERT_EQ(form1->compilerList->count(), 3);
    EXPECT_EQ(form1->compilerList->item(2)->text(), "Error:#6.4.(5-0)");
    EXPECT_EQ(list->rowCount(), 6);
    form1->compilerList->setCurrentRow(2);
    form1->compilerListClick();
    EXPECT_EQ(form1->windowTitle(), "Error:#6.4.(5-0)");
}

TEST_F(Unit1Test, LongLaddersPaintOnlyTheRowsInSight) {
    form1->LadderRows.assign(3000, EmptyRow());
    form1->editor.EndLine = 3000;
    SetCell(form1->LadderRows, 2, 1500, "1@0&0@0&0&0&0@0");
    form1->RepaintLadder();
    QApplication::processEvents();
    form1->ScrollBox1->verticalScrollBar()->setValue(1500 * 41 - 41);
    form1->PaintBox1->repaint();
    const QImage& band = form1->PaintBox1->LastImage();
    EXPECT_LE(band.height(), form1->ScrollBox1->viewport()->height() + 2 * 41);
    const int top = form1->PaintBox1->LastTop();
    ASSERT_LE(top, 1500 * 41 + 22);
    EXPECT_EQ(band.pixel(150, 1500 * 41 + 22 - top) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(band.pixel(23, 0) | 0xFF000000, 0xFF0000FFu); // the rail runs through every band
}

TEST_F(Unit1Test, ShorterListLeavesNoStaleRows) {
    form3->ShowInstructionList({{"LD", "X0"}, {"ADD", "D0", "D1", "D2"}, {"END"}});
    ASSERT_EQ(form3->StringGrid2->rowCount(), 4);
    EXPECT_EQ(form3->StringGrid2->item(2, 4)->text(), "D2");
    EXPECT_EQ(form3->StringGrid2->item(2, 5)->text(), "");
    form3->ShowInstructionList({{"END"}});
    EXPECT_EQ(form3->StringGrid2->rowCount(), 2);
    EXPECT_EQ(form3->StringGrid2->item(1, 1)->text(), "END");
    EXPECT_EQ(form3->StringGrid2->item(1, 2)->text(), "");
    EXPECT_FALSE(form3->StringGrid2->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(form3->size(), QSize(458, 283));
}

TEST_F(Unit1Test, MessagePanelOpensAt87Pixels) {
    form1->Action("ToolButton18")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form1->Panel3->isVisible());
    EXPECT_EQ(form1->Panel3->height(), 87);
}
