// The Inputs window's controls of a simulation: run, pause, steps, scan time, speed, breakpoints,
// plant.
#pragma once

#include "runtime/Plant.h"

#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTimer;

namespace torvale {

class Simulation;

// The breakpoints and the plant belong to the panel, so a new Simulate (a new
// build) keeps them; each new simulation gets them with the scan time and speed.
class SimulationControls : public QWidget {
    Q_OBJECT
  public:
    // The actions are the Program menu's, so buttons and keys do the same.
    SimulationControls(const std::vector<QAction*>& actions, QWidget* parent);

    void SetSimulation(Simulation* simulation);
    int StepCount() const;
    // Adds a breakpoint from its text; false with the reason when it is no condition.
    bool AddBreakpoint(const std::string& text, std::string& why);
    void SetPlant(std::vector<PlantRule> rules, const std::string& name);
    void ShowStatus();

  signals:
    void LoadPlantAsked();
    void Refused(const QString& why);

  private:
    void ApplyBreakpoints();
    void ApplySpeed();

    Simulation* simulation_ = nullptr;
    QSpinBox* stepCount_;
    QSpinBox* scanTime_;
    QComboBox* speed_;
    QLabel* status_;
    QLineEdit* breakpointText_;
    QListWidget* breakpoints_;
    QLabel* plantName_;
    std::vector<PlantRule> plant_;
    QTimer* statusTimer_;
};

} // namespace torvale
