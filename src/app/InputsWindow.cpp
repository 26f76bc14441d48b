// The "Inputs" tool window of a simulation: one check button for each input X0 to X15.
#include "app/InputsWindow.h"

#include "app/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace torvale {

InputsWindow::InputsWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("InputsWindow");
    setWindowTitle("Inputs");
    // Wide enough for the title bar to show the caption beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + TitleBarAllowance);
    sections_ = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    sections_->addLayout(grid);
    for (int x = 0; x < 16; ++x) {
        auto* button = new QCheckBox(QString("X%1").arg(x), this);
        button->setObjectName(QString("InputX%1").arg(x));
        // Two columns of eight, X0 to X7 beside X8 to X15, like a terminal strip.
        grid->addWidget(button, x % 8, x / 8);
        connect(button, &QCheckBox::toggled, this,
                [this, x](bool on) { emit InputChanged(x, on); });
        buttons_[x] = button;
    }
}

void InputsWindow::AddSection(QWidget* section) {
    sections_->insertWidget(0, section);
}

void InputsWindow::Reset() {
    for (QCheckBox* button : buttons_) {
        const QSignalBlocker quiet(button);
        button->setChecked(false);
    }
}

void InputsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Closed();
}

} // namespace torvale
