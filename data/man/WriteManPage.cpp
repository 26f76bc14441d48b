// Build step: runs a tool with --help and writes its manual page from what it prints.
// Usage: torvale_write_man_page PROGRAM NAME VERSION SUMMARY EXTRA.roff OUT.1
#include "ManPage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: torvale_write_man_page PROGRAM NAME VERSION SUMMARY EXTRA OUT\n";
        return 64;
    }
    FILE* pipe = ::popen((ShellQuoted(argv[1]) + " --help").c_str(), "r");
    if (!pipe) {
        std::perror(argv[1]);
        return 1;
    }
    std::string help;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        help.append(buffer, n);
    if (::pclose(pipe) != 0 || help.empty()) {
        std::cerr << argv[1] << " --help failed\n";
        return 1;
    }
    std::ifstream extraFile(argv[5], std::ios::binary);
    if (!extraFile) {
        std::cerr << "cannot read " << argv[5] << "\n";
        return 1;
    }
    std::ostringstream extra;
    extra << extraFile.rdbuf();

    const std::string page =
        torvale::ManPageFromHelp({argv[2], argv[3], argv[4], extra.str()}, help);
    std::ofstream out(argv[6], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[6] << "\n";
        return 1;
    }
    return 0;
}
