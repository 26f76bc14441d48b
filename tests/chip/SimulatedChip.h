// The runtime core on its chip in s51: inputs on the pins, scans, controller time,
// the controller's memory and the monitor on the UART.
#pragma once

#include "Ucsim.h"

#include "target/CoreSettings.h"

#include <array>
#include <cstdint>
#include <string>

namespace torvale::test {

// What the core keeps, read from the chip's memory between two scans.
struct ChipState {
    std::array<std::uint8_t, 28> bits{};      // byte a >> 3, bit a & 7 of bit address a
    std::array<std::int16_t, 84> registers{}; // D0 to D83
    std::uint16_t scans = 0;                  // scans completed
    std::uint16_t scanStart = 0;              // controller clock at the start of the latest scan
    std::uint16_t clock = 0;                  // controller clock now, in ms
    std::uint8_t port0 = 0xFF;                // the latches of the output ports, read
    std::uint8_t port2 = 0xFF;                // only while the chip's pins are watched
    std::uint8_t framePlace = 0;              // the debug frame reader: 0 while no frame is read
    std::uint8_t forceCount = 0;              // forces held

    bool Bit(int address) const { return (bits[address >> 3] >> (address & 7)) & 1; }
};

class SimulatedChip {
  public:
    // Loads the image and runs it up to the start of its first scan. A core
    // that must not scan (bad byte code) is run for its first 10 ms instead,
    // and later runs stop where the time is up.
    // An image made for 6 clocks a machine cycle runs on a simulated 22.1184
    // MHz crystal: s51 always counts 12 clocks a cycle, and the chip at 6
    // clocks from 11.0592 MHz runs as many cycles a second.
    SimulatedChip(const std::string& hexPath, const std::string& mapText, bool scanning = true,
                  ClockMode clock = ClockMode::TwelveClocks, UartLine line = UartLine::Terminal);

    // X0-X7 are P1.0-P1.7 and X8-X13 P3.2-P3.7, active low; X14 and X15 have
    // no pin (throws std::runtime_error). The pins change with the next run.
    void SetInput(int number, bool on);
    // Reads the output ports' latches after every run too (a little slower).
    void WatchOutputPins() { watchPins_ = true; }
    void RunScans(unsigned count);
    // Runs that many ms of controller time, then on to the start of the next scan.
    void RunMilliseconds(unsigned ms);
    // Runs until the core's function of that name is called (at most 30 s of
    // the host's time), between two scans when it is one ServeLine calls.
    void RunUntilCalled(const std::string& function);
    // As the last run left the chip, always between two scans.
    const ChipState& State() const { return state_; }
    // The request 204 on the UART and the bytes that came back while the chip
    // ran on (at most one second of controller time).
    ByteList MonitorReply();
    // Sends bytes to the UART, which sees them at once, and runs ms of
    // controller time; what came back meanwhile.
    ByteList Exchange(const ByteList& request, unsigned ms);
    // Puts bytes on the UART's line, which later runs look at often (slower)
    // until LineQuiet; what came back since the last call.
    void SendToLine(const ByteList& bytes);
    void LineQuiet();
    ByteList TakeFromLine() { return simulator_.TakeSerial(); }

    Ucsim& Simulator() { return simulator_; }

  private:
    Ucsim simulator_;
    bool scanning_ = true;
    bool watchPins_ = false;
    bool pipes_ = false; // s51 looks at the line on every cycle anyway
    unsigned scanAddress_ = 0;
    unsigned dataAddress_[6] = {}; // deviceBits, scanCount, scanStartTime, millisecondCount,
                                   // framePlace, forceCount
    unsigned registersAddress_ = 0;
    std::map<std::string, unsigned> symbols_;
    std::uint8_t port1_ = 0xFF;
    std::uint8_t port3_ = 0xFF;
    std::vector<std::string> pinCommands_;
    ChipState state_;

    // The commands, then the reads of the state; one round trip.
    void Run(std::vector<std::string> commands);
};

} // namespace torvale::test
