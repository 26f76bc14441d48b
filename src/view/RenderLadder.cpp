// The ladder surface as a picture, whole or a stripe of rows at a time.
#include "view/RenderLadder.h"

#include "view/PaintLadder.h"
#include "view/VisibleRows.h"

#include <algorithm>

namespace torvale {

QImage RenderLadder(const RowList& rows, const EditorState& editor, const BuildState& build,
                    const MonitorImage* monitor) {
    EditorState state = editor;
    QImage image(SurfaceWidth, SurfaceHeight(state), QImage::Format_RGB32);
    image.fill(FaceColour);
    Canvas canvas(image);
    LadderScene scene{rows, state, build.RungTable, build.RungSteps, 0, 0, monitor};
    PaintLadder(canvas, scene);
    return image;
}

QImage RenderSurfaceRows(const RowList& rows, const EditorState& editor, const BuildState& build,
                         const MonitorImage* monitor, int top, int bottom, bool withCursor) {
    EditorState state = editor;
    const int H = SurfaceHeight(state);
    top = std::clamp(top, 0, H);
    bottom = std::clamp(bottom, top, H);
    if (top == bottom) return QImage();
    // A row's vertical links draw up into the row above and, while connected,
    // carry power across the border: the rows they join are painted together.
    const auto [first, last] = LinkedRowSpan(rows, top / RowPitch, (bottom - 1) / RowPitch);
    const int bandTop = std::min(top, first * RowPitch);
    const int bandBottom = std::min(std::max(bottom, (last + 1) * RowPitch), H);
    QImage band(SurfaceWidth, bandBottom - bandTop, QImage::Format_RGB32);
    band.fill(FaceColour);
    {
        Canvas canvas(band, bandTop, H);
        LadderScene scene{rows, state, build.RungTable, build.RungSteps, 0, 0, monitor};
        PaintFrame(canvas, scene, H);
        PaintCellRows(canvas, scene, first, last);
        if (withCursor) DrawCursor(canvas, state, state.CursorCol, state.CursorRow);
    }
    return band.copy(0, top - bandTop, SurfaceWidth, bottom - top);
}

} // namespace torvale
