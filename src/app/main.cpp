// Entry point of Torvale: the application title, then the four windows in order.
#include "app/AboutWindow.h"
#include "app/Application.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/UserPrompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    return QApplication::exec();
}
