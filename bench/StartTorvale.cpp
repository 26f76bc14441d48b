// Torvale's windows started as torvale starts them, to the main window's first paint.
#include "FirstPaint.h"

#include "app/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    torvale::bench::FirstPaint firstPaint(app);
    return torvale::RunWindows(app, torvale::StartArguments{});
}
