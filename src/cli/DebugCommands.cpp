// The debug commands run the window's own serial port and session in an event loop:
// identify first, so a foreign controller is told apart before anything else is sent.
#include "cli/DebugCommands.h"

#include "cli/Cli.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "link/LineRates.h"
#include "link/MonitorImage.h"
#include "serial/Comm.h"
#include "serial/MonitorSession.h"

#include <QEventLoop>

#include <optional>
#include <ostream>

namespace torvale::cli {
namespace {

constexpr int DefaultBaudRate = 9600;

class DebugLine {
  public:
    explicit DebugLine(const Arguments& args) : port_(args.positional[0]) {
        // No monitor polls: the line carries the debug requests alone.
        const int baud =
            NumberFlag(args, "--baud", DefaultBaudRate, LineRates.front(), LineRates.back());
        if (!IsLineRate(baud)) throw UsageError("--baud: " + NoLineRateText(baud));
        if (!comm_.Open(port_, baud)) throw TorvaleError(comm_.LastError());
        monitor_.baudRate = baud; // the waits for answers count each frame's time on the line
        QObject::connect(&session_, &MonitorSession::DebugFinished,
                         [this](const DebugOutcome& outcome) {
                             // An identify that finds forces lists them first: wait for ours.
                             if (outcome.request.code != awaited_) return;
                             last_ = outcome;
                             loop_.exit(0);
                         });
        QObject::connect(&comm_, &Comm::Lost, [this] { loop_.exit(1); });
    }

    // True when the controller said it is ours; the session asks again, with growing
    // waits, so the chip's answer at the end of a long scan is taken too.
    bool Identify() {
        session_.Identify();
        return Run(DebugCode::Identify) && session_.Debug().core == CoreKind::Torvale;
    }

    // The outcome of one request; nothing when the port went away.
    std::optional<DebugOutcome> Ask(DebugRequest request) {
        const DebugCode code = request.code;
        if (!session_.Ask(std::move(request)) || !Run(code)) return std::nullopt;
        return last_;
    }

    const DebugState& Debug() const { return session_.Debug(); }

    // The message and status for a controller that is not ours, gave no answer or refused.
    int Fail(std::ostream& err, const std::optional<DebugOutcome>& outcome = std::nullopt) const {
        if (!comm_.IsOpen()) {
            err << "torvale-cli: " << comm_.LastError() << '\n';
            return ExitFileError;
        }
        if (!outcome || !outcome->answered)
            err << "torvale-cli: the controller on " << port_
                << " does not answer Torvale's debug requests\n";
        else
            err << "torvale-cli: " << port_ << ": " << RefusalText(*outcome) << '\n';
        return ExitFailed;
    }

  private:
    bool Run(DebugCode code) {
        awaited_ = code;
        return loop_.exec() == 0;
    }

    std::string port_;
    Comm comm_;
    MonitorState monitor_;
    DebugState debug_;
    MonitorSession session_{monitor_, debug_, comm_};
    QEventLoop loop_;
    DebugOutcome last_;
    DebugCode awaited_ = DebugCode::Identify;
};

int ForceableAddress(const std::string& device) {
    const int address = DeviceAddress(device);
    if (address < 0 || address >= ForceableAddresses)
        throw UsageError(Quoted(device) + " is no X, Y, M or S device that can be forced");
    return address;
}

RegisterRef RegisterArgument(const std::string& text) {
    const auto ref = ParseRegisterRef(text);
    if (!ref)
        throw UsageError(Quoted(text) + " is no register: D0 to D255, T0 to T31 or C0 to C31");
    return *ref;
}

// Runs one request after the identify; prints through show on an acknowledgement.
template <typename Show>
int RunRequest(const Arguments& args, std::ostream& err, DebugRequest request, Show show) {
    DebugLine line(args);
    if (!line.Identify()) return line.Fail(err);
    const auto outcome = line.Ask(std::move(request));
    if (!outcome || !outcome->answered || !outcome->answer.Acknowledged())
        return line.Fail(err, outcome);
    show(*outcome, line.Debug());
    return ExitOk;
}

void ShowForcesHeld(std::ostream& out, const DebugOutcome& outcome) {
    const int held = outcome.answer.data.empty() ? 0 : outcome.answer.data[0];
    out << (held == 0 ? "no forces held" : ForcesHeldText(held)) << '\n';
}

} // namespace

int Identify(const Arguments& args, std::ostream& out, std::ostream& err) {
    DebugLine line(args);
    if (!line.Identify()) return line.Fail(err);
    const CoreIdentity& id = line.Debug().identity;
    out << CoreName << "\nprotocol: " << id.protocolVersion << "\nuser area: " << id.userAreaSize
        << " bytes\nclock: "
        << (id.clockMode == 0 ? std::string("soft controller")
                              : std::to_string(id.clockMode) + " clocks a machine cycle")
        << "\nbaud: " << id.baudRate << "\nforces held: " << id.forcesHeld << '\n';
    return ExitOk;
}

int Force(const Arguments& args, std::ostream& out, std::ostream& err) {
    const int address = ForceableAddress(args.positional[1]);
    const std::string& what = args.positional[2];
    DebugRequest request;
    if (what == "on" || what == "off")
        request = ForceRequest(address, what == "on");
    else if (what == "release")
        request = ReleaseRequest(address);
    else
        throw UsageError("force takes on, off or release, not " + Quoted(what));
    return RunRequest(args, err, request, [&](const DebugOutcome& outcome, const DebugState&) {
        ShowForcesHeld(out, outcome);
    });
}

int Release(const Arguments& args, std::ostream& out, std::ostream& err) {
    return RunRequest(
        args, err, ReleaseAllRequest(),
        [&](const DebugOutcome& outcome, const DebugState&) { ShowForcesHeld(out, outcome); });
}

int Write(const Arguments& args, std::ostream& out, std::ostream& err) {
    const RegisterRef ref = RegisterArgument(args.positional[1]);
    if (ref.kind != RegisterKind::Data)
        throw UsageError("only D registers are written, not " + Quoted(args.positional[1]));
    const auto value = TryStrToInt(args.positional[2]);
    if (!value || *value < -32768 || *value > 32767)
        throw UsageError(Quoted(args.positional[2]) + " is no value from -32768 to 32767");
    return RunRequest(args, err,
                      WriteRegisterRequest(ref.number, static_cast<std::int16_t>(*value)),
                      [&](const DebugOutcome&, const DebugState&) {
                          out << RegisterName(ref) << " = " << *value << '\n';
                      });
}

int Read(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::vector<RegisterRef> refs;
    for (std::size_t i = 1; i < args.positional.size(); ++i)
        refs.push_back(RegisterArgument(args.positional[i]));
    if (refs.size() > MaxReadItems)
        throw UsageError("read takes at most " + std::to_string(MaxReadItems) + " registers");
    return RunRequest(
        args, err, ReadRegistersRequest(refs), [&](const DebugOutcome&, const DebugState& debug) {
            for (const RegisterRef& ref : refs)
                out << RegisterName(ref) << " = " << debug.values.Value(ref).value_or(0)
                    << (ref.kind == RegisterKind::Elapsed ? " ms" : "") << '\n';
        });
}

} // namespace torvale::cli
