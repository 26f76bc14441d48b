// A session of the windows, made and shown as torvale starts them.
#include "app/Startup.h"

#include "app/AboutWindow.h"
#include "app/Application.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/UserPrompts.h"

#include <QApplication>

#include <cstdio>

namespace torvale {

int RunWindows(QApplication& app, const StartArguments& start) {
    SetUpApplication(app);

    DialogPrompts prompts;
    MainWindow mainWindow(prompts);
    MainWindowState& state = mainWindow.State();
    EntryWindow entryWindow(&mainWindow, state.LadderRows, state.editor, mainWindow.Images(),
                            [&mainWindow] { mainWindow.RepaintLadder(); });
    InstructionListWindow listWindow(&mainWindow);
    AboutWindow aboutWindow(&mainWindow);
    mainWindow.AttachWindows(&entryWindow, &listWindow, &aboutWindow);
    mainWindow.show();
    if (start.program) {
        // The same load as a drop on the window; a drop of a missing file is silent,
        // but a name typed in a terminal deserves a word there.
        std::fputs(StartProgramNotice(*start.program).c_str(), stderr);
        mainWindow.LoadProgramFile(*start.program);
    }
    return QApplication::exec();
}

} // namespace torvale
