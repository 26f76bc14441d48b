// The soft controller inside the program, behind the same byte link as the serial port.
#pragma once

#include "link/ByteLink.h"
#include "runtime/ControllerDriver.h"
#include "runtime/DebugResponder.h"
#include "runtime/ScanEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace torvale {

// Open starts the scans, one every scanMs of controller time, which the
// driver's speed scales against wall time; a request 204 written to the link
// is answered with the 196-byte reply of the last completed scan (also while
// paused), and a debug request with its answer, delivered byte by byte from the event loop. Close
// stops the scans and drops what was not delivered yet.
class SoftControllerLink : public QObject, public ByteLink {
    Q_OBJECT
  public:
    SoftControllerLink(std::vector<ByteInstruction> program, int scanMs = 10,
                       QObject* parent = nullptr);

    bool Open(const std::string& portName, int baudRate) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool Write(const std::uint8_t* bytes, std::size_t count) override;
    std::string LastError() const override { return {}; }

    // The input terminals X0 to X15, taken at the next scan.
    void SetInput(int number, bool on) { engine_.SetInput(number, on); }
    bool Input(int number) const { return engine_.Input(number); }
    const ScanEngine& Engine() const { return engine_; }
    // Run, pause, step, scan time, speed and breakpoints. After changing the
    // speed or the state, call Drive so the scan timer follows.
    ControllerDriver& Driver() { return driver_; }
    const ControllerDriver& Driver() const { return driver_; }
    void Drive();
    // Wall time since Open, the time Run takes.
    std::int64_t WallMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }

  signals:
    void Scanned();
    // A breakpoint hit while running.
    void Stopped();

  private:
    void ScanNow();

    ScanEngine engine_;
    ControllerDriver driver_;
    DebugResponder responder_{ControllerInfo{}};
    QTimer scanTimer_;
    QElapsedTimer clock_;
    bool open_ = false;
    unsigned generation_ = 0; // replies posted before a Close belong to an older generation
};

} // namespace torvale
