// The byte code a soft controller runs, taken from a program file or from a firmware image.
#include "runtime/ProgramLoader.h"

#include "compiler/Build.h"
#include "document/Error.h"
#include "target/Encoder.h"
#include "target/FirmwareImage.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <optional>

namespace torvale {

Bytes ByteCodeOfRows(const RowList& rows) {
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    BuildState build;
    if (!BuildProgram(rows, editor, build)) {
        std::string message = "the program does not build:";
        for (const auto& line : build.compilerList)
            message += "\n" + line;
        throw TorvaleError(message);
    }
    const Encoding encoding = EncodeInstructionList(build.InstructionList);
    if (encoding.error) throw TorvaleError("the program does not encode: " + *encoding.error);
    return ProgramBytes(encoding.byteCode);
}

std::vector<ByteInstruction> LoadProgramForController(const Bytes& file) {
    std::optional<RowList> rows;
    std::string programError;
    const bool looksLikeProgram = file.empty() || LooksLikeProgramFile(file);
    try {
        if (looksLikeProgram) rows = RowsFromProgramText(DecodeProgramText(file));
    } catch (const TorvaleError& error) {
        programError = error.what();
    }
    if (rows) return ReadByteCode(ByteCodeOfRows(*rows));
    if (file.size() > static_cast<std::size_t>(UserAreaOffset)) {
        const auto begin = file.begin() + UserAreaOffset;
        const auto length = std::min<std::size_t>(file.size() - UserAreaOffset, UserAreaSize);
        return ReadByteCode(Bytes(begin, begin + static_cast<std::ptrdiff_t>(length)));
    }
    throw TorvaleError((looksLikeProgram ? "neither a program file (" + programError + ")"
                                         : std::string("neither a Torvale program file")) +
                       " nor a firmware image (it ends before the user area)");
}

} // namespace torvale
