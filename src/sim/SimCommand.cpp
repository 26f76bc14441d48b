// torvale-sim: the soft controller's command line.
#include "sim/SimCommand.h"

#include "document/Error.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "io/FileIO.h"
#include "runtime/ProgramLoader.h"
#include "runtime/TestScript.h"
#include "sim/LiveController.h"

#include <ostream>
#include <string>

namespace torvale::sim {
namespace {

const char* Usage =
    "usage: torvale-sim PROGRAM|IMAGE [--pty | --port PATH] [--baud N] [--scan-ms MS]\n"
    "       torvale-sim test PROGRAM SCRIPT [--scan-ms MS]\n"
    "\n"
    "Runs a program file (built and encoded) or a firmware image (its user area)\n"
    "in the soft controller and answers the monitor on a pseudo-terminal (the\n"
    "default) or on the serial device PATH (--baud, default 9600). Commands on\n"
    "standard input: X3 on, X3 off, show, D5, quit. A scan every MS milliseconds\n"
    "(default 10).\n"
    "\n"
    "test runs SCRIPT without real time: set X0 on|off, scan N, wait 1500ms,\n"
    "expect Y0 on|off, expect D3 = 120, '#' comments. Exit 0 when every\n"
    "expectation holds, 1 at the first that does not, 2 when a file, the\n"
    "program or the script cannot be used, 64 for wrong usage.\n";

class UsageError : public TorvaleError {
public:
    using TorvaleError::TorvaleError;
};

struct Options {
    std::vector<std::string> positional;
    bool pty = false;
    std::string port;
    int baud = 9600;
    int scanMs = DefaultScanMs;
};

int PositiveNumber(const std::string& flag, const std::string& text, int largest) {
    const auto value = TryStrToInt(text);
    if (!value || *value < 1 || *value > largest)
        throw UsageError(flag + " takes a number from 1 to " + std::to_string(largest) + ", not '" +
                         text + "'");
    return *value;
}

Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--pty")
            options.pty = true;
        else if (arg == "--port")
            options.port = value();
        else if (arg == "--baud")
            options.baud = PositiveNumber(arg, value(), 4'000'000);
        else if (arg == "--scan-ms")
            options.scanMs = PositiveNumber(arg, value(), 60'000);
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option " + arg);
        else
            options.positional.push_back(arg);
    }
    if (options.pty && !options.port.empty())
        throw UsageError("give --pty or --port, not both");
    return options;
}

ScanEngine LoadEngine(const std::string& path) {
    if (!FileExists(path))
        throw TorvaleError("cannot read '" + path + "': " + NoFileReason(path));
    try {
        return ScanEngine(LoadProgramForController(ReadWholeFile(path)));
    } catch (const TorvaleError& error) {
        throw TorvaleError(path + ": " + error.what());
    }
}

std::string ReadText(const std::string& path) {
    if (!FileExists(path))
        throw TorvaleError("cannot read '" + path + "': " + NoFileReason(path));
    const Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

int Test(const Options& options, std::ostream& out) {
    if (options.positional.size() != 3)
        throw UsageError("test takes PROGRAM and SCRIPT");
    if (options.pty || !options.port.empty())
        throw UsageError("test runs without a line: no --pty or --port");
    const std::string& scriptPath = options.positional[2];
    std::vector<ScriptStep> steps;
    try {
        steps = ParseTestScript(ReadText(scriptPath));
    } catch (const TorvaleError& error) {
        throw TorvaleError(scriptPath + ": " + error.what());
    }
    ScanEngine engine = LoadEngine(options.positional[1]);
    const ScriptOutcome outcome = RunTestScript(engine, steps, options.scanMs);
    if (!outcome.passed) {
        out << scriptPath << ":" << outcome.failed->line << ": " << outcome.failed->text
            << ": seen " << outcome.seen << ", expected " << outcome.expected << '\n';
        return ExitExpectationFailed;
    }
    out << "ok: " << CountOf(outcome.expectations, "expectation") << " held over "
        << CountOf(outcome.scans, "scan") << " (" << outcome.scans * options.scanMs << " ms)\n";
    return ExitOk;
}

int Serve(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional.size() != 1)
        throw UsageError("give one PROGRAM or IMAGE");
    ScanEngine engine = LoadEngine(options.positional[0]);
    MonitorPort port = options.port.empty() ? MonitorPort::OpenPseudoTerminal()
                                            : MonitorPort::OpenDevice(options.port, options.baud);
    out << "serving on " << port.Path() << std::endl;
    return RunLiveController(engine, port, options.scanMs, out, err);
}

} // namespace

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            (args.empty() ? err : out) << Usage;
            return args.empty() ? ExitUsage : ExitOk;
        }
        const Options options = Parse(args);
        if (!options.positional.empty() && options.positional[0] == "test")
            return Test(options, out);
        return Serve(options, out, err);
    } catch (const UsageError& error) {
        err << "torvale-sim: " << error.what() << "\n" << Usage;
        return ExitUsage;
    } catch (const TorvaleError& error) {
        err << "torvale-sim: " << error.what() << '\n';
        return ExitCannotRun;
    }
}

} // namespace torvale::sim
