// Instruction list assembly: markers out, continuations and rung starts fixed, END appended.
#include "compiler/Assemble.h"

#include "document/SplitFields.h"

#include <map>

namespace torvale {
namespace {

const std::map<std::string, std::string>& AndForms() {
    static const std::map<std::string, std::string> forms = {
        {"LD", "AND"},   {"LDI", "ANI"},   {"LDP", "ANDP"},  {"LDF", "ANDF"},   {"LD=", "AND="},
        {"LD>", "AND>"}, {"LD<", "AND<"},  {"LD<>", "AND<>"}, {"LD>=", "AND>="}, {"LD<=", "AND<="},
    };
    return forms;
}

const std::map<std::string, std::string>& LdForms() {
    static const std::map<std::string, std::string> forms = [] {
        std::map<std::string, std::string> reversed;
        for (const auto& [ld, andForm] : AndForms())
            reversed[andForm] = ld;
        return reversed;
    }();
    return forms;
}

bool IsCompare(const std::string& mnemonic) { return mnemonic.find_first_of("=<>") != std::string::npos; }

std::vector<std::string> Words(const std::string& item) {
    std::vector<std::string> words;
    // Room for exactly the words: an instruction list holds many of these.
    std::size_t count = 0;
    for (std::size_t i = 0; i < item.size(); ++i)
        count += item[i] != ' ' && (i == 0 || item[i - 1] == ' ');
    words.reserve(count);
    std::string word;
    for (char c : item + " ") {
        if (c == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// An LD-form after a continuation marker becomes its AND-form with its operands.
std::string ToAndForm(const std::string& item) {
    const auto words = Words(item);
    if (words.empty())
        return item;
    const auto form = AndForms().find(words[0]);
    if (form == AndForms().end())
        return item;
    std::string converted = form->second;
    const std::size_t operands = IsCompare(words[0]) ? 2 : 1;
    for (std::size_t i = 1; i <= operands && i < words.size(); ++i)
        converted += " " + words[i];
    return converted;
}

std::string ToLdForm(const std::string& item) {
    auto words = Words(item);
    if (words.empty())
        return item;
    const auto form = LdForms().find(words[0]);
    if (form == LdForms().end())
        return item;
    words[0] = form->second;
    std::string converted;
    for (const auto& word : words)
        converted += (converted.empty() ? "" : " ") + word;
    return converted;
}

bool IsStackMarker(const std::string& item) {
    return item == "MPS" || item == "MRD" || item == "MPP" || item == "+++";
}

} // namespace

// One pass over the stream: "===" dropped; the item after a stack or
// continuation marker in its AND-form; "---" and "+++" dropped; at each "[ ]"
// the rung's step noted and the next instruction in its LD-form.
Assembly AssembleInstructionList(const std::vector<std::string>& rawStream) {
    Assembly assembly;
    bool andFormNext = false, ldFormNext = false;
    auto take = [&](std::string item) {
        if (ldFormNext)
            item = ToLdForm(item);
        ldFormNext = false;
        assembly.instructions.push_back(Words(item));
    };
    for (const auto& raw : rawStream) {
        if (raw == "===")
            continue;
        std::string item = andFormNext ? ToAndForm(raw) : raw;
        andFormNext = IsStackMarker(item);
        if (item == "---" || item == "+++")
            continue;
        if (item == "[ ]") {
            assembly.rungSteps.push_back(static_cast<int>(assembly.instructions.size()));
            ldFormNext = true;
            continue;
        }
        take(std::move(item));
    }
    take("END");
    return assembly;
}

} // namespace torvale
