// The monitor command runs the window's own serial port and poll cycle in an event loop.
#include "cli/MonitorCommand.h"

#include "cli/Cli.h"

#include "document/Integer.h"
#include "link/LineRates.h"
#include "serial/Comm.h"
#include "serial/MonitorSession.h"

#include <QEventLoop>

#include <ostream>

namespace torvale::cli {
namespace {

constexpr int DefaultBaudRate = 9600;
constexpr int LongestQuietMs = 60000;

} // namespace

int Monitor(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string& port = args.positional[0];
    const int baud =
        NumberFlag(args, "--baud", DefaultBaudRate, LineRates.front(), LineRates.back());
    if (!IsLineRate(baud)) throw UsageError("--baud: " + NoLineRateText(baud));
    const int cycles = NumberFlag(args, "--cycles", 0, 1, 1 << 30);
    const int quietMs = NumberFlag(args, "--quiet-ms", 0, 1, LongestQuietMs);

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
