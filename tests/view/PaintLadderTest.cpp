#include "view/PaintLadder.h"
#include "document/Ladder.h"
#include "view/Elements.h"
#include "view/RenderLadder.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000;
}

// A single element drawn on a blank surface of two rows.
struct Surface {
    QImage image{SurfaceWidth, 3 * RowPitch, QImage::Format_RGB32};
    Canvas canvas{image};
    Surface() { image.fill(FaceColour); }
    QRgb operator()(int x, int y) const { return At(image, x, y); }
};

// The painted pixels of row y between x0 and x1 inclusive, as a string of '#' and '.'.
std::string BlueRun(const Surface& s, int y, int x0, int x1) {
    std::string run;
    for (int x = x0; x <= x1; ++x)
        run += s(x, y) == Blue ? '#' : '.';
    return run;
}

} // namespace

TEST(PaintLadder, StartFrameRailsMarksEndRowAndCursor) {
    const QImage image = RenderLadder(StartRows(), EditorState{}, BuildState{});
    ASSERT_EQ(image.size(), QSize(708, 82));
    for (int y : {0, 40, 81}) {
        for (int x : {23, 24, 688, 689})
            EXPECT_EQ(At(image, x, y), Blue) << x << "," << y;
        EXPECT_EQ(At(image, 22, y), FaceColour);
        EXPECT_EQ(At(image, 690, y), FaceColour);
    }
    for (int v : {0, 1}) {
        EXPECT_EQ(At(image, 2, 41 * v + 22), Blue);
        EXPECT_EQ(At(image, 19, 41 * v + 22), Blue);
        EXPECT_EQ(At(image, 20, 41 * v + 22), FaceColour);
    }
    // Row 0 is empty; the cursor inverts 25..74 x 0..39.
    const QRgb inverted = (FaceColour ^ 0x00FFFFFF) | 0xFF000000;
    EXPECT_EQ(At(image, 25, 0), inverted);
    EXPECT_EQ(At(image, 74, 39), inverted);
    EXPECT_EQ(At(image, 75, 0), FaceColour);
    EXPECT_EQ(At(image, 25, 40), FaceColour);
    EXPECT_EQ(At(image, 300, 22), FaceColour);
    // END line from 25 to 585, END coil arcs at 644 and 680 of column 11 (X = 586).
    EXPECT_EQ(At(image, 25, 63), Blue);
    EXPECT_EQ(At(image, 585, 63), Blue);
    EXPECT_EQ(At(image, 644, 41 + 19), Blue);
    EXPECT_EQ(At(image, 644, 41 + 18), FaceColour);
    EXPECT_EQ(At(image, 680, 41 + 25), Blue);
    EXPECT_EQ(At(image, 687, 63), Blue);
}

TEST(PaintLadder, CursorOfColumn11IsWiderAndInvertsTheEndSymbol) {
    EditorState editor;
    editor.CursorCol = 11;
    editor.CursorRow = 1;
    const QImage image = RenderLadder(StartRows(), editor, BuildState{});
    const QRgb inverted = (FaceColour ^ 0x00FFFFFF) | 0xFF000000;
    EXPECT_EQ(At(image, 586, 41), inverted);
    EXPECT_EQ(At(image, 686, 41), inverted);
    EXPECT_EQ(At(image, 687, 41), FaceColour);
    EXPECT_EQ(At(image, 644, 41 + 19), 0xFFFFFF00); // the blue arc, inverted
}

TEST(PaintLadder, WiresContactsAndLinksStopBeforeTheirEndPoints) {
    Surface s;
    const int X = 25 + 51 * 2, Y = 41;
    DrawHLine(s.canvas, 2, 1);
    EXPECT_EQ(BlueRun(s, Y + 22, X - 1, X + 51), "." + std::string(51, '#') + ".");

    Surface c;
    DrawContact(c.canvas, KindContactNC, 2, 1, "");
    EXPECT_EQ(BlueRun(c, Y + 22, X, X + 51),
              std::string(20, '#') + "#" + "....#...." + "#" + std::string(20, '#') + ".");
    EXPECT_EQ(c(X + 20, Y + 15), Blue);
    EXPECT_EQ(c(X + 20, Y + 28), Blue);
    EXPECT_EQ(c(X + 20, Y + 29), FaceColour);
    EXPECT_EQ(c(X + 21, Y + 26), Blue); // the slash runs from (X+20, Y+27) up to (X+30, Y+17)
    EXPECT_EQ(c(X + 30, Y + 17), Blue); // the bar covers the slash's excluded end

    Surface v;
    DrawVLink(v.canvas, 2, 1);
    EXPECT_EQ(v(X + 50, Y - 19), Blue);
    EXPECT_EQ(v(X + 50, Y + 21), Blue);
    EXPECT_EQ(v(X + 50, Y + 22), FaceColour);
    EXPECT_EQ(v(X + 50, Y - 20), FaceColour);

    Surface r;
    DrawContact(r.canvas, KindContactRise, 2, 1, "");
    EXPECT_EQ(r(X + 25, Y + 27), Blue);
    EXPECT_EQ(r(X + 25, Y + 17), Blue);
    EXPECT_EQ(r(X + 22, Y + 20), FaceColour);
    EXPECT_EQ(r(X + 23, Y + 19), Blue);
    EXPECT_EQ(r(X + 28, Y + 20), FaceColour);

    Surface f;
    DrawContact(f.canvas, KindContactFall, 2, 1, "");
    EXPECT_EQ(f(X + 25, Y + 16), Blue);
    EXPECT_EQ(f(X + 25, Y + 27), Blue);
    EXPECT_EQ(f(X + 22, Y + 24), FaceColour);

    Surface inv;
    DrawInv(inv.canvas, 2, 1);
    EXPECT_EQ(inv(X + 19, Y + 28), Blue);
    EXPECT_EQ(inv(X + 30, Y + 17), Blue);
    EXPECT_EQ(inv(X + 31, Y + 16), FaceColour);
}

TEST(PaintLadder, CoilArcsPixelByPixel) {
    const struct {
        const char* label;
        int L, R;
    } coils[] = {{"OUT", 68, 84}, {"CT", 5, 97}, {"END", 58, 94}};
    for (const auto& coil : coils) {
        Surface s;
        const int X = 586, Y = 41;
        DrawCoil(s.canvas, 11, 1, coil.label, "", "");
        const struct {
            int dx;
            std::vector<int> ys;
        } arcColumns[] = {
            {0, {19, 20, 21, 22, 23, 24, 25}},
            {1, {18, 19, 20, 21, 22, 23, 24, 25, 26}},
            {2, {17, 27}},
            {3, {16, 28}},
            {4, {15, 29}},
        };
        for (const auto& column : arcColumns) {
            for (int x : {X + coil.L + column.dx, X + coil.R - column.dx}) {
                std::string painted, wanted;
                for (int y = 10; y <= 34; ++y) {
                    painted += s(x, Y + y) == Blue ? '#' : '.';
                    const bool onArc = std::count(column.ys.begin(), column.ys.end(), y) > 0;
                    // Wires meet the arcs at L and R only.
                    wanted += onArc ? '#' : '.';
                }
                EXPECT_EQ(painted, wanted) << coil.label << " x=" << x - X;
            }
        }
        EXPECT_EQ(s(X, Y + 22), Blue);
        EXPECT_EQ(s(X + coil.L - 1, Y + 22), Blue);
        EXPECT_EQ(s(X + coil.R + 1, Y + 22), Blue);
        EXPECT_EQ(s(X + 101, Y + 22), Blue);
        EXPECT_EQ(s(X + 102, Y + 22), FaceColour);
        EXPECT_EQ(s(X + coil.L + 5, Y + 22), FaceColour) << coil.label;
    }
}

TEST(PaintLadder, BoxesAndCompares) {
    Surface box;
    const int X = 586, Y = 41;
    DrawWordBox(box.canvas, 11, 1, "", "", "", "0");
    EXPECT_EQ(BlueRun(box, Y + 22, X, X + 8), "########."); // wire to X+6, bracket at X+7
    EXPECT_EQ(box(X + 7, Y + 8), Blue);
    EXPECT_EQ(box(X + 7, Y + 36), Blue);
    EXPECT_EQ(box(X + 11, Y + 36), Blue);
    EXPECT_EQ(box(X + 12, Y + 36), FaceColour);
    EXPECT_EQ(box(X + 90, Y + 8), Blue);
    EXPECT_EQ(box(X + 89, Y + 8), FaceColour);
    EXPECT_EQ(box(X + 94, Y + 22), Blue);
    EXPECT_EQ(box(X + 101, Y + 22), Blue);

    Surface cmp;
    const int CX = 25;
    DrawCompare(cmp.canvas, KindCmpEq, 0, 1, "", "");
    EXPECT_EQ(BlueRun(cmp, Y + 22, CX + 14, CX + 36), "##" + std::string(19, '.') + "##");
    EXPECT_EQ(cmp(CX + 35, Y + 15), Blue);
    EXPECT_EQ(cmp(CX + 35, Y + 29), FaceColour);
}

TEST(PaintLadder, TextsAreRedAndStayInTheirCells) {
    RowList rows = {EmptyRow()};
    SetCell(rows, 0, 0, "4@0&0@X000&0&0&0@0");
    SetCell(rows, 1, 0, "10@0&0@D1234567&K9999999&0&0@0");
    EditorState editor;
    editor.CursorRow = 1;
    const QImage image = RenderLadder(rows, editor, BuildState{});
    int red = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 708; ++x) {
            if (At(image, x, y) != Red) continue;
            ++red;
            EXPECT_LT(x, 25 + 51 * 2) << x << "," << y;
        }
    EXPECT_GT(red, 20);
}

TEST(PaintLadder, StepNumbersFollowTheRungTable) {
    RowList rows(4, EmptyRow());
    EditorState editor;
    editor.EndLine = 4;
    editor.CursorRow = 4;
    BuildState build;
    build.RungTable = {"0.2", "3.3"};
    build.RungSteps = {0, 5};
    auto greenInRow = [](const QImage& image, int top) {
        int green = 0;
        for (int y = top; y < top + 14; ++y)
            for (int x = 0; x < 23; ++x)
                green += At(image, x, y) == StepGreen;
        return green;
    };
    QImage image = RenderLadder(rows, editor, build);
    EXPECT_GT(greenInRow(image, 15), 0);
    EXPECT_EQ(At(image, 2, 15), White);   // opaque white behind the number
    EXPECT_EQ(greenInRow(image, 138), 0); // a one-row rung with column 0 empty
    SetCell(rows, 0, 3, "4@0&0@X0&0&0&0@0");
    image = RenderLadder(rows, editor, build);
    EXPECT_GT(greenInRow(image, 138), 0);
}
