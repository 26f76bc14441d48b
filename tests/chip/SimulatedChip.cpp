// The runtime core on its chip in s51: inputs on the pins, scans, controller time,
// the controller's memory and the monitor on the UART.
#include "SimulatedChip.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace torvale::test {
namespace {

constexpr unsigned TimerTickVector = 0x000B; // timer 0: one interrupt a millisecond
constexpr std::size_t ReplyLength = 196;
constexpr unsigned DataBytes = 0x100; // internal RAM, the bit devices at its top
constexpr unsigned Port0 = 0x80, Port2 = 0xA0;

unsigned SymbolAddress(const std::map<std::string, unsigned>& symbols, const std::string& name) {
    const auto found = symbols.find(name);
    if (found == symbols.end()) throw std::runtime_error("the core's map has no " + name);
    return found->second;
}

std::uint16_t Word(const ByteList& bytes, unsigned at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); // SDCC: low byte first
}

void Append(std::vector<std::string>& commands, const std::vector<std::string>& more) {
    commands.insert(commands.end(), more.begin(), more.end());
}

} // namespace

SimulatedChip::SimulatedChip(const std::string& hexPath, const std::string& mapText, bool scanning,
                             ClockMode clock, UartLine line)
    : simulator_(hexPath, clock == ClockMode::SixClocks ? "22.1184M" : "11.0592M", line),
      scanning_(scanning), pipes_(line == UartLine::Pipes) {
    symbols_ = MapSymbols(mapText);
    const auto& symbols = symbols_;
    scanAddress_ = SymbolAddress(symbols, "_Scan");
    dataAddress_[0] = SymbolAddress(symbols, "_deviceBits");
    dataAddress_[1] = SymbolAddress(symbols, "_scanCount");
    dataAddress_[2] = SymbolAddress(symbols, "_scanStartTime");
    dataAddress_[3] = SymbolAddress(symbols, "_millisecondCount");
    dataAddress_[4] = SymbolAddress(symbols, "_framePlace");
    dataAddress_[5] = SymbolAddress(symbols, "_forceCount");
    registersAddress_ = SymbolAddress(symbols, "_registers");
    if (scanning_)
        Run(Ucsim::RunUntilFetch(0, scanAddress_, 1));
    else
        Run(Ucsim::RunUntilFetch(0, TimerTickVector, 10));
}

void SimulatedChip::Run(std::vector<std::string> commands) {
    commands.insert(commands.begin(), pinCommands_.begin(), pinCommands_.end());
    pinCommands_.clear();
    const std::size_t reads = commands.size();
    const unsigned registerBytes = 2 * static_cast<unsigned>(state_.registers.size());
    commands.push_back(Ucsim::Dump("iram", 0, DataBytes));
    commands.push_back(Ucsim::Dump("xram", registersAddress_, registerBytes));
    if (watchPins_) commands.push_back(Ucsim::Dump("sfr", Port0, Port2 - Port0 + 1));
    const auto outputs = simulator_.Commands(commands);

    const ByteList data = Ucsim::DumpedBytes(outputs[reads], 0, DataBytes);
    for (std::size_t i = 0; i < state_.bits.size(); ++i)
        state_.bits[i] = data.at(dataAddress_[0] + i);
    state_.scans = Word(data, dataAddress_[1]);
    state_.scanStart = Word(data, dataAddress_[2]);
    state_.clock = Word(data, dataAddress_[3]);
    state_.framePlace = data.at(dataAddress_[4]);
    state_.forceCount = data.at(dataAddress_[5]);
    const ByteList registers =
        Ucsim::DumpedBytes(outputs[reads + 1], registersAddress_, registerBytes);
    for (std::size_t i = 0; i < state_.registers.size(); ++i)
        state_.registers[i] =
            static_cast<std::int16_t>(Word(registers, 2 * static_cast<unsigned>(i)));
    if (watchPins_)
        std::tie(state_.port0, state_.port2) = Ucsim::DumpedOutputPorts(outputs[reads + 2]);
}

void SimulatedChip::SetInput(int number, bool on) {
    if (number < 0 || number > 13)
        throw std::runtime_error("X" + std::to_string(number) + " has no pin");
    std::uint8_t& port = number < 8 ? port1_ : port3_;
    const int bit = number < 8 ? number : number - 8 + 2;
    port = static_cast<std::uint8_t>(on ? port & ~(1 << bit) : port | (1 << bit));
    pinCommands_.push_back(Ucsim::SetPortPins(number < 8 ? 1 : 3, port));
}

void SimulatedChip::RunScans(unsigned count) {
    Run(count > 0 ? Ucsim::RunUntilFetch(scanAddress_, scanAddress_, count)
                  : std::vector<std::string>{});
}

void SimulatedChip::RunMilliseconds(unsigned ms) {
    std::vector<std::string> commands;
    if (!scanning_) {
        Run(ms > 0 ? Ucsim::RunUntilFetch(TimerTickVector, TimerTickVector, ms) : commands);
        return;
    }
    if (ms > 0) commands = Ucsim::RunUntilFetch(scanAddress_, TimerTickVector, ms);
    Append(commands,
           Ucsim::RunUntilFetch(ms > 0 ? TimerTickVector : scanAddress_, scanAddress_, 1));
    Run(commands);
}

void SimulatedChip::RunUntilCalled(const std::string& function) {
    const unsigned address = SymbolAddress(symbols_, function);
    Run(Ucsim::RunUntilFetch(address, address, 1));
}

ByteList SimulatedChip::Exchange(const ByteList& request, unsigned ms) {
    simulator_.TakeSerial(); // nothing stale
    simulator_.SendSerial(request);
    // The UART looks at its input line on every cycle while the request is on
    // its way, not now and then, so the chip sees it at once however fast the
    // host runs; that costs time, so only for a moment.
    if (!pipes_) pinCommands_.push_back("uart0_check_often=1");
    RunMilliseconds(std::min(ms, 5u));
    if (!pipes_) pinCommands_.push_back("uart0_check_often=0");
    if (ms > 5) RunMilliseconds(ms - 5);
    return simulator_.TakeSerial();
}

void SimulatedChip::SendToLine(const ByteList& bytes) {
    simulator_.SendSerial(bytes);
    if (!pipes_) pinCommands_.push_back("uart0_check_often=1");
}

void SimulatedChip::LineQuiet() {
    if (!pipes_) pinCommands_.push_back("uart0_check_often=0");
}

ByteList SimulatedChip::MonitorReply() {
    // 196 bytes at 9600 baud take 204 ms; then a little more shows nothing follows.
    ByteList reply = Exchange({204}, 210);
    for (int slice = 0; slice < 16 && reply.size() < ReplyLength; ++slice) {
        const ByteList more = Exchange({}, 50);
        reply.insert(reply.end(), more.begin(), more.end());
    }
    const ByteList extra = Exchange({}, 20);
    reply.insert(reply.end(), extra.begin(), extra.end());
    return reply;
}

} // namespace torvale::test
