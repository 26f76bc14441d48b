// A session of the windows, made and shown as torvale starts them.
#pragma once

#include "app/StartArguments.h"

class QApplication;

namespace torvale {

// Sets the application up, makes the four windows, shows the main window with
// the program of the command line, and runs them until the user quits.
int RunWindows(QApplication& app, const StartArguments& start);

} // namespace torvale
