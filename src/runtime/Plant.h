// A plant to test a ladder against: inputs that answer the outputs, "when Y0 on after 2s set X3
// on".
#pragma once

#include "runtime/Condition.h"
#include "runtime/ScanObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

// when CONDITION [after TIME] set Xn on|off
struct PlantRule {
    int line = 0;
    std::string text;
    Condition when;
    std::int64_t afterMs = 0;
    int input = 0;
    bool on = false;
};

// One rule a line, '#' comments; throws TorvaleError "line N: ..." for the
// first line that is not a rule.
std::vector<PlantRule> ParsePlant(const std::string& text);

// A rule sets its input once its condition has held for its time, measured
// from the scan that first saw it hold; it acts again only after the
// condition has gone and come back, so the user may still set the input
// by hand in between.
class Plant : public ScanObserver {
  public:
    explicit Plant(std::vector<PlantRule> rules);
    void AfterScan(ScanEngine& engine, std::int64_t timeMs) override;
    const std::vector<PlantRule>& Rules() const { return rules_; }

  private:
    struct Progress {
        std::int64_t sinceMs = -1; // -1: the condition does not hold
        bool done = false;
    };
    std::vector<PlantRule> rules_;
    std::vector<Progress> progress_;
};

} // namespace torvale
