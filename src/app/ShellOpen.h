// Opening a link label's caption with the user's default browser or mail program.
#pragma once

#include <QString>
#include <QUrl>

namespace torvale {

// A bare e-mail address becomes a mailto: link; anything else is read as the user typed it.
QUrl ShellUrl(const QString& caption);

// Hands the caption to the desktop; the outcome is ignored, as a link that
// cannot be opened has no visible effect.
void ShellOpen(const QString& caption);

} // namespace torvale
