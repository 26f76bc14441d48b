// Entry point of Torvale: the application title, then the four windows in order.
#include "Version.h"
#include "app/StartArguments.h"
#include "app/Startup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Help and version answer before Qt starts, so they work without a display.
    switch (torvale::FindEarlyRequest({argv + 1, argv + argc})) {
    case torvale::EarlyRequest::Help:
        std::fputs(torvale::StartUsage().c_str(), stdout);
        return 0;
    case torvale::EarlyRequest::Version:
        std::printf("%s\n", torvale::VersionText);
        return 0;
    case torvale::EarlyRequest::None:
        break;
    }

    // Without a screen Qt ends the program before it reads the arguments, so wrong
    // usage is said first; there are no Qt options to take out then but -platform.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!torvale::PlatformGiven(args, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                std::getenv("QT_QPA_PLATFORM"))) {
        const torvale::StartArguments early = torvale::ParseStartArguments(args);
        if (!early.error.empty()) {
            std::fprintf(stderr, "torvale: %s\n%s", early.error.c_str(),
                         torvale::StartUsage().c_str());
            return 64;
        }
    }

    QApplication app(argc, argv);
    // QApplication has taken its own options out of argv.
    const torvale::StartArguments start = torvale::ParseStartArguments({argv + 1, argv + argc});
    if (!start.error.empty()) {
        std::fprintf(stderr, "torvale: %s\n%s", start.error.c_str(), torvale::StartUsage().c_str());
        return 64;
    }
    return torvale::RunWindows(app, start);
}
