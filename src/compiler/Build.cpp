// BuildProgram: the checks, the rungs, the translation and the assembly, with their message lines.
#include "compiler/Build.h"

#include "compiler/Assemble.h"
#include "compiler/Checks.h"
#include "compiler/Partition.h"
#include "compiler/Translate.h"

namespace torvale {

bool BuildProgram(const RowList& rows, const EditorState& editor, BuildState& build) {
    auto& messages = build.compilerList;
    messages.clear();
    messages.push_back("Build target PLC...");
    messages.push_back("Ladder count:" + std::to_string(editor.EndLine) + "(s)");

    {
        // The parsed cells are dropped before the assembly, which needs only the stream.
        const CellGrid ladder(rows, std::min<int>(editor.EndLine, static_cast<int>(rows.size())));
        for (auto check : {CheckLinkJunctions, CheckLinkEnds, CheckRowGaps})
            if (auto error = check(ladder)) {
                messages.push_back(*error);
                return false;
            }

        build.BuildReady = false;
        build.TranslateFailed = false;
        build.RawStream.clear();
        build.RungTable = PartitionRungs(ladder);
        if (auto error = TranslateRungs(ladder, build.RungTable, build.RawStream)) {
            messages.push_back(*error);
            build.TranslateFailed = true;
            return false;
        }
    }
    Assembly assembly = AssembleInstructionList(build.RawStream);
    build.InstructionList = std::move(assembly.instructions);
    build.RungSteps = std::move(assembly.rungSteps);

    messages.push_back("cmd-list count:" + std::to_string(build.InstructionList.size()) + "(s)");
    messages.push_back("Translation to cmd-list successful...");
    build.BuildReady = true;
    build.builtFrom = LadderPrint(rows, editor);
    return true;
}

std::string InstructionText(int step, const Instruction& instruction) {
    return std::to_string(step) + " " + InstructionWords(instruction);
}

} // namespace torvale
