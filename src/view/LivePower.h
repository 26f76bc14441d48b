// The lime parts of the live display: lamps and power lines, traced by reading back the surface.
#pragma once

#include "view/Canvas.h"

#include <QString>

namespace torvale {

inline constexpr QRgb Lime = 0xFF00FF00;

// Each element finds its power by reading back two probe pixels that its left
// neighbour, or a vertical link, painted lime earlier in the same paint; the
// left rail feeds column 0. Coils draw these parts before their blue parts,
// every other element after them.
void LiveHLine(Canvas& canvas, int column, int row);
void LiveInv(Canvas& canvas, int column, int row);
void LiveVLink(Canvas& canvas, int column, int row);
// kind 4 to 7; deviceOn is the contact's device state in the monitor image.
void LiveContact(Canvas& canvas, int kind, int column, int row, bool deviceOn);
void LiveCompare(Canvas& canvas, int column, int row);
// label "OUT" or "CT"; coil lamps show power flow, not the coil's device.
void LiveCoil(Canvas& canvas, int column, int row, const QString& label);
void LiveFuncCoil(Canvas& canvas, int column, int row);
void LiveWordBox(Canvas& canvas, int column, int row);

} // namespace torvale
