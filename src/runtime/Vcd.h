// Value change dumps (VCD) of the controller's history, for GTKWave and PulseView.
#pragma once

#include "runtime/ChangeRecorder.h"
#include "runtime/ScanChanges.h"
#include "runtime/ScanObserver.h"

#include <array>
#include <bitset>
#include <iosfwd>
#include <string>
#include <vector>

namespace torvale {

// Bits are 1-bit wires, registers 16-bit vectors in two's complement, each
// named as the ladder names it (X0, D5); one time unit is 1 ms of controller time.

// The identifier code of a signal, the same in every file.
std::string VcdIdentifier(int signal);

// Everything the recorder holds for the devices, from its start to its last
// record; every signal with a history when devices is empty.
void WriteVcd(std::ostream& out, const ChangeRecorder& recorder, std::vector<int> devices);

// A VCD of a run of any length: each scan's changes go to body as they
// happen, so memory stays the same however long the run; Finish then writes
// the header and copies body behind it. Every value is 0 at time 0. The
// last scan's time ends the dump, so a viewer shows the whole run.
class VcdStream : public ScanObserver {
  public:
    // Only these devices, or every one that changes when devices is empty.
    VcdStream(std::ostream& body, std::vector<int> devices);
    void AfterScan(ScanEngine& engine, std::int64_t timeMs) override;
    // The chosen devices, or those that changed so far, in signal order.
    std::vector<int> Signals() const;
    void Finish(std::ostream& out, std::istream& body) const;

  private:
    void Write(int signal, std::int32_t value);

    std::ostream& body_;
    bool chosen_;
    std::bitset<SignalCount> wanted_, changed_;
    ScanChanges memory_;  // what the dump says so far: all 0 at the start
    std::string pending_; // one scan's lines, written only when the scan changed a wanted signal
    std::int64_t lastScanMs_ = 0, writtenMs_ = 0;
};

} // namespace torvale
