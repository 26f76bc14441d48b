// The whole ladder surface as a picture, every row painted, as exports and tests need it.
#include "view/RenderLadder.h"

#include "view/PaintLadder.h"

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

} // namespace torvale
