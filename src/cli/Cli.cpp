// torvale-cli: the scripting front end over the same core as the window.
#include "cli/Cli.h"

#include "Version.h"
#include "cli/BuildCommands.h"
#include "cli/CliCommon.h"
#include "cli/CommandOutput.h"
#include "cli/DebugCommands.h"
#include "cli/FlashCommand.h"
#include "cli/MonitorCommand.h"
#include "cli/Render.h"
#include "cli/TargetCommands.h"
#include "cli/XrefCommand.h"
#include "document/Error.h"
#include "document/MessageText.h"
#include "io/FileIO.h"
#include "link/DebugFrames.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace torvale::cli {
namespace {

struct Flag {
    std::string name;
    bool takesValue;
};

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    std::size_t positionalCount;
    std::vector<Flag> flags;
    std::function<int(const Arguments&, std::ostream&, std::ostream&)> run;
    std::size_t mostPositionals = 0; // above positionalCount: that many may follow
};

int Unpack(const Arguments& args, std::ostream& out, std::ostream&) {
    for (const auto& row : RequireProgram(args.positional[0]))
        out << row << '\n';
    return ExitOk;
}

int Pack(const Arguments& args, std::ostream& out, std::ostream&) {
    const std::string& source = args.positional[0];
    const std::string& target = args.positional[1];
    if (!FileExists(source))
        throw TorvaleError("cannot read " + Quoted(source) + ": " + NoFileReason(source));
    CheckOutput(args, target, {{"the rows file", source}});
    const Bytes content = ReadWholeFile(source);
    RowList rows;
    try {
        rows = RowsFromProgramText(std::string(content.begin(), content.end()));
    } catch (const TorvaleError& error) {
        throw TorvaleError("cannot pack " + Quoted(source) + ": " + error.what());
    }
    Bytes program;
    try {
        program = EncodeProgramFile(rows);
    } catch (const TorvaleError& error) {
        throw TorvaleError("cannot save " + Quoted(target) + ": " + error.what());
    }
    WriteOutput(target, out, program);
    return ExitOk;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"unpack", "unpack PROGRAM", "print the program's row texts, one per line", 1, {}, Unpack},
        {"pack",
         "pack ROWS OUT [--force]",
         "write a program file from a text file of row texts (OUT \"-\": standard output)",
         2,
         {{"--force", false}},
         Pack},
        {"build", "build PROGRAM", "build the program and print the message list", 1, {}, Build},
        {"list", "list PROGRAM", "build the program and print its instruction list", 1, {}, List},
        {"bytecode",
         "bytecode PROGRAM",
         "build and encode; print the byte code on one line",
         1,
         {},
         ByteCodeCommand},
        {"image",
         "image PROGRAM CORE OUT [--baud N] [--clock 12t|6t] [--force]",
         "write the firmware image: CORE with the program's byte code in its user area, and the\n"
         "      monitor's baud rate (9600) and the chip's clock mode (12t: 12 clocks a machine "
         "cycle)\n"
         "      in its settings block (OUT \"-\": standard output)",
         3,
         {{"--force", false}, {"--baud", true}, {"--clock", true}},
         Image},
        {"render",
         "render PROGRAM OUT.png [--cursor COL,ROW] [--build] [--monitor REPLY] [--on X0,M40,...]\n"
         "         [--rows FIRST-LAST] [--comments] [--force]",
         "write a picture of the whole ladder surface, every row painted; with --monitor (a file "
         "of\n"
         "      at most 196 reply bytes) or --on (devices that are on), as the connected view "
         "shows it;\n"
         "      OUT's extension names the format: png, bmp, jpg or ppm (\"-\": png on standard\n"
         "      output), or pdf (A4 pages, rows numbered, the program's name in the footer);\n"
         "      --rows: those rows only; --comments (pdf): the device comments of\n"
         "      NAME.comments.txt small under the contacts and coils, as File > Export PDF prints",
         2,
         {{"--cursor", true},
          {"--build", false},
          {"--monitor", true},
          {"--on", true},
          {"--rows", true},
          {"--comments", false},
          {"--force", false}},
         Render},
        {"xref",
         "xref PROGRAM [--strict] [--comments]",
         "list every device with each place (row, column) and role, one line a place, then\n"
         "      the findings: double-coil, never-written, presets. --strict: exit 1 on a double "
         "coil;\n"
         "      --comments: a place whose device has a comment in NAME.comments.txt beside\n"
         "      PROGRAM ends in \" # \" and the comment",
         1,
         {{"--strict", false}, {"--comments", false}},
         Xref},
        {"monitor",
         "monitor PORT [--baud N] [--cycles K] [--quiet-ms MS]",
         "poll the controller on PORT (\"/dev/ttyUSB0\", 9600 baud unless given) and print the\n"
         "      devices that are on after every reply, \"-\" for none; stop after K replies.\n"
         "      --quiet-ms: a longer end-of-reply pause for adapters that pass bytes on in "
         "bursts.\n"
         "      Exit 1 when the controller does not answer within a second, 2 when the port\n"
         "      cannot be opened",
         1,
         {{"--baud", true}, {"--cycles", true}, {"--quiet-ms", true}},
         Monitor},
        {"flash",
         "flash IMAGE PORT [--protocol stc89|stc89a|auto] [--baud N] [--6t] [--stcgal PATH]\n"
         "         [--timeout S]",
         "put a firmware image (binary, or Intel HEX when named .hex) on the chip through stcgal\n"
         "      on PORT; cycle power on the controller when asked. --baud: the upload rate "
         "(19200);\n"
         "      --6t: the image runs in 6-clock mode (read from an image of our core); --timeout: "
         "how\n"
         "      long the chip may stay silent (60 s). Exit 1 when writing failed at the chip, 2 "
         "when\n"
         "      stcgal is missing or the port cannot be used",
         2,
         {{"--protocol", true},
          {"--baud", true},
          {"--6t", false},
          {"--stcgal", true},
          {"--timeout", true}},
         Flash},
        {"identify",
         "identify PORT [--baud N]",
         "ask the controller on PORT who it is: a Torvale core prints its protocol, user area,\n"
         "      clock, baud rate and forces held. These debug commands exit 1 when the controller\n"
         "      does not answer Torvale's debug requests or refuses one, 2 when the port cannot\n"
         "      be opened",
         1,
         {{"--baud", true}},
         Identify},
        {"force",
         "force PORT DEVICE on|off|release [--baud N]",
         "force an X, Y, M or S device of the running controller on or off, or release it;\n"
         "      forcing an output switches real machinery",
         3,
         {{"--baud", true}},
         Force},
        {"release",
         "release PORT [--baud N]",
         "release every force the controller holds",
         1,
         {{"--baud", true}},
         Release},
        {"write",
         "write PORT Dn VALUE [--baud N]",
         "write VALUE (-32768 to 32767) into register Dn between two scans",
         3,
         {{"--baud", true}},
         Write},
        {"read",
         "read PORT Dn [Dm ...] [--baud N]",
         "print registers of the running controller, one \"D5 = 120\" a line; T3 and C3 give a\n"
         "      timer's elapsed time in ms and a counter's count",
         2,
         {{"--baud", true}},
         Read,
         1 + MaxReadItems},
    };
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "usage: torvale-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& command : Commands())
        out << "  " << command.usage << "\n      " << command.summary << '\n';
    out << "\nexit status: 0 success, 1 build or encoding failed, "
           "2 file cannot be read, written or understood, 64 wrong usage\n"
           "\nAn OUT that is one of the command's input files, a device, a pipe or a link to\n"
           "nothing is never replaced, even with --force; a link to a file writes that file.\n"
           "\n  --help       this list\n  --version    print the version\n";
}

Arguments ParseArguments(const Command& command, const std::vector<std::string>& args) {
    Arguments parsed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() <= 2 || arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto flag = std::find_if(command.flags.begin(), command.flags.end(),
                                       [&](const Flag& f) { return f.name == name; });
        if (flag == command.flags.end())
            throw UsageError("unknown option " + Quoted(name) + " for " + command.name);
        std::string value;
        if (flag->takesValue) {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw UsageError("option " + Quoted(name) + " needs a value");
        } else if (equals != std::string::npos) {
            throw UsageError("option " + Quoted(name) + " takes no value");
        }
        parsed.flags[name] = value;
    }
    const std::size_t most = std::max(command.positionalCount, command.mostPositionals);
    if (parsed.positional.size() < command.positionalCount || parsed.positional.size() > most)
        throw UsageError(std::string("usage: torvale-cli ") + command.usage);
    return parsed;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        PrintHelp(err);
        return ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return ExitOk;
    }
    if (args[0] == "--version") {
        out << VersionText << '\n';
        return ExitOk;
    }
    const auto& commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return args[0] == c.name; });
    if (command == commands.end()) {
        err << "torvale-cli: unknown command " << Quoted(args[0]) << '\n';
        PrintHelp(err);
        return ExitUsage;
    }
    if (std::find(args.begin() + 1, args.end(), "--help") != args.end()) {
        out << "usage: torvale-cli " << command->usage << "\n    " << command->summary << '\n';
        return ExitOk;
    }
    try {
        return command->run(ParseArguments(*command, args), out, err);
    } catch (const UsageError& error) {
        err << "torvale-cli: " << error.what() << '\n';
        return ExitUsage;
    } catch (const TorvaleError& error) {
        err << "torvale-cli: " << error.what() << '\n';
        return ExitFileError;
    }
}

} // namespace torvale::cli
