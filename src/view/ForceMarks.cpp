// The mark of a forced device on the contacts and coils that name it.
#include "view/ForceMarks.h"

#include "document/Cell.h"
#include "document/Integer.h"
#include "document/SplitFields.h"
#include "link/MonitorImage.h"
#include "view/Elements.h"

#include <algorithm>

namespace torvale {

void PaintForceMarks(Canvas& canvas, const RowList& rows, int first, int last,
                     const std::vector<ForceEntry>& forces) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(rows.size()) - 1);
    for (int r = first; r <= last; ++r) {
        const FieldList cells = SplitFields(rows[r], ';');
        for (int c = 0; c < static_cast<int>(cells.size()) && c < ColumnCount; ++c) {
            const FieldList fields = SplitFields(cells[c], '@');
            if (fields.size() < 3) continue;
            const ElementFamily family = FamilyOf(TryStrToInt(fields[0]).value_or(-1));
            if (family != ElementFamily::Contact && family != ElementFamily::OutCoil) continue;
            const FieldList operands = SplitFields(fields[2], '&');
            const int address = operands.empty() ? -1 : DeviceAddress(operands[0]);
            const auto force =
                std::find_if(forces.begin(), forces.end(),
                             [address](const ForceEntry& f) { return f.address == address; });
            if (force == forces.end()) continue;
            const int X = CellX(c), Y = CellY(r);
            canvas.TextOut(X + 2, Y + 2, " F ", White, true, ForceMarkColour,
                           QRect(X + 1, Y + 1, 12, 14));
        }
    }
}

} // namespace torvale
