// Manual pages made from --help texts: synopsis, sections, entries and roff escapes.
#include "ManPage.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

const char* const Help = "usage: tool COMMAND [ARGS]\n"
                         "       tool --help\n"
                         "\n"
                         "Runs things. Commands on\n"
                         "standard input: go, stop.\n"
                         "\n"
                         "commands:\n"
                         "  draw PROGRAM OUT.png [--cursor COL,ROW]\n"
                         "         [--rows FIRST-LAST]\n"
                         "      draw the ladder; a\n"
                         "      back\\slash\n"
                         "  list PROGRAM\n"
                         "      print the list\n"
                         "\n"
                         "exit status: 0 success, 64 wrong usage\n"
                         "\n"
                         "  --help       this list\n"
                         "  --version    print the version\n"
                         ".dot at the start\n";

std::string Page(const std::string& extra = "") {
    return ManPageFromHelp({"tool", "0.11", "does things", extra}, Help);
}

} // namespace

TEST(ManPage, EveryPartOfTheHelpHasItsPlace) {
    const std::string page = Page();
    const char* const expected[] = {
        ".TH TOOL 1 \"2026\" \"Torvale 0.11\" \"User Commands\"\n.SH NAME\ntool \\- does things\n",
        ".SH SYNOPSIS\n\\fBtool\\fR COMMAND [ARGS]\n.br\n\\fBtool\\fR \\-\\-help\n",
        // "name: text" inside a paragraph stays text.
        ".SH DESCRIPTION\nRuns things. Commands on\nstandard input: go, stop.\n",
        ".SH COMMANDS\n.TP\n\\fBdraw\\fR PROGRAM OUT.png [\\-\\-cursor COL,ROW] [\\-\\-rows "
        "FIRST\\-LAST]\ndraw the ladder; a back\\eslash\n.TP\n\\fBlist\\fR PROGRAM\nprint the "
        "list\n",
        ".SH EXIT STATUS\n0 success, 64 wrong usage\n",
        ".SH OPTIONS\n.TP\n\\fB\\-\\-help\\fR\nthis list\n.TP\n\\fB\\-\\-version\\fR\nprint the "
        "version\n",
        ".PP\n\\&.dot at the start\n",
    };
    std::size_t at = 0;
    for (const char* part : expected) {
        const std::size_t found = page.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order:\n"
                                            << part << "\nin\n"
                                            << page;
        at = found + std::string(part).size();
    }
}

TEST(ManPage, ThePagesOwnRoffOpensTheDescriptionAndEndsThePage) {
    const std::string page =
        Page(".\\\" a comment\n.B tool\nis old.\n.SH SEE ALSO\n.BR other (1)\n");
    EXPECT_NE(page.find(".SH DESCRIPTION\n.B tool\nis old.\n.PP\nRuns things."), std::string::npos)
        << page;
    EXPECT_EQ(page.find("a comment"), std::string::npos);
    const std::string end = ".PP\n\\&.dot at the start\n.SH SEE ALSO\n.BR other (1)\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end) << page;
}
