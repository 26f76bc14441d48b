// The "Inputs" tool window of a simulation: one check button for each input X0 to X15.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;

namespace torvale {

class InputsWindow : public QWidget {
    Q_OBJECT
public:
    explicit InputsWindow(QWidget* parent);

    // All buttons up, as the inputs of a controller just switched on.
    void Reset();
    QCheckBox* Button(int number) const { return buttons_[number]; }

signals:
    void InputChanged(int number, bool on);
    // The user closed the window.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QCheckBox*, 16> buttons_{};
};

} // namespace torvale
