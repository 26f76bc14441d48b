// The main window's frame: components, menus, tree, panels, and the painted ladder.
#include "MainWindowFixture.h"

#include "editor/CellTools.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace torvale;

namespace {

class MainWindowTest : public test::MainWindowFixture {};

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
    // 716 x 445 at the least; a first start grows it (WindowPlaceTest).
    EXPECT_GE(mainWindow->width(), 716);
    EXPECT_GE(mainWindow->height(), 445);
    EXPECT_EQ(state().LadderRows, StartRows());
    EXPECT_EQ(state().editor.EndLine, 1);
    EXPECT_EQ(Surface()->size(), QSize(708, 82));
    EXPECT_FALSE(mainWindow->Action("ToolButton31")->isEnabled());
    EXPECT_TRUE(mainWindow->Action("ToolButton30")->isEnabled());
    EXPECT_FALSE(Main<QWidget>("Panel3")->isVisible());
    EXPECT_TRUE(Main<QGroupBox>("GroupBox1")->isVisible());
    EXPECT_TRUE(Main<QTableWidget>("StringGrid1")->isVisible());
    // 129 pixels, wider only where the port settings need it for their texts.
    EXPECT_GE(Main<QWidget>("Panel1")->width(), 129);
    EXPECT_GE(Main<QGroupBox>("GroupBox1")->width(),
              Main<QGroupBox>("GroupBox1")->sizeHint().width());
    EXPECT_EQ(Main<QLineEdit>("Edit2")->size(), QSize(9, 9));
    for (const char* panel : {"StatusPanel0", "StatusPanel1", "StatusPanel2"})
        EXPECT_EQ(Main<QLabel>(panel)->text(), "");
    EXPECT_FALSE(entryWindow->isVisible());
    EXPECT_FALSE(listWindow->isVisible());
    EXPECT_FALSE(aboutWindow->isVisible());
    EXPECT_EQ(entryWindow->windowTitle(), "CMD INPUT");
    EXPECT_EQ(listWindow->windowTitle(), "Cmd_List VIEW");
}

TEST_F(MainWindowTest, MenusCarryTheExactCaptions) {
    const QStringList expected = {
        "&File", "&File > &New", "&File > &New > N&ew File", "&File > &New > Ne&w Project (off)",
        "&File > &Open...", "&File > &Open... > O&pen File",
        "&File > &Open... > Op&en Project (off)", "&File > &Save", "&File > &Save > S&ave File",
        "&File > &Save > Sa&ve As", "&File > &Save > Sav&e Project (off)", "&File > -",
        "&File > &Print...", "&File > Export P&DF...", "&File > -",
        // The eight recent files, hidden until a program is opened or saved.
        "&File >  (off)", "&File >  (off)", "&File >  (off)", "&File >  (off)", "&File >  (off)",
        "&File >  (off)", "&File >  (off)", "&File >  (off)", "&File > -", "&File > &Exit", "&Edit",
        "&Edit > &Cut", "&Edit > C&opy", "&Edit > &Paste", "&Edit > -", "&Edit > &Undo (off)",
        "&Edit > &Redo (off)", "&Edit > -", "&Edit > &Find...", "&Edit > Find &Next",
        "&Edit > R&eplace...", "&View", "&View > Project View", "&View > CompileView", "&View > -",
        "&View > &Devices", "&View > -", "&View > Zoom 100 %", "&View > Zoom 200 %",
        "&View > Zoom 300 %", "&View > Zoom &In", "&View > Zoom &Out", "Memory",
        "Memory > OpenDataFile", "Memory > SaveDataFile", "Memory > PLC----->PC (off)",
        "Memory > PC----->PLC (off)", "&Program", "&Program > TORVALEForSTC89C58RD",
        "&Program > TORVALEFORATmega64/128 (off)", "&Program > Write to controller\u2026",
        "&Program > 6-clock mode", "&Program > stcgal protocol",
        "&Program > stcgal protocol > stc89", "&Program > stcgal protocol > stc89a",
        "&Program > stcgal protocol > auto",
        "&Program > Release All (off)", // hidden until a controller of ours answers
        "&Program > Simulate", "&Program > Run (off)", "&Program > Pause (off)",
        "&Program > Step one scan (off)", "&Program > Step N scans (off)",
        "&Program > Timing chart", "&Program > Watch", "&Tools",
        "&Tools > ProgramToolFor8051 (off)", "&Tools > ProgramToolForAVR (off)", "&Help",
        "&Help > &About TORVALE"};
    EXPECT_EQ(Captions(mainWindow->menuBar()->actions()), expected);
    EXPECT_EQ(
        Captions(Main<QMenu>("PopupMenu1")->actions()),
        // Move and copy only while a cell is picked, the forces only for a controller of ours.
        (QStringList{"H-Line", "V-Line", "INV", "DeletePic", "-", "AutoLine", "Insert-Line",
                     "Delete-Line", "-", "Move here", "Copy here", "-", "Force On", "Force Off",
                     "Release"}));
    EXPECT_FALSE(mainWindow->Action("ReleaseAll1")->isVisible());
    EXPECT_TRUE(mainWindow->Action("STLView1")->isChecked());
    EXPECT_TRUE(mainWindow->Action("CompileView1")->isChecked());
}

TEST_F(MainWindowTest, ProjectTreeHoldsTheFixedItems) {
    ASSERT_EQ(Main<QTreeWidget>("TreeView2")->topLevelItemCount(), 1);
    const QStringList texts = TreeTexts(Main<QTreeWidget>("TreeView2")->topLevelItem(0));
    EXPECT_EQ(texts.mid(0, 8), (QStringList{"TORVALE", "  Program", "    Ladder", "  System",
                                            "    Memory", "    IO", "  CmdList", "    Basic"}));
    EXPECT_EQ(texts.size(), 8 + 27 + 1 + 18 + 1 + 12 + 1);
    EXPECT_EQ(texts.last(), "    Others");
    EXPECT_TRUE(texts.contains("      LD<>"));
    EXPECT_TRUE(texts.contains("      WXOR"));
    EXPECT_TRUE(Main<QTreeWidget>("TreeView2")->topLevelItem(0)->child(2)->child(0)->isExpanded());
}

TEST_F(MainWindowTest, CheckButtonsShowFirstThenToggle) {
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_TRUE(Main<QTableWidget>("StringGrid1")->isVisible());
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_FALSE(Main<QTableWidget>("StringGrid1")->isVisible());
    mainWindow->Action("ToolButton22")->trigger();
    EXPECT_TRUE(Main<QTableWidget>("StringGrid1")->isVisible());

    mainWindow->Action("ToolButton21")->trigger();
    mainWindow->Action("ToolButton21")->trigger();
    EXPECT_FALSE(Main<QGroupBox>("GroupBox1")->isVisible());

    mainWindow->Action("ToolButton24")->trigger();
    EXPECT_TRUE(listWindow->isVisible());
    mainWindow->Action("ToolButton24")->trigger();
    EXPECT_FALSE(listWindow->isVisible());

    mainWindow->Action("ToolButton15")->trigger();
    EXPECT_TRUE(Main<QWidget>("Panel3")->isVisible());

    // CompileView shows the panel when its tick is removed and hides it when ticked.
    mainWindow->Action("CompileView1")->trigger();
    EXPECT_FALSE(mainWindow->Action("CompileView1")->isChecked());
    EXPECT_TRUE(Main<QWidget>("Panel3")->isVisible());
    mainWindow->Action("CompileView1")->trigger();
    EXPECT_FALSE(Main<QWidget>("Panel3")->isVisible());

    mainWindow->Action("STLView1")->trigger();
    EXPECT_FALSE(Main<QWidget>("Panel1")->isVisible());
    mainWindow->Action("STLView1")->trigger();
    EXPECT_TRUE(Main<QWidget>("Panel1")->isVisible());
}

TEST_F(MainWindowTest, DataGridStartsWithHeadingsAndZeros) {
    QTableWidget* grid = Main<QTableWidget>("StringGrid1");
    // Headings in the table's own headers; the values in its 16 x 4 cells.
    EXPECT_EQ(grid->columnCount(), 16);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "D000");
    EXPECT_EQ(grid->verticalHeaderItem(3)->text(), "D030");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "+0");
    EXPECT_EQ(grid->horizontalHeaderItem(15)->text(), "+15(F)");
    EXPECT_EQ(grid->item(2, 6)->text(), "0000");
    grid->item(1, 2)->setText("1234");
    EXPECT_EQ(state().dataGrid.At(3, 2), "1234");
}

TEST_F(MainWindowTest, OneWheelNotchScrollsOneRow) {
    for (int i = 0; i < 30; ++i)
        InsertRow(state().LadderRows, state().editor);
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    QScrollBar* bar = Main<QScrollArea>("ScrollBox1")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    const QPoint at(100, 20);
    QWheelEvent down(at, Surface()->mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface(), &down);
    EXPECT_EQ(bar->value(), 41);
    QWheelEvent up(at, Surface()->mapToGlobal(at), {}, QPoint(0, 15), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface(), &up);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, PaintShowsTheLadderOnTheSurface) {
    SetCell(state().LadderRows, 2, 0, "1@0&0@0&0&0&0@0");
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    Surface()->repaint();
    const QImage& image = Surface()->LastImage();
    ASSERT_EQ(image.size(), QSize(708, 82));
    EXPECT_EQ(image.pixel(23, 5) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(image.pixel(150, 22) | 0xFF000000, 0xFF0000FFu);
}

TEST_F(MainWindowTest, LongLaddersPaintOnlyTheRowsInSight) {
    state().LadderRows.assign(3000, EmptyRow());
    state().editor.EndLine = 3000;
    SetCell(state().LadderRows, 2, 1500, "1@0&0@0&0&0&0@0");
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    Main<QScrollArea>("ScrollBox1")->verticalScrollBar()->setValue(1500 * 41 - 41);
    Surface()->repaint();
    const QImage& band = Surface()->LastImage();
    EXPECT_LE(band.height(), Main<QScrollArea>("ScrollBox1")->viewport()->height() + 2 * 41);
    const int top = Surface()->LastTop();
    ASSERT_LE(top, 1500 * 41 + 22);
    EXPECT_EQ(band.pixel(150, 1500 * 41 + 22 - top) | 0xFF000000, 0xFF0000FFu);
    EXPECT_EQ(band.pixel(23, 0) | 0xFF000000, 0xFF0000FFu); // the rail runs through every band
}

TEST_F(MainWindowTest, ConnectedPaintShowsTheLiveStatesAndThePlainViewAfter) {
    // Row 1501 is in sight at the top; its power comes from row 1500 through a link.
    state().LadderRows.assign(3000, EmptyRow());
    state().editor.EndLine = 3000;
    SetCell(state().LadderRows, 0, 1500, "4@0&0@X000&0&0&0@0");
    SetCell(state().LadderRows, 0, 1501, "0@3&0@0&0&0&0@0");
    SetCell(state().LadderRows, 1, 1501, "1@0&0@0&0&0&0@0");
    SetDevice(state().monitor.image, "X0", true);
    mainWindow->RepaintLadder();
    QApplication::processEvents();
    Main<QScrollArea>("ScrollBox1")->verticalScrollBar()->setValue(1501 * 41);
    auto wireAt = [&] {
        Surface()->repaint();
        const int y = 1501 * 41 + 21 - Surface()->LastTop();
        return Surface()->LastImage().pixel(25 + 51 + 10, y) | 0xFF000000;
    };

    state().ConnectedFlag = true;
    EXPECT_EQ(wireAt(), 0xFF00FF00u);
    EXPECT_LE(Surface()->LastTop(), 1500 * 41);
    state().ConnectedFlag = false;
    EXPECT_EQ(wireAt(), FaceColour);
}
