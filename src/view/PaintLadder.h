// PaintLadder: the frame, the visible cells and the cursor, drawn into the surface image.
#pragma once

#include "document/Ladder.h"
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
};

void PaintLadder(Canvas& canvas, LadderScene& scene);
void PaintFrame(Canvas& canvas, LadderScene& scene, int H);
void PaintCells(Canvas& canvas, const LadderScene& scene);
void PaintCell(Canvas& canvas, const std::string& cellText, int column, int row);
void DrawCursor(Canvas& canvas, const EditorState& editor, int column, int row);

} // namespace torvale
