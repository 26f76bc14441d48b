// Breakpoints of the soft controller: conditions that pause it on the scan they turn true.
#pragma once

#include "runtime/Condition.h"

#include <vector>

namespace torvale {

struct Breakpoint {
    Condition condition;
    bool enabled = true;
    bool held = false; // the condition after the last scan looked at
};

// A breakpoint hits on the scan its condition turns true, not on every scan
// it stays true, so Run after a hit goes on until the next such turn.
class Breakpoints {
  public:
    // Numbered from 1 in the order added; a condition that already holds
    // hits only once it has turned false and true again.
    int Add(const Condition& condition, const ScanEngine& engine);
    bool Remove(int number);
    bool SetEnabled(int number, bool enabled);
    void Clear() { list_.clear(); }
    const std::vector<Breakpoint>& List() const { return list_; }

    // After a scan: the number of the first enabled breakpoint that turned
    // true, or 0. Every breakpoint's held state follows the scan.
    int Check(const ScanEngine& engine);

  private:
    std::vector<Breakpoint> list_;
};

} // namespace torvale
