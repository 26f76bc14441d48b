// The ladder surface as a picture, whole or a stripe of rows at a time.
#pragma once

#include "compiler/BuildState.h"
#include "document/Ladder.h"
#include "link/MonitorImage.h"

#include <QImage>

namespace torvale {

// 708 x (EndLine + 1) x 41 pixels on the face colour; with a monitor image,
// as the connected view shows those device states.
QImage RenderLadder(const RowList& rows, const EditorState& editor, const BuildState& build,
                    const MonitorImage* monitor = nullptr);

// Surface rows top to bottom - 1 exactly as RenderLadder paints them, while
// holding only those rows and the rows linked to them: a picture of any
// length can be drawn a stripe at a time. A printed ladder leaves the cursor out.
QImage RenderSurfaceRows(const RowList& rows, const EditorState& editor, const BuildState& build,
                         const MonitorImage* monitor, int top, int bottom, bool withCursor = true);

} // namespace torvale
