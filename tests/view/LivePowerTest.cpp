// LadderText.h comes first: its "slots" would meet Qt's macro of that name.
#include "LadderText.h"

#include "compiler/Build.h"
#include "document/Ladder.h"
#include "link/MonitorImage.h"
#include "view/Elements.h"
#include "view/LivePower.h"
#include "view/PaintLadder.h"
#include "view/RenderLadder.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000;
}

char ClassOf(QRgb colour) {
    switch (colour) {
    case Lime:
        return 'L';
    case Blue:
        return 'B';
    case Red:
        return 'R';
    case FaceColour:
        return '.';
    default:
        return '?';
    }
}

// The pixels from (x0, y0) to (x1, y1), both included, along a row or a column,
// run-length coded by colour: "B1 L20 B1" is one blue, twenty lime, one blue.
std::string Runs(const QImage& image, int x0, int y0, int x1, int y1) {
    std::string runs;
    char last = 0;
    int count = 0;
    auto flush = [&] {
        if (count == 0) return;
        if (!runs.empty()) runs += ' ';
        runs += last;
        runs += std::to_string(count);
    };
    const int steps = std::max(x1 - x0, y1 - y0);
    for (int i = 0; i <= steps; ++i) {
        const char c = ClassOf(At(image, x0 + (x1 > x0 ? i : 0), y0 + (y1 > y0 ? i : 0)));
        if (c != last) {
            flush();
            last = c;
            count = 0;
        }
        ++count;
    }
    flush();
    return runs;
}

MonitorImage DevicesOn(const std::vector<std::string>& devices) {
    MonitorImage image;
    for (const auto& device : devices)
        EXPECT_TRUE(SetDevice(image, device, true)) << device;
    return image;
}

// The connected view of a ladder, with the cursor off the surface.
QImage Live(const RowList& rows, const MonitorImage& monitor) {
    EditorState editor = test::EditorOf(rows);
    editor.CursorRow = editor.EndLine + 1;
    return RenderLadder(rows, editor, BuildState{}, &monitor);
}

// Offsets from the origin of cell (col, row); a run along a row or a column.
struct Stretch {
    int col, row, x0, y0, x1, y1;
    const char* runs;
};

const std::string Blank = " . . . . . . . . .";

} // namespace

TEST(LivePower, LimePartsOfEveryElement) {
    const struct {
        const char* what;
        std::vector<std::string> ladder;
        std::vector<std::string> on;
        std::vector<Stretch> stretches;
    } cases[] = {
        {"normally open contact on in column 0: in-lines, full lamp, out-lines",
         {"X001 ." + Blank + " ."},
         {"X1"},
         {{0, 0, -1, 21, 52, 21, "B1 L20 B1 L9 B1 L21 .1"},
          {0, 0, -1, 23, 52, 23, "B1 L20 B1 L9 B1 L21 .1"},
          {0, 0, -1, 22, 52, 22, "B22 L9 B21 .2"},
          {0, 0, 20, 16, 30, 16, "B1 L9 B1"},
          {0, 0, 20, 27, 30, 27, "B1 L9 B1"},
          {0, 0, 21, 15, 21, 28, ".1 L12 .1"},
          {0, 0, 29, 15, 29, 28, ".1 L12 .1"}}},
        {"normally open contact off in column 0: in-lines only",
         {"X001 ." + Blank + " ."},
         {},
         {{0, 0, -1, 21, 52, 21, "B1 L20 B1 .9 B1 .22"}, {0, 0, 20, 16, 30, 16, "B1 .9 B1"}}},
        {"normally closed contact off without power: lamp around the blue diagonal, no lines",
         {". !M5" + Blank + " ."},
         {},
         {{1, 0, 0, 21, 52, 21, ".20 B1 L5 B1 L3 B1 .22"},
          {1, 0, 25, 16, 25, 27, "L6 B1 L5"},
          {1, 0, 0, 23, 52, 23, ".20 B1 L3 B1 L5 B1 .22"}}},
        {"normally closed contact on: in-lines, no lamp",
         {"!M5 ." + Blank + " ."},
         {"M5"},
         {{0, 0, -1, 21, 52, 21, "B1 L20 B1 .5 B1 .3 B1 .22"}}},
        {"rising edge on: the lamp keeps the arrow blue",
         {"^X3 ." + Blank + " ."},
         {"X3"},
         {{0, 0, 20, 18, 30, 18, "B1 L3 B3 L3 B1"},
          {0, 0, 20, 17, 30, 17, "B1 L4 B1 L4 B1"},
          {0, 0, 31, 21, 52, 21, "L21 .1"}}},
        {"falling edge off: in-lines only",
         {"_X4 ." + Blank + " ."},
         {},
         {{0, 0, -1, 21, 52, 21, "B1 L20 B1 .4 B1 .4 B1 .22"}}},
        {"wire with power: both lines to the next cell's first pixel",
         {"X0 - ." + Blank},
         {"X0"},
         {{1, 0, 0, 21, 52, 21, "L52 .1"},
          {1, 0, 0, 23, 52, 23, "L52 .1"},
          {1, 0, 0, 22, 51, 22, "B51 .1"}}},
        {"wire without power", {"X0 - ." + Blank}, {}, {{1, 0, 0, 21, 52, 21, ".53"}}},
        {"INV with power: only its input half",
         {"/ - ." + Blank},
         {},
         {{0, 0, 0, 21, 52, 21, "L26 B1 .26"},
          {0, 0, 0, 23, 52, 23, "L24 B1 .28"},
          {1, 0, 0, 21, 52, 21, ".53"}}},
        {"INV without power: its output half, which feeds the wire after it",
         {". / -" + Blank},
         {},
         {{1, 0, 0, 21, 52, 21, ".26 B1 L26"},
          {1, 0, 0, 23, 52, 23, ".24 B1 L28"},
          {2, 0, 0, 21, 52, 21, "L52 .1"}}},
        {"compare with power: lime to its left bar, nothing lit through it",
         {"X0 =D0,K5 -" + Blank},
         {"X0"},
         {{1, 0, 0, 21, 16, 21, "L15 B1 .1"},
          {1, 0, 0, 23, 16, 23, "L15 B1 .1"},
          {1, 0, 36, 21, 52, 21, ".17"},
          {2, 0, 0, 23, 52, 23, ".53"}}},
        {"OR branch: X1 in row 1 lights row 0 column 1 through the link",
         {"X0 - ." + Blank, "|X1 . ." + Blank},
         {"X1"},
         {{1, 0, 0, 21, 52, 21, "L52 .1"},
          {0, 1, 49, -20, 49, 23, ".1 B1 L42"},
          {0, 1, 51, -20, 51, 23, "L1 B1 L42"},
          {0, 1, 50, -19, 50, 23, "B42 L1"}}},
        {"OR branch into a contact, whose second probe is its own first pixel",
         {"X0 X5 ." + Blank, "|X1 . ." + Blank},
         {"X1", "X5"},
         {{1, 0, 0, 21, 52, 21, "L20 B1 L9 B1 L21 .1"}}},
        {"power climbs a chain of links in the bottom-up pass",
         {"X0 - ." + Blank, "|X1 . ." + Blank, "|X2 . ." + Blank},
         {"X2"},
         {{1, 0, 0, 21, 52, 21, "L52 .1"}, {0, 0, 0, 21, 19, 21, "L20"}}},
        {"a column is finished, both ways, before the next: power that climbs column 0 comes "
         "down a link of column 1",
         {"X9 - ." + Blank, "|. |. -" + Blank, "|X2 . ." + Blank},
         {"X2"},
         {{1, 0, 0, 21, 52, 21, "L52 .1"}, {2, 1, 0, 21, 52, 21, "L52 .1"}}},
        {"X1A reads as off and the paint goes on",
         {"X1A - ." + Blank, "X0 - ." + Blank},
         {"X0", "X1", "X10"},
         {{0, 0, 21, 21, 29, 21, ".9"},
          {1, 0, 0, 21, 52, 21, ".53"},
          {1, 1, 0, 21, 52, 21, "L52 .1"}}},
        {"OUT coil lit whatever its device; its arcs cover the lime",
         {"- - - - - - - - - - (Y0) ."},
         {},
         {{10, 0, 0, 21, 102, 21, "L68 B2 .2 L9 .2 B2 L17 .1"},
          {10, 0, 0, 22, 102, 22, "B70 .2 L9 .2 B19 .1"},
          {10, 0, 76, 17, 76, 27, ".1 L9 .1"}}},
        {"OUT coil without power, its device on",
         {"- - - - - - - - - . (Y0) ."},
         {"Y0"},
         {{10, 0, 0, 21, 102, 21, ".68 B2 .13 B2 .18"}, {10, 0, 76, 17, 76, 27, ".11"}}},
        {"timer coil with power",
         {"- - - - - - - - - - (T1,K50) ."},
         {},
         {{10, 0, 0, 21, 8, 21, "L5 B2 .2"},
          {10, 0, 49, 15, 49, 28, ".1 L12 .1"},
          {10, 0, 92, 21, 102, 21, ".4 B2 L4 .1"}}},
        {"function coil with power",
         {"X0 - - - - - - - - [SET,M1] . ."},
         {"X0"},
         {{9, 0, 0, 21, 8, 21, "L7 B1 .1"},
          {9, 0, 55, 15, 55, 28, ".1 L12 .1"},
          {9, 0, 93, 21, 102, 21, ".1 B1 L7 .1"}}},
        {"word box with power",
         {"X0 {MOV,K1,D0,0} ." + Blank},
         {"X0"},
         {{1, 0, 0, 23, 8, 23, "L7 B1 .1"},
          {1, 0, 49, 15, 49, 28, ".1 L12 .1"},
          {1, 0, 93, 21, 102, 21, ".1 B1 L7 .1"}}},
        {"word box without power",
         {"X0 {MOV,K1,D0,0} ." + Blank},
         {},
         {{1, 0, 49, 15, 49, 28, ".14"}, {1, 0, 93, 21, 102, 21, ".1 B1 .8"}}},
    };
    for (const auto& c : cases) {
        const QImage image = Live(test::Ladder(c.ladder), DevicesOn(c.on));
        for (const auto& s : c.stretches) {
            const int X = CellX(s.col), Y = CellY(s.row);
            EXPECT_EQ(Runs(image, X + s.x0, Y + s.y0, X + s.x1, Y + s.y1), s.runs)
                << c.what << ": cell " << s.col << "," << s.row << " from +" << s.x0 << ",+" << s.y0
                << " to +" << s.x1 << ",+" << s.y1;
        }
    }
}

TEST(LivePower, TheEndSymbolDrawsNoLimeAndTheCursorInvertsIt) {
    const RowList rows = test::Ladder({"X0 - - - - - - - - - - (Y0)"});
    EditorState editor = test::EditorOf(rows);
    const MonitorImage monitor = DevicesOn({"X0"});
    const QImage image = RenderLadder(rows, editor, BuildState{}, &monitor);
    for (int y = RowPitch; y < 2 * RowPitch; ++y)
        for (int x = 0; x < SurfaceWidth; ++x)
            ASSERT_NE(At(image, x, y), Lime) << x << "," << y;
    // The cursor at 0,0 comes last: lime under it turns magenta, none is left.
    EXPECT_EQ(At(image, 26, 21), 0xFFFF00FFu);
    EXPECT_EQ(At(image, 75, 21), Lime);
    for (int y = 0; y < 40; ++y)
        for (int x = 25; x < 75; ++x)
            ASSERT_NE(At(image, x, y), Lime) << x << "," << y;
}

// Rungs whose power crosses row borders only through vertical links, up and down.
RowList LinkedLadder() {
    const std::vector<std::string> block = {
        "X0 X1 - - - - - - - - - (Y0)",
        "|X2 . . . . . . . . . . .",
        "X3 - - - - - - - - - - (Y1)",
        "|X4 - - - - - - - - - - (Y2)",
        "|X5 X6 . . . . . . . . . .",
        "X7 / - - =D0,K1 - - - - - - (T3,K9)",
        "!M3 - . . . . . . . . . .",
        "|X8 - ^M1 - - - - - [SET,M2] . . .",
        "|_M4 - - - - - - - - {MOV,K1,D0,0} . .",
    };
    std::vector<std::string> text;
    for (int i = 0; i < 8; ++i)
        text.insert(text.end(), block.begin(), block.end());
    return test::Ladder(text);
}

MonitorImage SomeDevicesOn() {
    MonitorImage monitor;
    for (int n = 0; n < 64; n += 3)
        for (char letter : {'X', 'M'})
            SetDevice(monitor, letter + std::to_string(n % (letter == 'X' ? 16 : 64)), true);
    return monitor;
}

TEST(LivePower, ABandPaintsWhatTheWholeSurfaceShows) {
    const RowList rows = LinkedLadder();
    const MonitorImage monitor = SomeDevicesOn();

    BuildState built;
    EditorState buildEditor = test::EditorOf(rows);
    BuildProgram(rows, buildEditor, built);
    for (const bool withRungs : {false, true}) {
        const BuildState none;
        const BuildState& build = withRungs ? built : none;
        EditorState editor = test::EditorOf(rows);
        editor.CursorCol = 3;
        editor.CursorRow = 20;
        const QImage whole = RenderLadder(rows, editor, build, &monitor);
        const int H = whole.height(), S = 5 * RowPitch + 3;
        for (int P = 0; P + S <= H; P += 13) {
            LadderScene scene{rows, editor, build.RungTable, build.RungSteps, S, P, &monitor};
            const auto [top, bottom] = BandToPaint(scene, H, P, P + S);
            QImage band(SurfaceWidth, bottom - top, QImage::Format_RGB32);
            band.fill(FaceColour);
            Canvas canvas(band, top, H);
            PaintLadder(canvas, scene);
            for (int y = P; y < P + S; ++y)
                for (int x = 0; x < SurfaceWidth; ++x)
                    ASSERT_EQ(At(band, x, y - top), At(whole, x, y))
                        << "scrolled to " << P << (withRungs ? " with" : " without")
                        << " rungs, pixel " << x << "," << y;
        }
    }
}

TEST(LivePower, StripesPaintWhatTheWholeSurfaceShows) {
    const RowList rows = LinkedLadder();
    const MonitorImage monitor = SomeDevicesOn();
    EditorState editor = test::EditorOf(rows);
    editor.CursorCol = 11;
    editor.CursorRow = 40;
    for (const MonitorImage* live : {static_cast<const MonitorImage*>(nullptr), &monitor}) {
        const QImage whole = RenderLadder(rows, editor, BuildState{}, live);
        // Cuts at row borders and inside rows, where a link's stub reaches up.
        for (const int height : {RowPitch, 30, 97}) {
            for (int top = 0; top < whole.height(); top += height) {
                const int bottom = std::min(top + height, whole.height());
                const QImage stripe =
                    RenderSurfaceRows(rows, editor, BuildState{}, live, top, bottom);
                ASSERT_EQ(stripe, whole.copy(0, top, SurfaceWidth, bottom - top))
                    << (live ? "connected" : "disconnected") << ", rows " << top << " to "
                    << bottom;
            }
        }
    }
}
