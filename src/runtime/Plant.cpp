// A plant to test a ladder against: inputs that answer the outputs, "when Y0 on after 2s set X3
// on".
#include "runtime/Plant.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include <cctype>
#include <sstream>

namespace torvale {
namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const std::string RuleForm = "when Y0 on after 2s set X3 on";

PlantRule ParseRule(const std::vector<std::string>& words, PlantRule rule) {
    // when ... [after TIME] set Xn on|off
    std::size_t set = words.size();
    for (std::size_t i = 1; i < words.size(); ++i)
        if (Lower(words[i]) == "set") set = i;
    if (Lower(words[0]) != "when" || set + 3 != words.size())
        throw TorvaleError("write it as '" + RuleForm + "'");
    std::size_t conditionEnd = set;
    if (set >= 2 && Lower(words[set - 2]) == "after") {
        rule.afterMs = ParseDuration(words[set - 1]);
        if (rule.afterMs < 0)
            throw TorvaleError(Quoted(words[set - 1]) + " is no time such as 2s or 1500ms");
        conditionEnd = set - 2;
    }
    std::string condition;
    for (std::size_t i = 1; i < conditionEnd; ++i)
        condition += words[i] + " ";
    rule.when = ParseCondition(ConditionWords(condition), RuleForm, "when D5 > 100 set X3 on");
    std::string why;
    const auto input = ParseSignal(words[set + 1], why);
    if (!input) throw TorvaleError(why);
    if (*input >= BaseX + InputCount) throw TorvaleError("a plant sets only the inputs X0 to X15");
    rule.input = *input - BaseX;
    const std::string state = Lower(words[set + 2]);
    if (state != "on" && state != "off")
        throw TorvaleError("expected on or off, not " + Quoted(words[set + 2]));
    rule.on = state == "on";
    return rule;
}

} // namespace

std::vector<PlantRule> ParsePlant(const std::string& text) {
    std::vector<PlantRule> rules;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty()) continue;
        PlantRule rule;
        rule.line = number;
        for (const auto& word : words)
            rule.text += (rule.text.empty() ? "" : " ") + word;
        try {
            rules.push_back(ParseRule(words, rule));
        } catch (const TorvaleError& error) {
            throw TorvaleError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return rules;
}

Plant::Plant(std::vector<PlantRule> rules) : rules_(std::move(rules)), progress_(rules_.size()) {}

void Plant::AfterScan(ScanEngine& engine, std::int64_t timeMs) {
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const PlantRule& rule = rules_[i];
        Progress& progress = progress_[i];
        if (!Holds(rule.when, engine)) {
            progress = {};
            continue;
        }
        if (progress.sinceMs < 0) progress.sinceMs = timeMs;
        if (!progress.done && timeMs - progress.sinceMs >= rule.afterMs) {
            engine.SetInput(rule.input, rule.on);
            progress.done = true;
        }
    }
}

} // namespace torvale
