// Instruction list assembly: markers out, continuations and rung starts fixed, END appended.
#pragma once

#include "compiler/BuildState.h"

#include <string>
#include <vector>

namespace torvale {

struct Assembly {
    InstructionList instructions; // the last is END
    std::vector<int> rungSteps;   // one per "[ ]" marker
};

Assembly AssembleInstructionList(const TextList& rawStream);

} // namespace torvale
