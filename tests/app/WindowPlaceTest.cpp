// The main window's size, place and splitters: grown on a first start, restored after.
#include "MainWindowFixture.h"

#include "document/Ladder.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

using namespace torvale;

namespace {

class WindowPlaceTest : public test::MainWindowFixture {
  protected:
    QRect Room() const { return mainWindow->screen()->availableGeometry(); }
};

} // namespace

// The whole ladder width, beside a vertical scroll bar, and every row of the
// data grid are in sight where the screen has room; where it has not, the
// window takes the room there is and no more.
TEST_F(WindowPlaceTest, AFirstStartShowsTheWholeLadderWidthAndTheDataGridRows) {
    auto* ladder = Main<QScrollArea>("ScrollBox1");
    const int ladderRoom = ladder->width() - 2 * ladder->frameWidth() -
                           ladder->verticalScrollBar()->sizeHint().width();
    if (mainWindow->width() < Room().width())
        EXPECT_GE(ladderRoom, SurfaceWidth);
    else
        EXPECT_EQ(mainWindow->width(), Room().width());
    EXPECT_LE(mainWindow->height(), Room().height());
    EXPECT_GT(mainWindow->width(), 716);

    // The grid's scroll bars follow its last resize a moment later.
    auto* grid = Main<QTableWidget>("StringGrid1");
    if (mainWindow->height() < Room().height()) {
        EXPECT_TRUE(QTest::qWaitFor([grid] {
            return grid->verticalScrollBar()->maximum() == 0 &&
                   grid->viewport()->height() >= grid->rowCount() * grid->rowHeight(0);
        }));
    }
}

TEST_F(WindowPlaceTest, SizePlaceAndSplittersComeBackAtTheNextStart) {
    mainWindow->resize(700, 500);
    mainWindow->move(30, 40);
    QApplication::processEvents();
    mainWindow->Action("ToolButton15")->trigger(); // the compiler messages
    Main<QSplitter>("Splitter2")->setSizes({200, 500});
    Main<QSplitter>("Splitter4")->setSizes({150, 100});
    const QList<int> messageSizes = Main<QSplitter>("Splitter1")->sizes();
    Main<QSplitter>("Splitter1")->setSizes({messageSizes[0] + messageSizes[1] - 130, 130});
    QApplication::processEvents();
    const QRect place = mainWindow->geometry();
    const QList<int> side = Main<QSplitter>("Splitter2")->sizes();
    const QList<int> ladder = Main<QSplitter>("Splitter4")->sizes();
    ASSERT_TRUE(mainWindow->close());

    Settings again(QString::fromStdString(temp.Path("torvale.ini")));
    FakePrompts otherPrompts;
    MainWindow next(otherPrompts, again);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.geometry(), place);
    EXPECT_EQ(test::FindControl<QSplitter>(next, "Splitter2")->sizes(), side);
    next.Action("ToolButton15")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(test::FindControl<QWidget>(next, "Panel3")->height(), 130);
    EXPECT_EQ(test::FindControl<QSplitter>(next, "Splitter4")->sizes(), ladder);
}

TEST_F(WindowPlaceTest, DataGridHeadingsAreNotClipped) {
    auto* grid = Main<QTableWidget>("StringGrid1");
    QHeaderView* header = grid->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString text = grid->horizontalHeaderItem(c)->text();
        EXPECT_GE(grid->columnWidth(c), header->fontMetrics().horizontalAdvance(text) + margins)
            << text.toStdString();
    }
}
