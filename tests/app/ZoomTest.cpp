// View > Zoom in the window: clicks reach the same cells, the pixels stay exact, the choice is
// kept.
#include "MainWindowFixture.h"

#include "app/PaintBox.h"
#include "app/Settings.h"
#include "document/Ladder.h"

#include <QAction>
#include <QScrollArea>

#include <set>

using namespace torvale;

namespace {

class ZoomTest : public test::MainWindowFixture {};

} // namespace

TEST_F(ZoomTest, ClicksAtEveryZoomMapToTheSameCells) {
    InsertRow(state().LadderRows, state().editor);
    mainWindow->RepaintLadder();
    // Surface pixels at the edges of cells and rows, each pressed at 100 % first.
    const QPoint clicks[] = {{25, 0},   {75, 40},  {76, 41},  {76, 40}, {25, 41},
                             {331, 60}, {636, 81}, {686, 45}, {25, 81}, {636, 0}};
    std::vector<std::pair<int, int>> cells;
    for (const QPoint at : clicks) {
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, at);
        cells.emplace_back(state().editor.CursorCol, state().editor.CursorRow);
    }
    EXPECT_EQ(cells[0], std::pair(0, 0));
    EXPECT_EQ(cells[4], std::pair(0, 1));
    EXPECT_GE(std::set(cells.begin(), cells.end()).size(), 5u);
    for (int zoom : {2, 3, 1}) {
        mainWindow->Action("Zoom" + std::to_string(zoom * 100))->trigger();
        ASSERT_EQ(Surface()->size(), QSize(708 * zoom, (state().editor.EndLine + 1) * 41 * zoom));
        QApplication::processEvents(); // the scroll box takes the new size
        for (std::size_t i = 0; i < std::size(clicks); ++i)
            for (int within : {0, zoom - 1}) {
                // Away first, so each press must move the cursor itself.
                Main<QScrollArea>("ScrollBox1")->ensureVisible(400 * zoom, 20 * zoom, 1, 1);
                QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(400, 20) * zoom);
                // In sight, where a user can press it.
                const QPoint at = clicks[i] * zoom + QPoint(within, within);
                Main<QScrollArea>("ScrollBox1")->ensureVisible(at.x(), at.y(), 1, 1);
                QTest::mouseClick(Surface(), Qt::LeftButton, {}, at);
                EXPECT_EQ(std::pair(state().editor.CursorCol, state().editor.CursorRow), cells[i])
                    << clicks[i].x() << "," << clicks[i].y() << " at " << zoom;
            }
    }
}

TEST_F(ZoomTest, ADragAt300PercentSelectsTheCellsItWouldAt100) {
    InsertRow(state().LadderRows, state().editor);
    mainWindow->Action("Zoom300")->trigger();
    QApplication::processEvents();
    const QPoint from = QPoint(25 + 10, 10) * 3;
    const QPoint to = QPoint(25 + 51 + 10, 41 + 10) * 3;
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Surface()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &move);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(state().selection.active);
    EXPECT_EQ(std::pair(state().selection.anchorCol, state().selection.anchorRow), std::pair(0, 0));
    EXPECT_EQ(std::pair(state().editor.CursorCol, state().editor.CursorRow), std::pair(1, 1));
}

TEST_F(ZoomTest, EveryScreenPixelIsItsLadderPixel) {
    for (int zoom : {2, 3}) {
        mainWindow->Action("Zoom" + std::to_string(zoom * 100))->trigger();
        const QImage shown = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& band = Surface()->LastImage();
        ASSERT_EQ(shown.width(), band.width() * zoom);
        const int top = Surface()->LastTop();
        int wrong = 0;
        for (int y = top * zoom; y < (top + band.height()) * zoom; ++y)
            for (int x = 0; x < shown.width(); ++x)
                wrong += shown.pixel(x, y) != band.pixel(x / zoom, y / zoom - top);
        EXPECT_EQ(wrong, 0) << "at " << zoom;
    }
}

TEST_F(ZoomTest, KeysStepTheZoomAndTheNextStartKeepsIt) {
    EXPECT_EQ(state().zoom, 1); // a first start on a screen of ratio 1
    EXPECT_TRUE(mainWindow->Action("Zoom100")->isChecked());
    QTest::keyClick(mainWindow.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 2);
    QTest::keyClick(mainWindow.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 3);
    EXPECT_TRUE(mainWindow->Action("Zoom300")->isChecked());
    QTest::keyClick(mainWindow.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 2);
    EXPECT_EQ(settings.Value(setting::LadderZoom), 2);

    TearDown();
    SetUp();
    EXPECT_EQ(state().zoom, 2);
    EXPECT_EQ(Surface()->width(), 2 * 708);
    EXPECT_TRUE(mainWindow->Action("Zoom200")->isChecked());
    QTest::keyClick(mainWindow.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(state().zoom, 1);
    EXPECT_EQ(Surface()->width(), 708);
}
