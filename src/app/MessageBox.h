// Message boxes wide enough for their caption, not only for their text.
#pragma once

#include <QMessageBox>

#include <memory>

namespace torvale {

// Room a window manager's title bar takes besides the caption: the window
// icon and the close, minimise and maximise buttons.
inline constexpr int TitleBarAllowance = 160;

// A box with the icon, caption, text and buttons, at least as wide as its
// caption needs in the title bar.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons);

} // namespace torvale
