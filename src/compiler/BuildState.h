// What a build leaves behind for the view, the instruction list window and the encoder.
#pragma once

#include "compiler/InstructionList.h"
#include "compiler/TextList.h"
#include "document/Ladder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

struct BuildState {
    std::vector<std::string> compilerList;    // the message lines of the last build
    std::vector<std::string> RungTable;       // one "first.last" entry per rung
    std::vector<int> RungSteps;               // step of each rung's first instruction
    TextList RawStream;                       // instruction texts and markers
    torvale::InstructionList InstructionList; // step i is entry i; the last is END
    bool BuildReady = false;
    bool TranslateFailed = false;
    std::uint64_t builtFrom = 0; // the LadderPrint of the rows the last complete build read
};

// The rows a build reads (those above EndLine) and EndLine as one number:
// two ladders with the same print are, for any practical purpose, the same.
std::uint64_t LadderPrint(const RowList& rows, const EditorState& editor);

// A build belongs to the ladder it was made from: true only when the last
// build ran to its end on exactly these rows, so an edit, another program or
// New leaves none, and undoing the edit gives the build back.
bool HasCurrentBuild(const BuildState& build, const RowList& rows, const EditorState& editor);

// Another ladder takes the document's place: no build, messages, rungs or steps.
void ClearBuild(BuildState& build);

// The instruction's fields joined by single spaces, "OUT T0 K10".
std::string InstructionWords(const Instruction& instruction);

// A RungTable entry "first.last" as its two rows; false for a malformed entry.
bool ParseRungEntry(const std::string& entry, int& first, int& last);

} // namespace torvale
