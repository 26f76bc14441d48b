// Build step: writes Torvale's icon as one PNG per hicolor size, OUT_DIR/NxN/apps/torvale.png.
#include "view/AppIcon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 64;
    }
    for (const int size : torvale::AppIconSizes) {
        const QString folder =
            QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !torvale::DrawAppIcon(size).save(folder + "/torvale.png")) {
            std::fprintf(stderr, "cannot write the %dx%d icon into %s\n", size, size,
                         qPrintable(folder));
            return 2;
        }
    }
    return 0;
}
