// BuildProgram: the checks, the rungs, the translation and the assembly, with their message lines.
#pragma once

#include "compiler/BuildState.h"
#include "document/Ladder.h"

namespace torvale {

// True when the build ran to its end. The message lines replace
// build.compilerList; a structure error leaves the rest of the build state
// as it was, a translation error replaces RungTable only.
bool BuildProgram(const RowList& rows, const EditorState& editor, BuildState& build);

// "STEP MNEMONIC OPERANDS...", as the instruction list is printed.
std::string InstructionText(int step, const Instruction& instruction);

} // namespace torvale
