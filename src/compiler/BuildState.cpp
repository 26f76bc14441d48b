// What a build leaves behind for the view, the instruction list window and the encoder.
#include "compiler/BuildState.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

namespace torvale {

std::string InstructionWords(const Instruction& instruction) {
    return JoinFields(instruction, ' ');
}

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

} // namespace torvale
