// TForm3: the instruction list window "Cmd_List VIEW".
#pragma once

#include <QWidget>

namespace torvale {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* owner = nullptr);
};

} // namespace torvale
