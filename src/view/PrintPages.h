// How the ladder falls onto printed pages: a whole-number scale, rows per page, the footer.
#pragma once

#include <string>
#include <utility>

namespace torvale {

// A page at one device pixel per ladder pixel ("the sheet"): the row numbers
// in a column left of the ladder, the footer in a strip under the rows.
inline constexpr int RowNumberWidth = 40;
inline constexpr int FooterHeight = 24;
inline constexpr int SheetWidth = RowNumberWidth + 708;

struct PageLayout {
    int scale = 0;       // device pixels a ladder pixel takes each way; 0: no row fits
    int rowsPerPage = 0; // the last page may show fewer
    int pageCount = 0;
};

// Ladder rows [firstRow, endRow) on pages of pageWidth x pageHeight device
// pixels: the largest whole scale at which the sheet's width and one row with
// the footer fit, then as many whole rows a page as fit at that scale.
PageLayout LayOutPages(int pageWidth, int pageHeight, int firstRow, int endRow);

// The ladder rows page (counted from 0) shows: [first, end).
std::pair<int, int> PageRows(const PageLayout& layout, int firstRow, int endRow, int page);

// "NAME - page 2 of 5".
std::string PageFooter(const std::string& name, int page, int pageCount);

} // namespace torvale
