// Torvale's application icon, drawn in code so every size of the icon theme is sharp.
#pragma once

#include <QImage>

namespace torvale {

// A square icon of the given edge in pixels: two power rails joined by rungs of a lit
// contact and a coil. Small sizes get one rung with heavier strokes so they stay legible.
QImage DrawAppIcon(int size);

// The edges of the hicolor icon theme we install and give the window.
inline constexpr int AppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace torvale
