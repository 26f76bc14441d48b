// The soft controller inside the program, behind the same byte link as the serial port.
#pragma once

#include "link/ByteLink.h"
#include "runtime/ScanEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace torvale {

// Open starts the scans, one every scanMs; a request 204 written to the link is
// answered with the 196-byte reply of the last completed scan, delivered byte
// by byte from the event loop. Close stops the scans and drops what was not
// delivered yet.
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

signals:
    void Scanned();

private:
    void ScanNow();

    ScanEngine engine_;
    int scanMs_;
    QTimer scanTimer_;
    QElapsedTimer clock_;
    std::int64_t lastScanMs_ = 0;
    bool open_ = false;
    unsigned generation_ = 0; // replies posted before a Close belong to an older generation
};

} // namespace torvale
