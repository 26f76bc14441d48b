// PaintLadder: the frame, the visible cells and the cursor, drawn into the surface image.
#pragma once

#include "document/Ladder.h"
#include "link/DebugFrames.h"
#include "link/LiveValues.h"
#include "link/MonitorImage.h"
#include "view/Canvas.h"

#include <string>
#include <vector>

namespace torvale {

// What one paint reads; the view keeps nothing between paints.
struct LadderScene {
    const RowList& rows;
    EditorState& editor; // EndLine is derived from the surface height
    const std::vector<std::string>& rungTable;
    const std::vector<int>& rungSteps;
    int scrollHeight; // height S of the scroll box; 0 paints every row
    int scrollPos;    // vertical scroll position P in pixels
    // The controller's device states while connected; none when disconnected,
    // and then nothing of the live display is drawn.
    const MonitorImage* monitor = nullptr;
    // From a controller of ours only: its registers, which light compare contacts
    // and show beside word box operands, and its forces, marked on their devices.
    const LiveValues* values = nullptr;
    const std::vector<ForceEntry>* forces = nullptr;
};

void PaintLadder(Canvas& canvas, LadderScene& scene);
void PaintFrame(Canvas& canvas, LadderScene& scene, int H);
// The first and last row whose cells a paint of a surface H pixels high draws:
// the rows in sight, widened to whole rungs, and while connected over every
// row border a vertical link crosses (last < first: none).
std::pair<int, int> RowsToPaint(const LadderScene& scene, int H);
// The surface rows [top, bottom) a paint must hold: the exposed rows, the rows
// in sight and every row whose cells it draws, within 0 to H.
std::pair<int, int> BandToPaint(const LadderScene& scene, int H, int exposedTop, int exposedBottom);
void PaintCells(Canvas& canvas, const LadderScene& scene);
// The cells of rows first to last (capped to the document), in the order of the
// connected or the plain view; no cursor.
void PaintCellRows(Canvas& canvas, const LadderScene& scene, int first, int last);
// With a monitor image, the cell's lime parts are drawn as well.
void PaintCell(Canvas& canvas, const std::string& cellText, int column, int row,
               const MonitorImage* monitor = nullptr, const LiveValues* values = nullptr);
void DrawCursor(Canvas& canvas, const EditorState& editor, int column, int row);

} // namespace torvale
