// Which rows a paint draws: the rows in sight, widened to whole rungs.
#include "view/VisibleRows.h"

#include "document/Integer.h"
#include "document/Ladder.h"
#include "document/SplitFields.h"

namespace torvale {

bool ParseRungEntry(const std::string& entry, int& first, int& last) {
    const FieldList rows = SplitFields(entry, '.');
    if (rows.size() != 2)
        return false;
    const auto a = TryStrToInt(rows[0]);
    const auto b = TryStrToInt(rows[1]);
    if (!a || !b)
        return false;
    first = *a;
    last = *b;
    return true;
}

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
