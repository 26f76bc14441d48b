// The monitor command runs the window's own serial port and poll cycle in an event loop.
#include "cli/MonitorCommand.h"

#include "cli/Cli.h"

#include "document/Integer.h"
#include "serial/Comm.h"
#include "serial/MonitorSession.h"

#include <QEventLoop>

#include <ostream>

namespace torvale::cli {
namespace {

constexpr int DefaultBaudRate = 9600;
constexpr int LongestQuietMs = 60000;

int IntegerFlag(const Arguments& args, const std::string& flag, int fallback, int least, int most) {
    if (!args.Has(flag)) return fallback;
    const std::string& text = args.flags.at(flag);
    int value = 0;
    try {
        value = StrToInt(text);
    } catch (const TorvaleError& error) {
        throw UsageError(error.what());
    }
    if (value < least || value > most)
        throw UsageError(flag + " takes " + std::to_string(least) + " to " + std::to_string(most) +
                         ", not " + text);
    return value;
}

} // namespace

int Monitor(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string& port = args.positional[0];
    const int baud = IntegerFlag(args, "--baud", DefaultBaudRate, 1, 1 << 30);
    const int cycles = IntegerFlag(args, "--cycles", 0, 1, 1 << 30);
    const int quietMs = IntegerFlag(args, "--quiet-ms", 0, 1, LongestQuietMs);

    Comm comm;
    if (!comm.Open(port, baud)) throw TorvaleError(comm.LastError());
    MonitorState state;
    MonitorSession session(state, comm);
    QEventLoop loop;
    int decoded = 0;
    QObject::connect(&session, &MonitorSession::ReplyClosed, [&](bool wasDecoded) {
        if (!wasDecoded) return;
        out << OnDevicesText(state.image) << std::endl;
        if (cycles > 0 && ++decoded >= cycles) loop.exit(ExitOk);
    });
    QObject::connect(&session, &MonitorSession::NoReply, [&] {
        err << "torvale-cli: " << port << ": " << NoReplyText << " within " << NoReplyTimeoutMs
            << " ms\n";
        loop.exit(ExitFailed);
    });
    QObject::connect(&comm, &Comm::Lost, [&] {
        err << "torvale-cli: " << comm.LastError() << '\n';
        loop.exit(ExitFileError);
    });
    session.StartPolling(baud, quietMs);
    return loop.exec();
}

} // namespace torvale::cli
