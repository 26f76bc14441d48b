// What a build leaves behind for the view, the instruction list window and the encoder.
#include "compiler/BuildState.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

#include <algorithm>
#include <functional>

namespace torvale {

std::string InstructionWords(const Instruction& instruction) {
    return JoinFields(instruction, ' ');
}

std::uint64_t LadderPrint(const RowList& rows, const EditorState& editor) {
    const auto count = std::min<std::size_t>(rows.size(), std::max(editor.EndLine, 0));
    // Each row's hash folded in after the ones above it, so swapped rows print differently.
    std::uint64_t print = static_cast<std::uint64_t>(editor.EndLine);
    for (std::size_t i = 0; i < count; ++i)
        print ^=
            std::hash<std::string>{}(rows[i]) + 0x9E3779B97F4A7C15ull + (print << 6) + (print >> 2);
    return print;
}

bool HasCurrentBuild(const BuildState& build, const RowList& rows, const EditorState& editor) {
    return build.BuildReady && build.builtFrom == LadderPrint(rows, editor);
}

void ClearBuild(BuildState& build) {
    build = BuildState{};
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
        if (entry[i] < '0' || entry[i] > '9') return false;
        values[part] = values[part] * 10 + (entry[i] - '0');
    }
    first = values[0];
    last = values[1];
    return true;
}

} // namespace

bool ParseRungEntry(const std::string& entry, int& first, int& last) {
    if (ParseDigitEntry(entry, first, last)) return true;
    const FieldList rows = SplitFields(entry, '.');
    if (rows.size() != 2) return false;
    const auto a = TryStrToInt(rows[0]);
    const auto b = TryStrToInt(rows[1]);
    if (!a || !b) return false;
    first = *a;
    last = *b;
    return true;
}

} // namespace torvale
