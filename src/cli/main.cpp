// Entry point of torvale-cli.
#include "cli/Cli.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <iostream>

namespace {

// The command reports its own errors; the platform's notes would only clutter stderr.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietPlatformNotes);
    // Pictures are drawn off screen: no display is needed, whatever the session has.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return torvale::cli::RunCli(args, std::cout, std::cerr);
}
