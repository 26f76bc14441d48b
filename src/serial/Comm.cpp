// Opening, framing and reading the serial port, one received byte handed on at a time.
#include "serial/Comm.h"

#include "serial/LowLatency.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace torvale {
namespace {

// What the port may hold unread between two receive events.
constexpr qint64 InBufferSize = 2048;

// The device a typed name opens, as the serial library finds it: a path as given,
// a bare name such as "ttyUSB0" under /dev.
std::string DevicePath(const std::string& portName) {
    const bool isPath = portName.rfind('/', 0) == 0 || portName.rfind("./", 0) == 0 ||
                        portName.rfind("../", 0) == 0;
    return isPath ? portName : "/dev/" + portName;
}

bool DeviceExists(const std::string& portName) {
    struct stat info {};
    return stat(DevicePath(portName).c_str(), &info) == 0;
}

bool IsCharacterDevice(const std::string& portName) {
    struct stat info {};
    return stat(DevicePath(portName).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool MayNotOpen(const std::string& portName) {
    return access(DevicePath(portName).c_str(), R_OK | W_OK) != 0 && errno == EACCES;
}

// The library's text for the last system error, unless it is none: "Unknown error",
// or the "not a terminal" an earlier modem-line request on a pseudo-terminal left
// behind, which no read or open of a serial line means.
std::string SystemText(const QSerialPort& port) {
    const std::string text = port.errorString().toLocal8Bit().toStdString();
    if (text.empty() || text == "Unknown error" || text == std::strerror(ENOTTY)) return {};
    return text;
}

} // namespace

Comm::Comm(QObject* parent) : QObject(parent) {
    setObjectName("Comm1");
    connect(&port_, &QSerialPort::readyRead, this, &Comm::ReadArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &Comm::PortError);
}

Comm::~Comm() {
    Close();
}

std::string Comm::Reason(const std::string& portName) const {
    // The library takes the port's lock before it opens the device, so a lock another
    // program holds on the same name fails as a permission error even when the
    // device is not there.
    if (!DeviceExists(portName)) return portName + ": no such port";
    switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
        return portName + ": no such port";
    case QSerialPort::PermissionError:
        if (MayNotOpen(portName)) return portName + ": " + PermissionDeniedText;
        return portName + ": in use by another program";
    default:
        break;
    }
    // A file, a folder or a device that is no terminal has no line settings to set.
    const std::string text = SystemText(port_);
    if (!IsCharacterDevice(portName) || text.empty()) return portName + ": not a serial port";
    return portName + ": " + text;
}

bool Comm::Open(const std::string& portName, int baudRate) {
    if (port_.isOpen()) {
        lastError_ = portName_ + ": already open";
        return true;
    }
    if (baudRate <= 0) {
        lastError_ = portName + ": no such baud rate " + std::to_string(baudRate);
        return false;
    }
    if (!DeviceExists(portName)) {
        lastError_ = portName + ": no such port";
        return false;
    }
    port_.setPortName(QString::fromLocal8Bit(portName.c_str()));
    port_.setBaudRate(baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(InBufferSize);
    if (!port_.open(QIODevice::ReadWrite)) {
        lastError_ = Reason(portName);
        port_.clearError();
        return false;
    }
    portName_ = portName;
    // A pseudo-terminal has no modem lines and no driver settings; it still works.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    lowLatency_ = RequestLowLatency(static_cast<int>(port_.handle()));
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
    lastError_.clear();
    return true;
}

void Comm::Close() {
    if (port_.isOpen()) port_.close();
    lastError_.clear();
}

bool Comm::IsOpen() const {
    return port_.isOpen();
}

bool Comm::Write(const std::uint8_t* bytes, std::size_t count) {
    if (!port_.isOpen() || count == 0) return false;
    return port_.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count)) ==
           static_cast<qint64>(count);
}

void Comm::ReadArrived() {
    const QByteArray data = port_.readAll();
    for (char byte : data) {
        if (!port_.isOpen()) return; // a receiver closed the port: the rest is dropped
        Deliver(static_cast<std::uint8_t>(byte));
    }
}

void Comm::PortError(QSerialPort::SerialPortError error) {
    // A port whose device went away fails every read from then on, and the read
    // notifier would keep firing: close it once and say so.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!gone || !port_.isOpen()) return;
    // A read that finds the line hung up leaves no error of its own behind.
    std::string why = SystemText(port_);
    if (!DeviceExists(portName_))
        why = "the device was removed";
    else if (why.empty())
        why = "the line hung up";
    port_.close();
    port_.clearError();
    lastError_ = portName_ + ": the port went away (" + why + ")";
    emit Lost();
}

} // namespace torvale
