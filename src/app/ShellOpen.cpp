// Opening a link label's caption with the user's default browser or mail program.
#include "app/ShellOpen.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace torvale {

QUrl ShellUrl(const QString& caption) {
    static const QRegularExpression bareAddress(R"(^[^@\s:/]+@[^@\s:/]+\.[^@\s:/]+$)");
    if (bareAddress.match(caption).hasMatch()) return QUrl("mailto:" + caption);
    return QUrl::fromUserInput(caption);
}

void ShellOpen(const QString& caption) {
    QDesktopServices::openUrl(ShellUrl(caption));
}

} // namespace torvale
