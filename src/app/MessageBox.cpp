// Message boxes wide enough for their caption, not only for their text.
#include "app/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace torvale {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
    // QMessageBox sizes itself to its text; a spacer across its grid is the
    // one width it keeps to. The title font is the window manager's; the
    // application's font stands in for it.
    const int captionWidth =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) +
        TitleBarAllowance;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

} // namespace torvale
