// The data grid while a controller of ours runs.
#include "link/LiveGrid.h"

#include <cstdio>

namespace torvale {

int GridCellRegister(int column, int row) {
    return (row - 1) * 16 + (column - 1);
}

std::string LiveGridHeading(int row) {
    char heading[8];
    std::snprintf(heading, sizeof heading, "D%03d", GridCellRegister(1, row));
    return heading;
}

std::string LiveGridText(const LiveValues& values, int column, int row) {
    const auto value = values.Value({RegisterKind::Data, GridCellRegister(column, row)});
    return value ? std::to_string(*value) : "?";
}

} // namespace torvale
