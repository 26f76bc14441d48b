// The yardstick of start-up: a bare Qt main window with a label, to its first paint.
#include "FirstPaint.h"

#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    torvale::bench::FirstPaint firstPaint(app);
    QMainWindow window;
    window.setCentralWidget(new QLabel("Torvale"));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
