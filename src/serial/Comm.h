// The serial port the controller hangs on: a ByteLink over QSerialPort.
#pragma once

#include "link/ByteLink.h"

#include <QObject>
#include <QSerialPort>

namespace torvale {

// What a port the user may not open says after its name, in the window and torvale-cli.
inline constexpr const char* PermissionDeniedText =
    "permission denied: add yourself to the dialout group (sudo usermod -aG dialout $USER) "
    "and log in again";

class Comm : public QObject, public ByteLink {
    Q_OBJECT
  public:
    explicit Comm(QObject* parent = nullptr);
    ~Comm() override; // closes the port

    // The name is used unchanged: "COM1", "ttyUSB0" or a path such as "/dev/pts/7".
    bool Open(const std::string& portName, int baudRate) override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(const std::uint8_t* bytes, std::size_t count) override;
    std::string LastError() const override { return lastError_; }

    // Whether the driver took the low-latency request at the last open.
    bool LowLatency() const { return lowLatency_; }

  signals:
    // The port went away while open (an adapter pulled out); it is closed now and
    // LastError says why.
    void Lost();

  private:
    void ReadArrived();
    void PortError(QSerialPort::SerialPortError error);
    std::string Reason(const std::string& portName) const;

    QSerialPort port_;
    std::string portName_;
    std::string lastError_;
    bool lowLatency_ = false;
};

} // namespace torvale
