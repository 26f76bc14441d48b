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

} // namespace

Assembly AssembleInstructionList(const std::vector<std::string>& rawStream) {
    std::vector<std::string> items;
    for (const auto& item : rawStream)
        if (item != "===")
            items.push_back(item);

    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string& item = items[i];
        if (item == "MPS" || item == "MRD" || item == "MPP" || item == "+++")
            items[i + 1] = ToAndForm(items[i + 1]);
    }

    std::vector<std::string> kept;
    for (auto& item : items)
        if (item != "---" && item != "+++")
            kept.push_back(std::move(item));
    kept.push_back("END");

    Assembly assembly;
    int count = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != "[ ]") {
            ++count;
            continue;
        }
        assembly.rungSteps.push_back(count);
        std::size_t first = i + 1;
        while (first < kept.size() && kept[first] == "[ ]")
            ++first;
        if (first < kept.size())
            kept[first] = ToLdForm(kept[first]);
    }

    for (const auto& item : kept)
        if (item != "[ ]")
            assembly.instructions.push_back(Words(item));
    return assembly;
}

} // namespace torvale
