// The soft controller inside the program, behind the same byte link as the serial port.
#include "simlink/SoftControllerLink.h"

#include <algorithm>

namespace torvale {

SoftControllerLink::SoftControllerLink(std::vector<ByteInstruction> program, int scanMs,
                                       QObject* parent)
    : QObject(parent), engine_(std::move(program)), driver_(engine_, scanMs) {
    scanTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scanTimer_, &QTimer::timeout, this, &SoftControllerLink::ScanNow);
}

bool SoftControllerLink::Open(const std::string&, int) {
    if (open_) return true;
    open_ = true;
    clock_.start();
    driver_.Run(0);
    Drive();
    return true;
}

void SoftControllerLink::Drive() {
    if (!open_ || driver_.State() != RunState::Running) {
        scanTimer_.stop();
        return;
    }
    // As fast as possible: a turn of the event loop between bursts of scans.
    const double speed = driver_.Speed();
    const int interval = speed == ControllerDriver::Fastest
                             ? 0
                             : std::clamp(static_cast<int>(driver_.ScanMs() / speed), 1, 20);
    scanTimer_.setInterval(interval);
    if (!scanTimer_.isActive()) scanTimer_.start();
}

void SoftControllerLink::Close() {
    open_ = false;
    ++generation_;
    scanTimer_.stop();
}

void SoftControllerLink::ScanNow() {
    int scans = 0;
    if (driver_.Speed() == ControllerDriver::Fastest) {
        QElapsedTimer burst;
        burst.start();
        while (driver_.State() == RunState::Running && burst.elapsed() < 15)
            scans += driver_.Advance(clock_.elapsed(), 256);
    } else {
        // 100 times wall time at 1 ms scans, at a tick of 20 ms.
        scans = driver_.Advance(clock_.elapsed(), 5000);
    }
    if (scans > 0) emit Scanned();
    if (driver_.State() != RunState::Running) {
        scanTimer_.stop();
        if (driver_.State() == RunState::AtBreakpoint) emit Stopped();
    }
}

bool SoftControllerLink::Write(const std::uint8_t* bytes, std::size_t count) {
    if (!open_ || count == 0) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto reply = responder_.Take(engine_, bytes[i]);
        if (reply.empty()) continue;
        const unsigned generation = generation_;
        // Never from inside Write: the reply arrives from the event loop, as from a line.
        QTimer::singleShot(0, this, [this, reply, generation] {
            for (std::uint8_t byte : reply) {
                if (generation != generation_) return;
                Deliver(byte);
            }
        });
    }
    return true;
}

} // namespace torvale
