// Simulate: the last build running in the soft controller inside the program, read by the monitor.
#pragma once

#include "link/MonitorCycle.h"
#include "serial/MonitorSession.h"
#include "simlink/SoftControllerLink.h"

#include <QObject>

namespace torvale {

// The controller scans on its own timer; a monitor session of its own polls it
// exactly as it polls a controller on the serial line, so the view shows what
// a real connection would show.
class Simulation : public QObject {
    Q_OBJECT
public:
    explicit Simulation(std::vector<ByteInstruction> program, QObject* parent = nullptr);
    ~Simulation() override;

    const MonitorImage& Image() const { return monitor_.image; }
    void SetInput(int number, bool on) { controller_.SetInput(number, on); }
    const SoftControllerLink& Controller() const { return controller_; }

signals:
    // A reply was decoded: the view shows new states.
    void StatesChanged();

private:
    SoftControllerLink controller_;
    MonitorState monitor_;
    MonitorSession session_;
};

} // namespace torvale
