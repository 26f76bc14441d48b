// Simulate: the last build running in the soft controller inside the program, read by the monitor.
#pragma once

#include "link/MonitorCycle.h"
#include "runtime/ChangeRecorder.h"
#include "runtime/Plant.h"
#include "serial/MonitorSession.h"
#include "simlink/SoftControllerLink.h"

#include <QObject>

#include <memory>

namespace torvale {

// The controller scans on its own timer; a monitor session of its own polls it
// exactly as it polls a controller on the serial line, so the view shows what
// a real connection would show. Every scan goes into the history the timing
// chart reads, and through the plant when one is loaded.
class Simulation : public QObject {
    Q_OBJECT
  public:
    explicit Simulation(std::vector<ByteInstruction> program, QObject* parent = nullptr);
    ~Simulation() override;

    const MonitorImage& Image() const { return monitor_.image; }
    void SetInput(int number, bool on) { controller_.SetInput(number, on); }
    const SoftControllerLink& Controller() const { return controller_; }
    // The session that polls it, and asks it the debug requests.
    MonitorSession& Session() { return session_; }

    const ControllerDriver& Driver() const { return controller_.Driver(); }
    Breakpoints& Breaks() { return controller_.Driver().Breaks(); }
    const ScanEngine& Engine() const { return controller_.Engine(); }
    const ChangeRecorder& History() const { return history_; }
    void Run();
    void Pause();
    void Step(std::int64_t count);
    void SetScanMs(int scanMs);
    void SetSpeed(double speed);
    // Replaces the plant; no rules, no plant.
    void SetPlant(std::vector<PlantRule> rules);
    bool HasPlant() const { return plant_.plant != nullptr; }
    // The stopped scan's bits and registers into what the monitor and the debug requests
    // last gave, so a breakpoint shows that scan at once rather than after the next replies.
    void TakeStoppedScan();

  signals:
    // A reply was decoded: the view shows new states.
    void StatesChanged();
    // Run, pause, a step or a breakpoint changed the controller's state.
    void StateChanged();
    // A breakpoint stopped a run.
    void Stopped();

  private:
    // The plant behind one observer, so loading another replaces it.
    struct PlantSlot : ScanObserver {
        std::unique_ptr<Plant> plant;
        void AfterScan(ScanEngine& engine, std::int64_t timeMs) override {
            if (plant) plant->AfterScan(engine, timeMs);
        }
    };
    SoftControllerLink controller_;
    MonitorState monitor_;
    DebugState debug_;
    MonitorSession session_;
    ChangeRecorder history_;
    PlantSlot plant_;
};

} // namespace torvale
