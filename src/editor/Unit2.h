// TForm2: the element entry window "CMD INPUT".
#pragma once

#include <QWidget>

namespace torvale {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner = nullptr);

    // The place command of the confirm button; the main window's place-at-once buttons run it too.
    void ToolButton2Click();

    // Shows the window without making it modal.
    void ShowEntry();
};

} // namespace torvale
