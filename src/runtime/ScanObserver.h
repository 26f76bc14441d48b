// Something that looks at the controller after every scan: the recorder, a plant, a VCD stream.
#pragma once

#include "runtime/ScanEngine.h"

#include <cstdint>

namespace torvale {

class ScanObserver {
  public:
    virtual ~ScanObserver() = default;
    // timeMs: the controller time of the scan just completed.
    virtual void AfterScan(ScanEngine& engine, std::int64_t timeMs) = 0;
};

} // namespace torvale
