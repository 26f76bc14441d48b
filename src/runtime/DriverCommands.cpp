// The console's commands that drive the soft controller: break, run, pause, step, status.
#include "runtime/DriverCommands.h"

#include "document/Error.h"
#include "document/Integer.h"
#include "document/MessageText.h"

#include <sstream>
#include <vector>

namespace torvale {
namespace {

const char* DriverHelp = "; break Y0 on, break D5 > 100, break (the list), delete N, disable N, "
                         "enable N, run, pause, step [N], status";

std::string BreakpointList(const Breakpoints& breakpoints) {
    std::string text;
    int number = 0;
    for (const Breakpoint& point : breakpoints.List()) {
        if (!text.empty()) text += '\n';
        text += std::to_string(++number) + ": " + point.condition.text +
                (point.enabled ? "" : " (disabled)");
    }
    return text.empty() ? "(no breakpoints)" : text;
}

} // namespace

ConsoleReply RunDriverCommand(ControllerDriver& driver, const std::string& line,
                              std::int64_t wallMs) {
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;)
        words.push_back(word);
    if (words.empty()) return {};
    const std::string& command = words[0];
    auto number = [&](int fallback) -> std::optional<int> {
        if (words.size() == 1) return fallback;
        const auto value = words.size() == 2 ? TryStrToInt(words[1]) : std::nullopt;
        if (!value || *value < 1) return std::nullopt;
        return value;
    };
    if (command == "break") {
        if (words.size() == 1) return {BreakpointList(driver.Breaks())};
        try {
            const Condition condition =
                ParseCondition(ConditionWords(line.substr(line.find("break") + 5)), "break Y0 on",
                               "break D5 > 100");
            const int added = driver.Breaks().Add(condition, driver.Engine());
            return {"breakpoint " + std::to_string(added) + ": " + condition.text};
        } catch (const TorvaleError& error) {
            return {error.what()};
        }
    }
    if (command == "delete" || command == "disable" || command == "enable") {
        const auto which = words.size() == 2 ? number(0) : std::nullopt;
        const bool done = which && (command == "delete"
                                        ? driver.Breaks().Remove(*which)
                                        : driver.Breaks().SetEnabled(*which, command == "enable"));
        if (!done)
            return {"no breakpoint " + Quoted(words.size() > 1 ? words[1] : std::string()) + ": " +
                    BreakpointList(driver.Breaks())};
        return {BreakpointList(driver.Breaks())};
    }
    if (words.size() == 1 && command == "run") {
        driver.Run(wallMs);
        return {driver.StatusText()};
    }
    if (words.size() == 1 && command == "pause") {
        driver.Pause();
        return {driver.StatusText()};
    }
    if (words.size() == 1 && command == "status") return {driver.StatusText()};
    if (command == "step") {
        const auto count = number(1);
        if (!count || *count > 1'000'000)
            return {"write it as 'step' or 'step N', N from 1 to 1000000"};
        driver.Step(*count);
        return {driver.StatusText()};
    }
    ConsoleReply reply = RunConsoleCommand(driver.Engine(), line);
    if (reply.text.rfind("commands:", 0) == 0) reply.text += DriverHelp;
    return reply;
}

} // namespace torvale
