// The whole ladder surface as a picture, every row painted, as exports and tests need it.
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

} // namespace torvale
