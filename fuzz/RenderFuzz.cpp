// Any program that loads, built or not, renders to a surface of its exact
// size without reading outside a buffer.
#include "compiler/Build.h"
#include "document/Error.h"
#include "files/ProgramFile.h"
#include "view/RenderLadder.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    return 0;
}

// Input: an option byte (build first, cursor place), then the program text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    if (size < 2) return 0;
    RowList rows;
    try {
        rows = RowsFromProgramText(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    } catch (const TorvaleError&) {
        return 0;
    }
    if (rows.size() > 64) // the size of a picture is not what is tried here
        return 0;
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    editor.CursorCol = data[1] % ColumnCount;
    editor.CursorRow = data[1] / ColumnCount % (editor.EndLine + 1);
    BuildState build;
    if (data[0] & 1) BuildProgram(rows, editor, build);
    const QImage image = RenderLadder(rows, editor, build);
    if (image.width() != 708 || image.height() != (editor.EndLine + 1) * 41) std::abort();
    return 0;
}
