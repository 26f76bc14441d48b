// A manual page made from the text a tool prints for --help, so the two cannot differ.
#pragma once

#include <string>

namespace torvale {

struct ManPageParts {
    std::string tool;    // "torvale-cli"
    std::string version; // "0.11"
    std::string summary; // the NAME line after the dash
    // Roff the page adds to --help: lines before its first .SH open the
    // DESCRIPTION, its sections (EXAMPLES, FILES, SEE ALSO...) follow the help's.
    std::string extra;
};

// The help text is read as the tools write it: "usage: TOOL ..." lines (a
// line that does not start with the tool's name continues the one before),
// paragraphs at column 0, "name:" headings and "name: text" lines of one or
// two words after a blank line, and entries indented by two spaces: "  TAG  text" on one line,
// or the TAG alone with its text indented deeper on the lines below (a
// deeper line starting with '[' still belongs to the TAG).
std::string ManPageFromHelp(const ManPageParts& parts, const std::string& help);

} // namespace torvale
