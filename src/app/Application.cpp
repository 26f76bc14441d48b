// Application-wide settings made once before any window exists.
#include "app/Application.h"

#include "view/AppIcon.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace torvale {

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("Torvale");
    // The desktop shell matches the windows to torvale.desktop, and every window
    // carries the icon the package installs, drawn by the same code.
    QGuiApplication::setDesktopFileName("torvale");
    QIcon icon;
    for (const int size : AppIconSizes)
        icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
    QApplication::setWindowIcon(icon);
    // DejaVu Sans ships with Debian and the set-up installs it, so every machine
    // lays the windows out alike.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    app.setFont(font);
}

} // namespace torvale
