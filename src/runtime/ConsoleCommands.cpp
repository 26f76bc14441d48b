// The commands a running soft controller takes on its console: X3 on, show, D5, quit.
#include "runtime/ConsoleCommands.h"

#include "runtime/TestScript.h"
#include "target/RuntimeCore.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace torvale {
namespace {

// The number after a one-letter prefix, or -1.
int NumberAfterLetter(const std::string& word, char letter) {
    if (word.size() < 2 || std::toupper(static_cast<unsigned char>(word[0])) != letter ||
        word.size() > 4)
        return -1;
    int value = 0;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return -1;
        value = value * 10 + (word[i] - '0');
    }
    return value;
}

const char* Help = "commands: X0 on, X0 off (inputs X0 to X15), show, D0 to D255, quit";

} // namespace

ConsoleReply RunConsoleCommand(ScanEngine& engine, const std::string& line) {
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;)
        words.push_back(word);
    if (words.empty()) return {};
    if (words.size() == 1 && words[0] == "quit") return {"", true};
    if (words.size() == 1 && words[0] == "show") {
        std::string on;
        for (int address = 0; address < 224; ++address)
            if (engine.Bit(address)) {
                if (!on.empty()) on += ' ';
                on += DeviceName(address);
            }
        return {on.empty() ? "(nothing is on)" : on};
    }
    if (words.size() == 1) {
        const int d = NumberAfterLetter(words[0], 'D');
        if (d >= 0 && d < RegisterCount) {
            std::string text = "D";
            text.append(std::to_string(d));
            text.append(" = ").append(std::to_string(engine.Register(d)));
            return {text};
        }
    }
    if (words.size() == 2 && (words[1] == "on" || words[1] == "off")) {
        const int x = NumberAfterLetter(words[0], 'X');
        if (x >= 0 && x < InputCount) {
            engine.SetInput(x, words[1] == "on");
            return {};
        }
    }
    return {Help};
}

} // namespace torvale
