// Runs the soft controller's scans: run, pause, step, the scan time, the speed and the breakpoints.
#pragma once

#include "runtime/Breakpoints.h"
#include "runtime/ScanObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

enum class RunState { Running, Paused, AtBreakpoint };

// Controller time advances by the scan time with every scan; while running,
// wall time times the speed says how many scans are due. Nothing here reads
// a clock: the caller passes the wall time, so a test steps it by hand.
class ControllerDriver {
  public:
    static constexpr double Fastest = 0; // the speed "as fast as possible"
    static constexpr double SlowestSpeed = 0.1, FastestSpeed = 100;
    static constexpr int ShortestScanMs = 1, LongestScanMs = 1000;

    // Paused at power-on, controller time 0.
    explicit ControllerDriver(ScanEngine& engine, std::int32_t scanMs = 10);

    ScanEngine& Engine() { return engine_; }
    const ScanEngine& Engine() const { return engine_; }
    // Called after every scan, in the order added; not owned.
    void Observe(ScanObserver* observer) { observers_.push_back(observer); }

    void SetScanMs(std::int32_t scanMs) { scanMs_ = scanMs > 0 ? scanMs : 1; }
    std::int32_t ScanMs() const { return scanMs_; }
    // From SlowestSpeed to FastestSpeed times wall time, or Fastest.
    void SetSpeed(double speed);
    double Speed() const { return speed_; }

    Breakpoints& Breaks() { return breakpoints_; }
    const Breakpoints& Breaks() const { return breakpoints_; }

    // Running from wall time wallMs on.
    void Run(std::int64_t wallMs);
    void Pause();
    // Up to count scans at once, whatever the state, ending paused or at the
    // breakpoint that hit on one of them. Returns the scans run.
    std::int64_t Step(std::int64_t count);
    // While running: the scans due by wallMs, at most maxScans (every one
    // of them when the speed is Fastest). A controller that cannot keep up
    // falls behind wall time rather than catching up in a burst later.
    int Advance(std::int64_t wallMs, int maxScans);
    // Wall milliseconds from wallMs until the next scan is due; 0 when due or Fastest.
    std::int64_t WallMsToNextScan(std::int64_t wallMs) const;

    // One scan for the observers, without breakpoints: the scripts' scan.
    void ScanOnce();

    RunState State() const { return state_; }
    int HitBreakpoint() const { return hit_; } // its number while AtBreakpoint, else 0
    // The condition of the breakpoint that hit, kept though the breakpoint be removed since.
    const Condition& HitCondition() const { return hitCondition_; }
    std::int64_t TimeMs() const { return timeMs_; }
    std::int64_t ScanCount() const { return scans_; }
    // "running, 12.340 s, 1234 scans", "paused, ...", "stopped at breakpoint 2 (D5 > 100), ...".
    std::string StatusText() const;

  private:
    bool ScanAndCheck();

    ScanEngine& engine_;
    std::vector<ScanObserver*> observers_;
    Breakpoints breakpoints_;
    std::int32_t scanMs_;
    double speed_ = 1;
    RunState state_ = RunState::Paused;
    int hit_ = 0;
    Condition hitCondition_;
    std::int64_t timeMs_ = 0, scans_ = 0;
    std::int64_t lastWallMs_ = 0;
    double owedMs_ = 0; // controller time the wall clock has given and scans not yet taken
};

} // namespace torvale
