// Any file bytes: a clear refusal, or rows that build and encode without reading outside a buffer.
#include "compiler/Build.h"
#include "document/Error.h"
#include "files/ProgramFile.h"
#include "target/Encoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    RowList rows;
    try {
        rows = RowsFromProgramText(DecodeProgramText(Bytes(data, data + size)));
    } catch (const TorvaleError&) {
        return 0;
    }
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    BuildState build;
    if (BuildProgram(rows, editor, build)) EncodeInstructionList(build.InstructionList);
    return 0;
}
