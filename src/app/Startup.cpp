// A session of the windows, made and shown as torvale starts them.
#include "app/Startup.h"

#include "app/AboutWindow.h"
#include "app/Application.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/UserPrompts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace torvale {

int RunWindows(QApplication& app, const StartArguments& start) {
    SetUpApplication(app);

    DialogPrompts prompts;
    Settings settings;
    MainWindow mainWindow(prompts, settings);
    // The splash's second counts from here, where the session starts waiting.
    QElapsedTimer splashClock;
    splashClock.start();
    // The secondary windows stay hidden at start, so the main window paints first;
    // they are children of it and go before it.
    std::unique_ptr<EntryWindow> entryWindow;
    std::unique_ptr<InstructionListWindow> listWindow;
    std::unique_ptr<AboutWindow> aboutWindow;
    mainWindow.AfterFirstPaint([&] {
        MainWindowState& state = mainWindow.State();
        entryWindow = std::make_unique<EntryWindow>(&mainWindow, state.LadderRows, state.editor,
                                                    mainWindow.Images(),
                                                    [&mainWindow](std::optional<Change> change) {
                                                        mainWindow.TakeChange(std::move(change));
                                                    });
        listWindow = std::make_unique<InstructionListWindow>(&mainWindow);
        aboutWindow = std::make_unique<AboutWindow>(&mainWindow, AboutWindow::LinkOpener{},
                                                    static_cast<int>(splashClock.elapsed()));
        mainWindow.AttachWindows(entryWindow.get(), listWindow.get(), aboutWindow.get());
    });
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
