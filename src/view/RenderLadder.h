// The whole ladder surface as a picture, every row painted, as exports and tests need it.
#pragma once

#include "compiler/BuildState.h"
#include "document/Ladder.h"

#include <QImage>

namespace torvale {

// 708 x (EndLine + 1) x 41 pixels on the face colour, not connected.
QImage RenderLadder(const RowList& rows, const EditorState& editor, const BuildState& build);

} // namespace torvale
