// TForm3: the instruction list window "Cmd_List VIEW".
#include "compiler/Unit3.h"

namespace torvale {

TForm3::TForm3(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("Form3");
    setWindowTitle("Cmd_List VIEW");
    resize(320, 400);
}

} // namespace torvale
