// Entry point of Torvale: the application title, then the four windows in order.
#include "app/AboutWindow.h"
#include "app/Application.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/StartArguments.h"
#include "app/UserPrompts.h"
#include "Version.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>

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

    QApplication app(argc, argv);
    // QApplication has taken its own options out of argv.
    const torvale::StartArguments start = torvale::ParseStartArguments({argv + 1, argv + argc});
    if (!start.error.empty()) {
        std::fprintf(stderr, "torvale: %s\n%s", start.error.c_str(), torvale::StartUsage().c_str());
        return 64;
    }
    torvale::SetUpApplication(app);

    torvale::DialogPrompts prompts;
    torvale::MainWindow mainWindow(prompts);
    torvale::MainWindowState& state = mainWindow.State();
    torvale::EntryWindow entryWindow(&mainWindow, state.LadderRows, state.editor,
                                     mainWindow.Images(),
                                     [&mainWindow] { mainWindow.RepaintLadder(); });
    torvale::InstructionListWindow listWindow(&mainWindow);
    torvale::AboutWindow aboutWindow(&mainWindow);
    mainWindow.AttachWindows(&entryWindow, &listWindow, &aboutWindow);
    mainWindow.show();
    if (start.program) {
        // The same load as a drop on the window; a drop of a missing file is silent,
        // but a name typed in a terminal deserves a word there.
        std::error_code ignored;
        if (!std::filesystem::exists(*start.program, ignored))
            std::fprintf(stderr, "torvale: '%s' does not exist; the ladder starts empty\n",
                         start.program->c_str());
        mainWindow.LoadProgramFile(*start.program);
    }
    return QApplication::exec();
}
