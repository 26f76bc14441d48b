// The lime parts of the live display: lamps and power lines, traced by reading back the surface.
#pragma once

#include "link/LiveValues.h"
#include "view/Canvas.h"

#include <QString>

#include <string>
#include <vector>

namespace torvale {

inline constexpr QRgb Lime = 0xFF00FF00;
// Live register values beside word box operands: none of the drawing's own colours.
inline constexpr QRgb LiveValueColour = 0xFF800080;

// Each element finds its power by reading back two probe pixels that its left
// neighbour, or a vertical link, painted lime earlier in the same paint; the
// left rail feeds column 0. Coils draw these parts before their blue parts,
// every other element after them.
void LiveHLine(Canvas& canvas, int column, int row);
void LiveInv(Canvas& canvas, int column, int row);
void LiveVLink(Canvas& canvas, int column, int row);
// kind 4 to 7; deviceOn is the contact's device state in the monitor image.
void LiveContact(Canvas& canvas, int kind, int column, int row, bool deviceOn);
// holds: the compare holds by the registers of a controller of ours; without them never.
void LiveCompare(Canvas& canvas, int column, int row, bool holds = false);
// label "OUT" or "CT"; coil lamps show power flow, not the coil's device.
void LiveCoil(Canvas& canvas, int column, int row, const QString& label);
void LiveFuncCoil(Canvas& canvas, int column, int row);
void LiveWordBox(Canvas& canvas, int column, int row);
// Each register operand's live value after it, in the box; operands: mnemonic, a, b, c.
void LiveWordBoxValues(Canvas& canvas, int column, int row,
                       const std::vector<std::string>& operands, const LiveValues& values);

} // namespace torvale
