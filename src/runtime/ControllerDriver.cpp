// Runs the soft controller's scans: run, pause, step, the scan time, the speed and the breakpoints.
#include "runtime/ControllerDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace torvale {

ControllerDriver::ControllerDriver(ScanEngine& engine, std::int32_t scanMs) : engine_(engine) {
    SetScanMs(scanMs);
}

void ControllerDriver::SetSpeed(double speed) {
    speed_ = speed == Fastest ? Fastest : std::clamp(speed, SlowestSpeed, FastestSpeed);
    owedMs_ = 0;
}

void ControllerDriver::Run(std::int64_t wallMs) {
    state_ = RunState::Running;
    hit_ = 0;
    lastWallMs_ = wallMs;
    owedMs_ = 0;
}

void ControllerDriver::Pause() {
    if (state_ == RunState::Running) state_ = RunState::Paused;
}

void ControllerDriver::ScanOnce() {
    engine_.Scan(scanMs_);
    timeMs_ += scanMs_;
    ++scans_;
    for (ScanObserver* observer : observers_)
        observer->AfterScan(engine_, timeMs_);
}

bool ControllerDriver::ScanAndCheck() {
    ScanOnce();
    hit_ = breakpoints_.Check(engine_);
    if (hit_ == 0) return false;
    state_ = RunState::AtBreakpoint;
    hitCondition_ = breakpoints_.List()[hit_ - 1].condition;
    return true;
}

std::int64_t ControllerDriver::Step(std::int64_t count) {
    state_ = RunState::Paused;
    hit_ = 0;
    std::int64_t done = 0;
    while (done < count) {
        ++done;
        if (ScanAndCheck()) break;
    }
    return done;
}

int ControllerDriver::Advance(std::int64_t wallMs, int maxScans) {
    if (state_ != RunState::Running) {
        lastWallMs_ = wallMs;
        return 0;
    }
    if (speed_ != Fastest)
        owedMs_ += static_cast<double>(std::max<std::int64_t>(wallMs - lastWallMs_, 0)) * speed_;
    lastWallMs_ = wallMs;
    int done = 0;
    // The margin keeps sums of tenths from falling a hair short of a whole scan.
    while (done < maxScans && (speed_ == Fastest || owedMs_ + 1e-6 >= scanMs_)) {
        owedMs_ -= scanMs_;
        ++done;
        if (ScanAndCheck()) {
            owedMs_ = 0;
            return done;
        }
    }
    if (speed_ == Fastest)
        owedMs_ = 0;
    else
        owedMs_ = std::min(owedMs_, static_cast<double>(scanMs_));
    return done;
}

std::int64_t ControllerDriver::WallMsToNextScan(std::int64_t wallMs) const {
    if (state_ != RunState::Running || speed_ == Fastest) return 0;
    const double owed =
        owedMs_ + static_cast<double>(std::max<std::int64_t>(wallMs - lastWallMs_, 0)) * speed_;
    if (owed + 1e-6 >= scanMs_) return 0;
    return static_cast<std::int64_t>(std::ceil((scanMs_ - owed) / speed_));
}

std::string ControllerDriver::StatusText() const {
    std::string state;
    switch (state_) {
    case RunState::Running:
        state = "running";
        break;
    case RunState::Paused:
        state = "paused";
        break;
    case RunState::AtBreakpoint:
        state = "stopped at breakpoint " + std::to_string(hit_) + " (" + hitCondition_.text + ")";
        break;
    }
    char time[48];
    std::snprintf(time, sizeof time, "%lld.%03lld s", static_cast<long long>(timeMs_ / 1000),
                  static_cast<long long>(timeMs_ % 1000));
    return state + ", " + time + ", " + std::to_string(scans_) + (scans_ == 1 ? " scan" : " scans");
}

} // namespace torvale
