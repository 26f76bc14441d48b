// What a build leaves behind for the view, the instruction list window and the encoder.
#include "compiler/BuildState.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

namespace torvale {

std::string InstructionWords(const Instruction& instruction) {
    return JoinFields(instruction, ' ');
}

namespace {

// "first.last" of plain decimal digits, as PartitionRungs writes every entry;
// false for anything else, which takes the general way.
bool ParseDigitEntry(const std::string& entry, int& first, int& last) {
    const auto dot = entry.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == entry.size() || dot > 9 ||
        entry.size() - dot - 1 > 9)
        return false;
    int values[2] = {0, 0};
    for (std::size_t i = 0, part = 0; i < entry.size(); ++i) {
        if (i == dot) {
            part = 1;
            continue;
        }
        if (entry[i] < '0' || entry[i] > '9')
            return false;
        values[part] = values[part] * 10 + (entry[i] - '0');
    }
    first = values[0];
    last = values[1];
    return true;
}

} // namespace

bool ParseRungEntry(const std::string& entry, int& first, int& last) {
    if (ParseDigitEntry(entry, first, last))
        return true;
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
