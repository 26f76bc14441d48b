// The structure checks a build runs before it cuts the ladder into rungs.
#include "compiler/Checks.h"

namespace torvale {

std::string ErrorLine(const std::string& code, int column, int row) {
    return "Error:#" + code + ".(" + std::to_string(column) + "-" + std::to_string(row) + ")";
}

std::optional<std::string> CheckLinkJunctions(const CellGrid& g) {
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c) {
            if (!g.V(r, c)) continue;
            if (g.K(r, c) != KindEmpty && g.K(r, c + 1) != KindEmpty) return ErrorLine("1", c, r);
            if (g.K(r - 1, c + 1) == KindHLine && g.V(r - 1, c + 1)) return ErrorLine("2", c, r);
        }
    return std::nullopt;
}

std::optional<std::string> CheckLinkEnds(const CellGrid& g) {
    const int lastRow = g.RowCount() - 1;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            if (!g.V(r, c)) continue;
            if (g.K(r, c) == KindEmpty && g.K(r, c + 1) == KindEmpty && !g.V(r + 1, c))
                return ErrorLine("3.1", c, r);
            if (g.K(r - 1, c) == KindEmpty && g.K(r - 1, c + 1) == KindEmpty && !g.V(r - 1, c))
                return ErrorLine("3.2", c, r);
        }
        const int first = g.K(r, 0);
        if (first == KindInv) return ErrorLine("7", 0, r);
        if ((first == KindEmpty || first == KindHLine) && r != lastRow && g.V(r + 1, 1))
            return ErrorLine("5", 0, r);
    }
    return std::nullopt;
}

std::optional<std::string> CheckRowGaps(const CellGrid& g) {
    const int lastRow = g.RowCount() - 1;
    for (int r = 0; r <= lastRow; ++r) {
        if (g.K(r, ColumnCount - 1) != KindEmpty) {
            for (int c = ColumnCount - 2; c >= 1; --c) {
                if (g.K(r, c) == KindEmpty) continue;
                const bool accepted = g.V(r, c - 1) || g.K(r, c - 1) != KindEmpty ||
                                      (r != lastRow && g.V(r + 1, c - 1));
                if (!accepted) return ErrorLine("6.4", c - 1, r);
            }
        }
        for (int c = 0; c <= ColumnCount - 2; ++c) {
            if (g.K(r, c) == KindEmpty || g.V(r, c) || g.K(r, c + 1) != KindEmpty) continue;
            if (r != lastRow && g.V(r + 1, c)) return ErrorLine("6.3", c + 1, r);
            return ErrorLine("6.2", c + 1, r);
        }
    }
    return std::nullopt;
}

} // namespace torvale
