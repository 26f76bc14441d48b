// The line the monitor talks over: the serial port, or a controller running inside the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace torvale {

class ByteLink {
  public:
    using Receiver = std::function<void(std::uint8_t)>;

    virtual ~ByteLink() = default;

    // Opens the named line at the given rate, always 8 data bits, no parity, 1 stop bit.
    // On failure the line stays closed and LastError says why; opening an open line
    // leaves it open.
    virtual bool Open(const std::string& portName, int baudRate) = 0;
    // Does nothing when closed; LastError is empty afterwards.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Queues the bytes and returns at once; false, with nothing sent, when the line
    // is closed or count is 0.
    virtual bool Write(const std::uint8_t* bytes, std::size_t count) = 0;
    // The reason of the last failed open, "COM1: no such port"; empty otherwise.
    virtual std::string LastError() const = 0;

    // Received bytes reach the receiver one call per byte, in arrival order, on the
    // user-interface thread, never from inside Write, and none after Close.
    void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

  protected:
    void Deliver(std::uint8_t byte) const {
        if (receiver_) receiver_(byte);
    }

  private:
    Receiver receiver_;
};

} // namespace torvale
