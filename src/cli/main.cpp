// Entry point of torvale-cli.
#include "cli/Cli.h"

#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv) {
    // Pictures are drawn off screen: no display is needed, whatever the session has.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return torvale::cli::RunCli(args, std::cout, std::cerr);
}
