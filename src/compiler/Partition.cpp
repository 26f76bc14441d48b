// Cutting the ladder into rungs, and a rung's columns into segments at its junctions.
#include "compiler/Partition.h"

#include "document/Integer.h"

namespace torvale {
namespace {

bool IsStartRow(const CellGrid& g, int r) {
    bool allEmpty = true, allFull = true;
    for (int c = 0; c < ColumnCount; ++c) {
        if (g.V(r, c)) return false;
        if (g.K(r, c) == KindEmpty)
            allFull = false;
        else
            allEmpty = false;
    }
    return allEmpty || allFull;
}

std::string Entry(int first, int last) {
    return std::to_string(first) + "." + std::to_string(last);
}

} // namespace

std::vector<std::string> PartitionRungs(const CellGrid& g) {
    const int rowCount = g.RowCount();
    if (rowCount == 0) return {};
    std::vector<int> starts;
    for (int r = 0; r < rowCount; ++r)
        if (IsStartRow(g, r)) starts.push_back(r);
    if (starts.empty()) return {Entry(0, rowCount - 1)};
    std::vector<std::string> table;
    for (std::size_t i = 0; i < starts.size(); ++i)
        table.push_back(Entry(starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : rowCount - 1));
    return table;
}

std::vector<std::string> CollectJunctionMarkers(const CellGrid& g, int f, int l) {
    std::vector<std::string> markers;
    for (int c = 0; c <= ColumnCount - 2; ++c) {
        if (!g.V(f + 1, c)) continue;
        for (int i = f + 1; i <= l; ++i) {
            if (g.K(i, c) != KindEmpty) {
                markers.push_back("R~" + std::to_string(c));
                break;
            }
            if (g.K(i, c + 1) != KindEmpty) {
                markers.push_back("L~" + std::to_string(c));
                break;
            }
        }
    }
    return markers;
}

std::vector<Segment> SplitRungSegments(const CellGrid& g, int f, int l) {
    if (f >= l) return {};
    return SegmentsFromMarkers(CollectJunctionMarkers(g, f, l));
}

std::vector<Segment> SegmentsFromMarkers(const std::vector<std::string>& markers) {
    if (markers.empty()) return {};
    // From the right: the rightmost marker, then markers of alternating kinds.
    std::vector<int> chosen;
    char wanted = 0;
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
        const char kind = (*marker)[0];
        if (wanted != 0 && kind != wanted) continue;
        chosen.insert(chosen.begin(), StrToInt(marker->substr(2)));
        wanted = kind == 'L' ? 'R' : 'L';
    }

    std::vector<Segment> segments;
    int start = 0;
    for (int column : chosen) {
        segments.push_back({start, column});
        start = column + 1;
    }
    segments.push_back({start, ColumnCount - 1});
    return segments;
}

} // namespace torvale
