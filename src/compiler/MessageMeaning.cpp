// The meanings of the build's message lines; docs/errors.md says the same at length.
#include "compiler/MessageMeaning.h"

#include "document/Integer.h"

#include <algorithm>
#include <optional>

namespace torvale {
namespace {

struct ErrorMeaning {
    const char* code;
    const char* what;
    const char* fix;
};

const ErrorMeaning ErrorMeanings[] = {
    {"1", "a vertical link ends between two elements: both cells beside its lower end are taken",
     "Move the link to an edge with a free cell on one side, or clear one of the two cells."},
    {"2", "two vertical links make a staircase: the wire right of this link climbs one row further",
     "Put both links at the same edge, or draw the upper branch in a row of its own."},
    {"3.1", "the lower end of a vertical link touches nothing",
     "Draw an element or a wire at its lower end, or delete the link."},
    {"3.2", "the upper end of a vertical link touches nothing",
     "Draw an element or a wire at its upper end, or delete the link."},
    {"7", "the row begins with INV, and there is nothing before it to invert",
     "Put a contact in column 0 and the INV after it."},
    {"5", "a branch leaves this row after column 1, but the row has no contact in column 0",
     "Begin the row with a contact, or move the branch's link."},
    {"6.4",
     "the element right of this empty cell gets no power: the row has an output, and this gap cuts "
     "it off",
     "Fill the empty cell with a wire, or join it to a branch with a vertical link."},
    {"6.3",
     "the row stops at a junction: a branch leaves it downwards here, but nothing goes on to the "
     "right",
     "Draw wires from the junction on to the output column."},
    {"6.2", "the element before this empty cell leads nowhere",
     "Go on with wires up to an output in column 11, or delete the element."},
    {"8", "a branch of a parallel block begins with a wire in the block's first column",
     "Begin the branch with a contact, or join the wire to the row above with a link."},
    {"9",
     "the build cannot follow this row: it hangs from no link of the rung, or a branch inside a "
     "block does not begin with a contact",
     "Link the row to the rung above with a vertical link left of its first element, or begin the "
     "branch with a contact."},
};

struct ErrorLineParts {
    std::string code;
    int column;
    int row;
};

// "Error:#" code ".(" column "-" row ")", as the checks write it.
std::optional<ErrorLineParts> ParseErrorLine(const std::string& line) {
    const std::string prefix = "Error:#";
    const auto open = line.find(".(");
    if (line.rfind(prefix, 0) != 0 || open == std::string::npos || line.back() != ')')
        return std::nullopt;
    const auto dash = line.find('-', open);
    if (dash == std::string::npos) return std::nullopt;
    const auto column = TryStrToInt(line.substr(open + 2, dash - open - 2));
    const auto row = TryStrToInt(line.substr(dash + 1, line.size() - dash - 2));
    if (!column || !row) return std::nullopt;
    return ErrorLineParts{line.substr(prefix.size(), open - prefix.size()), *column, *row};
}

// The N of "PREFIX" N "(s)", when the line has that shape.
std::optional<int> CountOf(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 3 ||
        line.compare(line.size() - 3, 3, "(s)") != 0)
        return std::nullopt;
    return TryStrToInt(line.substr(prefix.size(), line.size() - prefix.size() - 3));
}

} // namespace

std::string BuildMessageMeaning(const std::string& line) {
    if (line == "Build target PLC...")
        return "A build started: the drawing is checked, cut into rungs and translated.";
    if (line == "Translation to cmd-list successful...")
        return "The build ran to its end: the instruction list is ready, and the Program menu can "
               "write a firmware image from it.";
    if (const auto rows = CountOf(line, "Ladder count:"))
        return "The ladder has " + std::to_string(*rows) + (*rows == 1 ? " row" : " rows") +
               ", empty rows included.";
    if (const auto steps = CountOf(line, "cmd-list count:"))
        return "The instruction list has " + std::to_string(*steps) +
               (*steps == 1 ? " instruction" : " instructions") + ", the closing END included.";
    const auto parts = ParseErrorLine(line);
    if (!parts) return {};
    const auto meaning = std::find_if(std::begin(ErrorMeanings), std::end(ErrorMeanings),
                                      [&](const ErrorMeaning& m) { return parts->code == m.code; });
    if (meaning == std::end(ErrorMeanings)) return {};
    return "Column " + std::to_string(parts->column) + ", row " + std::to_string(parts->row) +
           " (both counted from 0): " + meaning->what + ". " + meaning->fix;
}

const std::vector<std::string>& BuildErrorCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> all;
        for (const auto& meaning : ErrorMeanings)
            all.push_back(meaning.code);
        return all;
    }();
    return codes;
}

} // namespace torvale
