// torvale-sim: the soft controller's command line.
#include "sim/SimCommand.h"

#include "Version.h"
#include "document/Error.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "io/AtomicWrite.h"
#include "io/FileIO.h"
#include "link/LineRates.h"
#include "runtime/JUnitReport.h"
#include "runtime/Plant.h"
#include "runtime/ProgramLoader.h"
#include "runtime/TestScript.h"
#include "runtime/Vcd.h"
#include "sim/LiveController.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace torvale::sim {
namespace {

const char* Usage =
    "usage: torvale-sim PROGRAM|IMAGE [--pty | --port PATH] [--baud N] [--scan-ms MS] [--plant "
    "FILE]\n"
    "       torvale-sim test PROGRAM SCRIPT... [--scan-ms MS] [--plant FILE] [--junit FILE]\n"
    "                        [--vcd FILE [--signals X0,Y0,D5]]\n"
    "       torvale-sim --help | --version\n"
    "\n"
    "Runs a program file (built and encoded) or a firmware image (its user area)\n"
    "in the soft controller and answers the monitor on a pseudo-terminal (the\n"
    "default) or on the serial device PATH (--baud, default 9600). Commands on\n"
    "standard input: X3 on, X3 off, show, D5, break Y0 on, break D5 > 100, run,\n"
    "pause, step [N], status, quit. A scan every MS milliseconds (default 10).\n"
    "--plant FILE: rules such as 'when Y0 on after 2s set X3 on' set the inputs.\n"
    "\n"
    "test runs each SCRIPT without real time: set X0 on|off, scan N, wait 1500ms,\n"
    "expect Y0 on|off, expect D3 = 120, expect D5 > 100, until Y1 on within 2s,\n"
    "'#' comments. Exit 0 when every expectation holds, 1 at the first that does\n"
    "not, 2 when a file, the program or the script cannot be used, 64 for wrong\n"
    "usage. --junit FILE writes a JUnit report of every script; --vcd FILE the\n"
    "run of one script as a value change dump (every device that changed, or\n"
    "the --signals).\n";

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
    std::string plant, junit, vcd;
    std::vector<int> signals;
    bool signalsGiven = false;
};

int NumberOption(const std::string& flag, const std::string& text, int least, int most) {
    try {
        return OptionNumber(flag, text, least, most);
    } catch (const TorvaleError& error) {
        throw UsageError(error.what());
    }
}

Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--pty")
            options.pty = true;
        else if (arg == "--port")
            options.port = value();
        else if (arg == "--baud") {
            options.baud = NumberOption(arg, value(), LineRates.front(), LineRates.back());
            if (!IsLineRate(options.baud))
                throw UsageError("--baud: " + NoLineRateText(options.baud));
        } else if (arg == "--scan-ms")
            options.scanMs = NumberOption(arg, value(), 1, 60'000);
        else if (arg == "--plant")
            options.plant = value();
        else if (arg == "--junit")
            options.junit = value();
        else if (arg == "--vcd")
            options.vcd = value();
        else if (arg == "--signals") {
            try {
                options.signals = ParseSignalList(value());
            } catch (const TorvaleError& error) {
                throw UsageError("--signals: " + std::string(error.what()));
            }
            options.signalsGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option " + arg);
        else
            options.positional.push_back(arg);
    }
    if (options.pty && !options.port.empty()) throw UsageError("give --pty or --port, not both");
    return options;
}

ScanEngine LoadEngine(const std::string& path) {
    if (!FileExists(path)) throw TorvaleError("cannot read '" + path + "': " + NoFileReason(path));
    try {
        return ScanEngine(LoadProgramForController(ReadWholeFile(path)));
    } catch (const TorvaleError& error) {
        throw TorvaleError(path + ": " + error.what());
    }
}

std::string ReadText(const std::string& path) {
    if (!FileExists(path)) throw TorvaleError("cannot read '" + path + "': " + NoFileReason(path));
    const Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<PlantRule> ReadPlant(const std::string& path) {
    if (path.empty()) return {};
    try {
        return ParsePlant(ReadText(path));
    } catch (const TorvaleError& error) {
        throw TorvaleError(path + ": " + error.what());
    }
}

// The run's changes go to a scratch file beside the target while it runs, so a
// long run takes no more memory than a short one; the dump is then written
// beside the target and renamed over it.
class VcdFile {
  public:
    VcdFile(std::string path, std::vector<int> signals)
        : path_(std::move(path)), scratch_(path_ + ".part-" + std::to_string(::getpid())),
          body_(scratch_, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary),
          stream_(body_, std::move(signals)) {
        if (!body_) throw TorvaleError("cannot write '" + path_ + "': " + std::strerror(errno));
    }
    ~VcdFile() { std::remove(scratch_.c_str()); }
    ScanObserver* Observer() { return &stream_; }

    void Finish() {
        const std::string temporary = path_ + ".new-" + std::to_string(::getpid());
        body_.flush();
        body_.seekg(0);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) stream_.Finish(out, body_);
        out.close();
        if (!body_.good() || !out || std::rename(temporary.c_str(), path_.c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            std::remove(temporary.c_str());
            throw TorvaleError("cannot write '" + path_ + "': " + reason);
        }
    }

  private:
    std::string path_, scratch_;
    std::fstream body_;
    VcdStream stream_;
};

int Test(const Options& options, std::ostream& out) {
    if (options.positional.size() < 3) throw UsageError("test takes PROGRAM and SCRIPT");
    if (options.pty || !options.port.empty())
        throw UsageError("test runs without a line: no --pty or --port");
    const std::vector<std::string> scripts(options.positional.begin() + 2,
                                           options.positional.end());
    if (!options.vcd.empty() && scripts.size() != 1)
        throw UsageError("--vcd records the run of one SCRIPT");
    if (options.signalsGiven && options.vcd.empty())
        throw UsageError("--signals chooses what --vcd records");
    std::vector<ScriptRun> runs;
    for (const std::string& scriptPath : scripts) {
        try {
            runs.push_back({scriptPath, ParseTestScript(ReadText(scriptPath)), {}});
        } catch (const TorvaleError& error) {
            throw TorvaleError(scriptPath + ": " + error.what());
        }
    }
    const std::vector<PlantRule> plantRules = ReadPlant(options.plant);
    LoadEngine(options.positional[1]); // refuse a bad program before any file is written

    std::optional<VcdFile> vcd;
    if (!options.vcd.empty()) vcd.emplace(options.vcd, options.signals);
    bool allPassed = true;
    for (ScriptRun& run : runs) {
        ScanEngine engine = LoadEngine(options.positional[1]);
        ControllerDriver driver(engine, options.scanMs);
        Plant plant(plantRules);
        driver.Observe(&plant);
        if (vcd) driver.Observe(vcd->Observer());
        run.outcome = RunTestScript(driver, run.steps);
        const ScriptOutcome& outcome = run.outcome;
        if (!outcome.passed) {
            out << run.path << ":" << outcome.failed->line << ": " << outcome.failed->text
                << ": seen " << outcome.seen << ", expected " << outcome.expected << '\n';
            allPassed = false;
            continue;
        }
        out << (scripts.size() > 1 ? run.path + ": " : "")
            << "ok: " << CountOf(outcome.expectations, "expectation") << " held over "
            << CountOf(outcome.scans, "scan") << " (" << outcome.scans * options.scanMs << " ms)\n";
    }
    if (vcd) vcd->Finish();
    if (!options.junit.empty()) {
        const std::string report = JUnitReport(runs);
        SaveFileAtomically(options.junit, report.data(), report.size());
    }
    return allPassed ? ExitOk : ExitExpectationFailed;
}

int Serve(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional.size() != 1) throw UsageError("give one PROGRAM or IMAGE");
    if (!options.junit.empty() || !options.vcd.empty() || options.signalsGiven)
        throw UsageError("--junit, --vcd and --signals belong to test");
    const std::vector<PlantRule> plantRules = ReadPlant(options.plant);
    ScanEngine engine = LoadEngine(options.positional[0]);
    ControllerDriver driver(engine, options.scanMs);
    Plant plant(plantRules);
    driver.Observe(&plant);
    MonitorPort port = options.port.empty() ? MonitorPort::OpenPseudoTerminal()
                                            : MonitorPort::OpenDevice(options.port, options.baud);
    out << "serving on " << port.Path() << std::endl;
    return RunLiveController(driver, port, ControllerInfo{options.baud}, out, err);
}

} // namespace

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) {
            err << Usage;
            return ExitUsage;
        }
        // As on torvale-cli: --help after a command too, --version first.
        if (std::find(args.begin(), args.end(), "--help") != args.end() || args[0] == "-h") {
            out << Usage;
            return ExitOk;
        }
        if (args[0] == "--version") {
            out << VersionText << '\n';
            return ExitOk;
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
