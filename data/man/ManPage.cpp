// A manual page made from the text a tool prints for --help.
#include "ManPage.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace torvale {
namespace {

// Text as roff shows it: backslashes and minus signs escaped, no line read as a request.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::size_t Indent(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "commands:" or "exit status: 0 success, ...": a heading of one or two lower-case words.
bool SplitHeading(const std::string& line, std::string& name, std::string& rest) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || Indent(line) != 0) return false;
    int words = 1;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = line[i];
        if (c == ' ')
            ++words;
        else if (!std::islower(static_cast<unsigned char>(c)))
            return false;
    }
    if (words > 2 || (colon + 1 < line.size() && line[colon + 1] != ' ')) return false;
    name = line.substr(0, colon);
    rest = Trim(line.substr(colon + 1));
    return true;
}

// A tag's first word in bold, its arguments as written.
std::string Tag(const std::string& tag) {
    const std::size_t space = tag.find(' ');
    const std::string word = tag.substr(0, space);
    return "\\fB" + Roff(word) + "\\fR" +
           (space == std::string::npos ? "" : Roff(tag.substr(space)));
}

class PageWriter {
  public:
    explicit PageWriter(std::ostringstream& out) : out_(out) {}

    void Section(const std::string& name) {
        EndParagraph();
        out_ << ".SH " << Upper(name) << "\n";
        section_ = Upper(name);
        fresh_ = true;
    }
    const std::string& Current() const { return section_; }
    void Text(const std::string& text) {
        if (!inParagraph_ && !fresh_) out_ << ".PP\n";
        out_ << Roff(text) << "\n";
        inParagraph_ = true;
        fresh_ = false;
    }
    void EndParagraph() { inParagraph_ = false; }
    // A line of the page's own roff; the help's next paragraph starts a new one.
    void Raw(const std::string& roff) {
        out_ << roff << "\n";
        inParagraph_ = false;
        fresh_ = false;
    }
    void Entry(const std::string& tag, const std::string& text) {
        out_ << ".TP\n" << Tag(tag) << "\n" << Roff(text) << "\n";
        inParagraph_ = false;
        fresh_ = false;
    }

  private:
    std::ostringstream& out_;
    std::string section_;
    bool inParagraph_ = false;
    bool fresh_ = true; // nothing written in the section yet: no .PP needed
};

} // namespace

std::string ManPageFromHelp(const ManPageParts& parts, const std::string& help) {
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));

    std::ostringstream out;
    out << ".\\\" Made from " << parts.tool << " --help at build time; do not edit.\n";
    out << ".TH " << Upper(Roff(parts.tool)) << " 1 \"2026\" \"Torvale " << parts.version
        << "\" \"User Commands\"\n";
    out << ".SH NAME\n" << Roff(parts.tool) << " \\- " << Roff(parts.summary) << "\n";

    std::size_t i = 0;
    // The usage lines.
    std::vector<std::string> synopsis;
    if (i < lines.size() && lines[i].rfind("usage: ", 0) == 0) {
        synopsis.push_back(Trim(lines[i].substr(7)));
        for (++i; i < lines.size() && !Trim(lines[i]).empty(); ++i) {
            const std::string text = Trim(lines[i]);
            if (text.rfind(parts.tool, 0) == 0)
                synopsis.push_back(text);
            else
                synopsis.back() += " " + text;
        }
    }
    out << ".SH SYNOPSIS\n";
    for (std::size_t s = 0; s < synopsis.size(); ++s)
        out << (s ? ".br\n" : "") << Tag(synopsis[s]) << "\n";

    // The page's own opening, before the help's paragraphs.
    std::string extra = parts.extra;
    const std::size_t firstSection = extra.rfind(".SH", 0) == 0 ? 0 : extra.find("\n.SH");
    const std::string opening =
        extra.substr(0, firstSection == std::string::npos ? extra.size() : firstSection);
    const std::string sections =
        firstSection == std::string::npos
            ? std::string()
            : extra.substr(extra[firstSection] == '\n' ? firstSection + 1 : firstSection);

    PageWriter page(out);
    page.Section("DESCRIPTION");
    std::istringstream openingLines(opening);
    for (std::string line; std::getline(openingLines, line);)
        if (line.rfind(".\\\"", 0) != 0) // its comments stay in the source
            page.Raw(line);

    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Trim(line).empty()) {
            page.EndParagraph();
            continue;
        }
        // A heading opens a block; "name: text" inside a paragraph is text.
        std::string name, rest;
        const bool opensBlock = i == 0 || Trim(lines[i - 1]).empty();
        if (opensBlock && SplitHeading(line, name, rest)) {
            page.Section(name);
            if (!rest.empty()) page.Text(rest);
            continue;
        }
        const std::size_t indent = Indent(line);
        if (indent == 0) {
            page.Text(line);
            continue;
        }
        std::string tag = Trim(line);
        std::string text;
        const std::size_t gap = tag.find("  ");
        if (gap != std::string::npos) {
            text = Trim(tag.substr(gap));
            tag = tag.substr(0, gap);
        } else {
            for (; i + 1 < lines.size() && Indent(lines[i + 1]) > indent &&
                   !Trim(lines[i + 1]).empty();
                 ++i) {
                const std::string more = Trim(lines[i + 1]);
                if (text.empty() && more[0] == '[')
                    tag += " " + more;
                else
                    text += (text.empty() ? "" : " ") + more;
            }
        }
        // Options listed after the other sections get a section of their own.
        if (tag[0] == '-' && page.Current() != "OPTIONS" && page.Current() != "COMMANDS")
            page.Section("OPTIONS");
        page.Entry(tag, text);
    }

    out << sections;
    if (!sections.empty() && sections.back() != '\n') out << "\n";
    return out.str();
}

} // namespace torvale
