// The data grid while a controller of ours runs: the register each cell shows and the
// texts it shows. The data file's grid stays as it is; these texts only replace it on
// the screen.
#pragma once

#include "link/LiveValues.h"

#include <string>

namespace torvale {

// The grid's 64 cells are D0 to D63: four rows of sixteen, the columns "+0" to "+15(F)",
// so row 2 (headed "D010", sixteen in hexadecimal) starts at D16. Columns 1 to 16, rows 1 to 4.
int GridCellRegister(int column, int row);

// The row headings in the registers' own decimal names: "D000", "D016", "D032", "D048".
std::string LiveGridHeading(int row);

// The cell's register value, or "?" before the first reply gave it.
std::string LiveGridText(const LiveValues& values, int column, int row);

} // namespace torvale
