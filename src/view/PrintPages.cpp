// How the ladder falls onto printed pages: a whole-number scale, rows per page, the footer.
#include "view/PrintPages.h"

#include "document/Ladder.h"

#include <algorithm>

namespace torvale {

static_assert(SheetWidth == RowNumberWidth + SurfaceWidth);

PageLayout LayOutPages(int pageWidth, int pageHeight, int firstRow, int endRow) {
    PageLayout layout;
    layout.scale = std::min(pageWidth / SheetWidth, pageHeight / (RowPitch + FooterHeight));
    if (layout.scale < 1) {
        layout.scale = 0;
        return layout;
    }
    layout.rowsPerPage = (pageHeight / layout.scale - FooterHeight) / RowPitch;
    const int rows = std::max(0, endRow - firstRow);
    // Even no rows at all print one page: the footer says what was printed.
    layout.pageCount = std::max(1, (rows + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

std::pair<int, int> PageRows(const PageLayout& layout, int firstRow, int endRow, int page) {
    const int first = std::min(endRow, firstRow + page * layout.rowsPerPage);
    return {first, std::min(endRow, first + layout.rowsPerPage)};
}

std::string PageFooter(const std::string& name, int page, int pageCount) {
    return name + " - page " + std::to_string(page + 1) + " of " + std::to_string(pageCount);
}

} // namespace torvale
