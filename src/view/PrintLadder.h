// The ladder on paged devices (a printer, a PDF): sheets of exact pixels scaled by whole numbers.
#pragma once

#include "compiler/BuildState.h"
#include "document/Ladder.h"
#include "files/DeviceComments.h"
#include "io/AtomicWrite.h"
#include "link/MonitorImage.h"
#include "view/PrintPages.h"

#include <QImage>

#include <string>

class QPagedPaintDevice;

namespace torvale {

// What a print shows: ladder rows [firstRow, endRow) as the surface paints
// them, each with its number, and the name in every page's footer.
struct PrintedLadder {
    const RowList& rows;
    const EditorState& editor;
    const BuildState& build;
    const MonitorImage* monitor = nullptr;
    int firstRow = 0;
    int endRow = 0;
    bool withCursor = false;
    std::string name;
    // Printed small under the contacts and coils whose devices have one; none: none.
    const DeviceComments* comments = nullptr;
};

// One page at one device pixel per ladder pixel: white, the row numbers right
// aligned in their column, the rows' exact pixels beside them, the footer under
// the last row a full page holds. Always SheetWidth x (rowsPerPage rows + footer).
QImage RenderPageSheet(const PrintedLadder& print, const PageLayout& layout, int page);

// Dots per inch of a PDF and of a print: a ladder pixel is 3 dots on A4 and letter.
inline constexpr int PrintResolution = 300;

// Every page onto the device, each sheet scaled by the layout's whole number
// into exact blocks of device pixels and centred across the page; the comments
// in the device's own resolution over the free strip under each element. Throws TorvaleError when
// the page is too small for one row.
void PrintLadder(QPagedPaintDevice& device, const PrintedLadder& print);

// A PDF of the print on A4 pages at PrintResolution into the output, through its
// checked writes; Commit when every page is written.
void WriteLadderPdf(AtomicFile output, const PrintedLadder& print);

} // namespace torvale
