// Value change dumps (VCD) of the controller's history, for GTKWave and PulseView.
#include "runtime/Vcd.h"

#include "Version.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <istream>
#include <ostream>
#include <queue>
#include <tuple>

namespace torvale {
namespace {

// The identifier codes of every signal, made once.
const std::vector<std::string>& Identifiers() {
    static const std::vector<std::string> identifiers = [] {
        std::vector<std::string> all;
        for (int signal = 0; signal < SignalCount; ++signal)
            all.push_back(VcdIdentifier(signal));
        return all;
    }();
    return identifiers;
}

// A value change line: "1!" for a bit, "b101 h#" for a register, without leading zeros.
void AppendValueLine(std::string& out, int signal, std::int32_t value) {
    const std::string& id = Identifiers()[static_cast<std::size_t>(signal)];
    if (!IsRegisterSignal(signal)) {
        out += value ? '1' : '0';
    } else {
        const auto bits = static_cast<std::uint16_t>(value);
        out += 'b';
        for (int bit = bits == 0 ? 0 : 15 - std::countl_zero(bits); bit >= 0; --bit)
            out += (bits >> bit) & 1 ? '1' : '0';
        out += ' ';
    }
    out += id;
    out += '\n';
}

std::string ValueLine(int signal, std::int32_t value) {
    std::string line;
    AppendValueLine(line, signal, value);
    return line;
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
    if (pending_.empty()) { // the scan's first line: its time before it
        char time[24];
        pending_ += '#';
        pending_.append(time, std::to_chars(time, time + sizeof time, lastScanMs_).ptr);
        pending_ += '\n';
    }
    AppendValueLine(pending_, signal, value);
}

void VcdStream::AfterScan(ScanEngine& engine, std::int64_t timeMs) {
    lastScanMs_ = timeMs;
    memory_.Look(engine, [this](int signal, std::int32_t value) { Write(signal, value); });
    if (!pending_.empty()) {
        body_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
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
