// Which rows a paint draws: the rows in sight, widened to whole rungs.
#include "view/VisibleRows.h"

#include "document/Cell.h"
#include "document/Ladder.h"
#include "document/SplitFields.h"

namespace torvale {

std::pair<int, int> VisibleRows(int H, int S, int P, int n,
                                const std::vector<std::string>& rungTable) {
    if (H < S) return {0, n - 1};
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
    if (last > n - 1) last = n - 1;
    return {first, last};
}

bool RowHasVerticalLink(const std::string& rowText) {
    for (const auto& cell : SplitFields(rowText, ';'))
        if (HasVerticalLink(cell)) return true;
    return false;
}

std::pair<int, int> LinkedRowSpan(const RowList& rows, int first, int last) {
    const int n = static_cast<int>(rows.size());
    if (first > last) return {first, last};
    while (first > 0 && first < n && RowHasVerticalLink(rows[first]))
        --first;
    while (last + 1 < n && RowHasVerticalLink(rows[last + 1]))
        ++last;
    return {first, last};
}

} // namespace torvale
