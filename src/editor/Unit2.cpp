// TForm2: the element entry window "CMD INPUT".
#include "editor/Unit2.h"

namespace torvale {

TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Form2");
    setWindowTitle("CMD INPUT");
    setFixedSize(336, 49);
    move(415, 518);
}

void TForm2::ToolButton2Click() { hide(); }

void TForm2::ShowEntry() {
    show();
    raise();
}

} // namespace torvale
