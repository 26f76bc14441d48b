// Cutting the ladder into rungs, and a rung's columns into segments at its junctions.
#pragma once

#include "compiler/CellGrid.h"

#include <string>
#include <vector>

namespace torvale {

// One "first.last" entry per rung: a rung starts at every empty row and every
// full row that no link reaches; rows above the first start row are in no rung.
std::vector<std::string> PartitionRungs(const CellGrid& grid);

struct Segment {
    int first;
    int last;
};

// The junction markers of a rung's first row, "R~c" closing and "L~c" opening,
// in ascending column order.
std::vector<std::string> CollectJunctionMarkers(const CellGrid& grid, int firstRow, int lastRow);

// The cut points chosen among the markers, from the rightmost one leftwards,
// alternating closing and opening, as segments covering columns 0 to 11.
std::vector<Segment> SegmentsFromMarkers(const std::vector<std::string>& markers);

// The segments of a rung of several rows, covering columns 0 to 11; empty
// when its first row has no link down.
std::vector<Segment> SplitRungSegments(const CellGrid& grid, int firstRow, int lastRow);

} // namespace torvale
