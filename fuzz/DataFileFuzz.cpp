// Any data file text loads without reading outside the grid, and any grid of
// savable cells comes back unchanged from a save and a load.
#include "files/DataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    DataGrid loaded;
    InitDataGrid(loaded);
    LoadDataText(loaded, text);

    // The same bytes as cell texts, cut at NUL bytes; a text that cannot
    // survive a save (IsSavableDataText) keeps the cell's start value.
    DataGrid grid;
    InitDataGrid(grid);
    std::size_t start = 0;
    for (int cell = 0; cell < 64 && start <= text.size(); ++cell) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        if (IsSavableDataText(piece)) grid.At(1 + cell % 16, 1 + cell / 16) = std::string(piece);
        start = end + 1;
    }
    if (FindUnsavableCell(grid)) std::abort();
    DataGrid again;
    InitDataGrid(again);
    LoadDataText(again, DataFileText(grid));
    if (again.cells != grid.cells) std::abort();
    return 0;
}
