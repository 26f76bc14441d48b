// Any options after torvale-cli's render (and the other commands that read a
// program): a usage error with its exit status, or a picture; never a crash.
#include "cli/Cli.h"
#include "files/ProgramFile.h"
#include "io/FileIO.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A folder of the run's own, the current one: every name an option gives
// without a '/' lies in it. It goes when the run ends.
std::string folder;
std::string program;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    folder = (std::filesystem::temp_directory_path() / "torvale-cli-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data()) || ::chdir(folder.c_str()) != 0) std::abort();
    std::atexit(RemoveFolder);
    program = folder + "/p.txt";
    torvale::RowList rows(2, torvale::EmptyRow());
    torvale::SetCell(rows, 0, 0, "4@0&0@X0&0&0&0@0");
    for (int column = 1; column < 11; ++column)
        torvale::SetCell(rows, column, 0, "1@0&0@0&0&0&0@0");
    torvale::SetCell(rows, 11, 0, "8@0&0@Y0&0&0&0@0");
    torvale::WriteProgramFile(program, rows);
    return 0;
}

// Input: the bytes of a reply file "reply", a NUL byte, then one argument a
// line: the first names the command (render, build, list, bytecode or
// unpack by its value modulo 5), the rest follow the program (and for render
// "out.png"). Arguments with a '/' and "-" are dropped, so nothing outside
// the folder is named: no port, no device, no standard input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string::npos) return 0;
    torvale::WriteFileAtomically("reply", torvale::Bytes(input.begin(), input.begin() + split));
    std::istringstream lines(input.substr(split + 1));
    std::string choice;
    std::getline(lines, choice);
    static const char* const commands[] = {"render", "build", "list", "bytecode", "unpack"};
    const std::string command =
        commands[(choice.empty() ? 0 : static_cast<unsigned char>(choice[0])) % 5];
    std::vector<std::string> args{command, program};
    if (command == "render") args.insert(args.end(), {"out.png", "--force"});
    for (std::string line; std::getline(lines, line) && args.size() < 16;)
        if (line.find('/') == std::string::npos && line != "-") args.push_back(line);
    std::ostringstream out, err;
    const int status = torvale::cli::RunCli(args, out, err);
    if (status != torvale::cli::ExitOk && status != torvale::cli::ExitFailed &&
        status != torvale::cli::ExitFileError && status != torvale::cli::ExitUsage)
        std::abort();
    // A failure says why: a build's message lines on standard output, the rest on standard error.
    if (status != torvale::cli::ExitOk && err.str().empty() && out.str().empty()) std::abort();
    return 0;
}
