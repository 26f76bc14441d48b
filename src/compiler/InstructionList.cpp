// The instruction list of a build: step i is entry i, each kept as its words joined by single
// spaces.
#include "compiler/InstructionList.h"

#include "document/SplitFields.h"

namespace torvale {

InstructionList::InstructionList(std::initializer_list<Instruction> instructions) {
    for (const Instruction& instruction : instructions)
        push_back(instruction);
}

InstructionList::InstructionList(const std::vector<Instruction>& instructions) {
    for (const Instruction& instruction : instructions)
        push_back(instruction);
}

// The inverse of push_back's join: every space separates two words, so an
// empty word given to push_back comes back as one.
Instruction InstructionList::operator[](std::size_t step) const {
    const std::string_view text = words_[step];
    Instruction instruction;
    if (text.empty()) return instruction;
    std::size_t count = 1;
    for (char c : text)
        count += c == ' ';
    instruction.reserve(count);
    std::size_t start = 0;
    for (std::size_t space; (space = text.find(' ', start)) != std::string_view::npos;
         start = space + 1)
        instruction.emplace_back(text.substr(start, space - start));
    instruction.emplace_back(text.substr(start));
    return instruction;
}

void InstructionList::AppendWords(std::string_view text) {
    if (text.empty() ||
        (text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string_view::npos)) {
        words_.push_back(text);
        return;
    }
    std::string joined;
    joined.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) space = text.size();
        if (space > start) {
            if (!joined.empty()) joined += ' ';
            joined.append(text.substr(start, space - start));
        }
        start = space + 1;
    }
    words_.push_back(joined);
}

void InstructionList::push_back(const Instruction& instruction) {
    words_.push_back(JoinFields(instruction, ' '));
}

} // namespace torvale
