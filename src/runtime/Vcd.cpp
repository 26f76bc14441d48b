// Value change dumps (VCD) of the controller's history, for GTKWave and PulseView.
#include "runtime/Vcd.h"

#include "Version.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <queue>
#include <tuple>

namespace torvale {
namespace {

std::string ValueLine(int signal, std::int32_t value) {
    if (!IsRegisterSignal(signal)) {
        std::string line(1, value ? '1' : '0');
        line += VcdIdentifier(signal);
        line += '\n';
        return line;
    }
    const auto bits = static_cast<std::uint16_t>(value);
    std::string text = "b";
    bool started = false;
    for (int bit = 15; bit >= 0; --bit) {
        const bool one = (bits >> bit) & 1;
        started = started || one;
        if (started) text += one ? '1' : '0';
    }
    if (!started) text += '0';
    return text + " " + VcdIdentifier(signal) + "\n";
}

void WriteHeader(std::ostream& out, const std::vector<int>& devices, std::int64_t startMs,
                 const std::vector<std::int32_t>& startValues) {
    out << "$version " << VersionText << " $end\n"
        << "$timescale 1 ms $end\n"
        << "$scope module controller $end\n";
    for (int signal : devices)
        out << "$var wire " << (IsRegisterSignal(signal) ? 16 : 1) << ' ' << VcdIdentifier(signal)
            << ' ' << SignalName(signal) << " $end\n";
    out << "$upscope $end\n$enddefinitions $end\n#" << startMs << "\n$dumpvars\n";
    for (std::size_t i = 0; i < devices.size(); ++i)
        out << ValueLine(devices[i], startValues[i]);
    out << "$end\n";
}

} // namespace

std::string VcdIdentifier(int signal) {
    // Printable characters from '!' to '~', the least significant first.
    std::string id;
    do {
        id += static_cast<char>('!' + signal % 94);
        signal /= 94;
    } while (signal > 0);
    return id;
}

void WriteVcd(std::ostream& out, const ChangeRecorder& recorder, std::vector<int> devices) {
    if (devices.empty())
        for (int signal = 0; signal < SignalCount; ++signal)
            if (!SignalName(signal).empty() && recorder.HasHistory(signal))
                devices.push_back(signal);
    std::vector<std::int32_t> startValues;
    for (int signal : devices)
        startValues.push_back(recorder.StartValue(signal));
    WriteHeader(out, devices, recorder.StartMs(), startValues);

    // Merge the devices' changes in time order: (time, position in devices, index of the change).
    using Next = std::tuple<std::int64_t, std::size_t, std::size_t>;
    std::priority_queue<Next, std::vector<Next>, std::greater<>> queue;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (!recorder.Changes(devices[i]).empty())
            queue.emplace(recorder.Changes(devices[i]).front().timeMs, i, 0);
    std::int64_t writtenMs = recorder.StartMs();
    while (!queue.empty()) {
        const auto [timeMs, which, index] = queue.top();
        queue.pop();
        const auto changes = recorder.Changes(devices[which]);
        if (timeMs != writtenMs) out << '#' << timeMs << '\n';
        writtenMs = timeMs;
        out << ValueLine(devices[which], changes[index].value);
        if (index + 1 < changes.size()) queue.emplace(changes[index + 1].timeMs, which, index + 1);
    }
    if (recorder.EndMs() > writtenMs) out << '#' << recorder.EndMs() << '\n';
}

VcdStream::VcdStream(std::ostream& body, std::vector<int> devices)
    : body_(body), chosen_(!devices.empty()) {
    for (int signal : devices)
        wanted_.set(static_cast<std::size_t>(signal));
    if (!chosen_)
        for (int signal = 0; signal < SignalCount; ++signal)
            wanted_.set(static_cast<std::size_t>(signal), !SignalName(signal).empty());
}

void VcdStream::Write(int signal, std::int32_t value) {
    if (!wanted_.test(static_cast<std::size_t>(signal))) return;
    changed_.set(static_cast<std::size_t>(signal));
    pending_ += ValueLine(signal, value);
}

void VcdStream::AfterScan(ScanEngine& engine, std::int64_t timeMs) {
    const ControllerMemory& memory = engine.Memory();
    if (std::memcmp(bits_.data(), memory.bits.data(), BitDeviceCount) != 0) {
        for (int i = 0; i < BitDeviceCount; ++i)
            if ((bits_[i] != 0) != (memory.bits[i] != 0)) Write(i, memory.bits[i] != 0);
        std::memcpy(bits_.data(), memory.bits.data(), BitDeviceCount);
    }
    if (registers_ != memory.registers) {
        for (int d = 0; d < RegisterCount; ++d)
            if (registers_[d] != memory.registers[d])
                Write(RegisterSignalBase + d, memory.registers[d]);
        registers_ = memory.registers;
    }
    lastScanMs_ = timeMs;
    if (!pending_.empty()) {
        body_ << '#' << timeMs << '\n' << pending_;
        pending_.clear();
        writtenMs_ = timeMs;
    }
}

std::vector<int> VcdStream::Signals() const {
    std::vector<int> devices;
    for (int signal = 0; signal < SignalCount; ++signal)
        if (chosen_ ? wanted_.test(static_cast<std::size_t>(signal))
                    : changed_.test(static_cast<std::size_t>(signal)))
            devices.push_back(signal);
    return devices;
}

void VcdStream::Finish(std::ostream& out, std::istream& body) const {
    const std::vector<int> devices = Signals();
    WriteHeader(out, devices, 0, std::vector<std::int32_t>(devices.size(), 0));
    if (body.peek() != std::char_traits<char>::eof()) // an empty copy would mark out failed
        out << body.rdbuf();
    if (lastScanMs_ > writtenMs_) out << '#' << lastScanMs_ << '\n';
}

} // namespace torvale
