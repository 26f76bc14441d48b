// The ladder's zoom: whole-number enlargements of the exact picture, and positions mapped back.
#pragma once

#include <algorithm>

namespace torvale {

// 100 %, 200 % and 300 %: every ladder pixel a block of zoom x zoom screen pixels.
inline constexpr int MinZoom = 1;
inline constexpr int MaxZoom = 3;

constexpr int ClampZoom(int zoom) {
    return std::clamp(zoom, MinZoom, MaxZoom);
}
constexpr int ZoomIn(int zoom) {
    return ClampZoom(zoom + 1);
}
constexpr int ZoomOut(int zoom) {
    return ClampZoom(zoom - 1);
}

// A first start picks the zoom the screen's device pixel ratio asks for:
// 200 % on a screen of ratio 2, 300 % from 3.
constexpr int FirstZoom(double devicePixelRatio) {
    return ClampZoom(static_cast<int>(devicePixelRatio + 0.25));
}

// The surface pixel under a screen pixel of the enlarged picture; a block's
// every pixel maps to the same surface pixel, so to the same cell.
constexpr int SurfaceCoordinate(int screen, int zoom) {
    return screen >= 0 ? screen / zoom : -((-screen + zoom - 1) / zoom);
}

} // namespace torvale
