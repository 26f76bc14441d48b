// Instruction list assembly: markers out, continuations and rung starts fixed, END appended.
#include "compiler/Assemble.h"

#include <map>

namespace torvale {
namespace {

using FormMap = std::map<std::string, std::string, std::less<>>;

const FormMap& AndForms() {
    static const FormMap forms = {
        {"LD", "AND"},   {"LDI", "ANI"},  {"LDP", "ANDP"},   {"LDF", "ANDF"},   {"LD=", "AND="},
        {"LD>", "AND>"}, {"LD<", "AND<"}, {"LD<>", "AND<>"}, {"LD>=", "AND>="}, {"LD<=", "AND<="},
    };
    return forms;
}

const FormMap& LdForms() {
    static const FormMap forms = [] {
        FormMap reversed;
        for (const auto& [ld, andForm] : AndForms())
            reversed[andForm] = ld;
        return reversed;
    }();
    return forms;
}

bool IsCompare(std::string_view mnemonic) {
    return mnemonic.find_first_of("=<>") != std::string_view::npos;
}

// The words between the spaces of an item, as views into it.
std::vector<std::string_view> Words(std::string_view item) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < item.size()) {
        std::size_t space = item.find(' ', start);
        if (space == std::string_view::npos) space = item.size();
        if (space > start) words.push_back(item.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// An LD-form after a continuation marker becomes its AND-form with its operands.
std::string ToAndForm(std::string_view item) {
    const auto words = Words(item);
    if (words.empty()) return std::string(item);
    const auto form = AndForms().find(words[0]);
    if (form == AndForms().end()) return std::string(item);
    std::string converted = form->second;
    const std::size_t operands = IsCompare(words[0]) ? 2 : 1;
    for (std::size_t i = 1; i <= operands && i < words.size(); ++i)
        (converted += ' ') += words[i];
    return converted;
}

std::string ToLdForm(std::string_view item) {
    const auto words = Words(item);
    if (words.empty()) return std::string(item);
    const auto form = LdForms().find(words[0]);
    if (form == LdForms().end()) return std::string(item);
    std::string converted = form->second;
    for (std::size_t i = 1; i < words.size(); ++i)
        (converted += ' ') += words[i];
    return converted;
}

bool IsStackMarker(std::string_view item) {
    return item == "MPS" || item == "MRD" || item == "MPP" || item == "+++";
}

} // namespace

// One pass over the stream: "===" dropped; the item after a stack or
// continuation marker in its AND-form; "---" and "+++" dropped; at each "[ ]"
// the rung's step noted and the next instruction in its LD-form.
Assembly AssembleInstructionList(const TextList& rawStream) {
    Assembly assembly;
    bool andFormNext = false, ldFormNext = false;
    auto take = [&](std::string_view item) {
        if (ldFormNext)
            assembly.instructions.AppendWords(ToLdForm(item));
        else
            assembly.instructions.AppendWords(item);
        ldFormNext = false;
    };
    std::string converted;
    for (std::string_view raw : rawStream) {
        if (raw == "===") continue;
        std::string_view item = raw;
        if (andFormNext) {
            converted = ToAndForm(raw);
            item = converted;
        }
        andFormNext = IsStackMarker(item);
        if (item == "---" || item == "+++") continue;
        if (item == "[ ]") {
            assembly.rungSteps.push_back(static_cast<int>(assembly.instructions.size()));
            ldFormNext = true;
            continue;
        }
        take(item);
    }
    take("END");
    return assembly;
}

} // namespace torvale
