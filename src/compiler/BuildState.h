// What a build leaves behind for the view, the instruction list window and the encoder.
#pragma once

#include <string>
#include <vector>

namespace torvale {

// One instruction: the mnemonic, then up to three operands.
using Instruction = std::vector<std::string>;

struct BuildState {
    std::vector<std::string> compilerList; // the message lines of the last build
    std::vector<std::string> RungTable;    // one "first.last" entry per rung
    std::vector<int> RungSteps;            // step of each rung's first instruction
    std::vector<std::string> RawStream;    // instruction texts and markers
    std::vector<Instruction> InstructionList; // step i is entry i; the last is END
    bool BuildReady = false;
    bool TranslateFailed = false;
};

// The instruction's fields joined by single spaces, "OUT T0 K10".
std::string InstructionWords(const Instruction& instruction);

// A RungTable entry "first.last" as its two rows; false for a malformed entry.
bool ParseRungEntry(const std::string& entry, int& first, int& last);

} // namespace torvale
