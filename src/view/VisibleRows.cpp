// Which rows a paint draws: the rows in sight, widened to whole rungs.
#include "view/VisibleRows.h"

#include "document/Ladder.h"

namespace torvale {

std::pair<int, int> VisibleRows(int H, int S, int P, int n, const std::vector<std::string>& rungTable) {
    if (H < S)
        return {0, n - 1};
    int first = P / RowPitch;
    int last = (P + S) / RowPitch;
    for (const auto& entry : rungTable) {
        int a, b;
        if (ParseRungEntry(entry, a, b) && a <= first && first <= b) {
            first = a;
            break;
        }
    }
    for (const auto& entry : rungTable) {
        int a, b;
        if (ParseRungEntry(entry, a, b) && a <= last && last <= b) {
            last = b;
            break;
        }
    }
    if (last > n - 1)
        last = n - 1;
    return {first, last};
}

} // namespace torvale
