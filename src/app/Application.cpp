// Application-wide settings made once before any window exists.
#include "app/Application.h"

#include <QApplication>
#include <QFont>

namespace torvale {

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("Torvale");
    // DejaVu Sans ships with Debian and the set-up installs it, so every machine
    // lays the windows out alike.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    app.setFont(font);
}

} // namespace torvale
