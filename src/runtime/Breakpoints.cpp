// Breakpoints of the soft controller: conditions that pause it on the scan they turn true.
#include "runtime/Breakpoints.h"

namespace torvale {

int Breakpoints::Add(const Condition& condition, const ScanEngine& engine) {
    list_.push_back({condition, true, Holds(condition, engine)});
    return static_cast<int>(list_.size());
}

bool Breakpoints::Remove(int number) {
    if (number < 1 || number > static_cast<int>(list_.size())) return false;
    list_.erase(list_.begin() + (number - 1));
    return true;
}

bool Breakpoints::SetEnabled(int number, bool enabled) {
    if (number < 1 || number > static_cast<int>(list_.size())) return false;
    list_[number - 1].enabled = enabled;
    return true;
}

int Breakpoints::Check(const ScanEngine& engine) {
    int hit = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        Breakpoint& point = list_[i];
        const bool holds = Holds(point.condition, engine);
        if (holds && !point.held && point.enabled && hit == 0) hit = static_cast<int>(i) + 1;
        point.held = holds;
    }
    return hit;
}

} // namespace torvale
