// The "Inputs" tool window of a simulation: one check button for each input X0 to X15.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QVBoxLayout;

namespace torvale {

class InputsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit InputsWindow(QWidget* parent);

    // All buttons up, as the inputs of a controller just switched on.
    void Reset();
    QCheckBox* Button(int number) const { return buttons_[number]; }
    // A section of its own above the input buttons (the simulation's controls).
    void AddSection(QWidget* section);

  signals:
    void InputChanged(int number, bool on);
    // The user closed the window.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::array<QCheckBox*, 16> buttons_{};
    QVBoxLayout* sections_ = nullptr;
};

} // namespace torvale
