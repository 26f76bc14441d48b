// What a build leaves behind for the view, the instruction list window and the encoder.
#pragma once

#include <string>
#include <vector>

namespace torvale {

struct BuildState {
    std::vector<std::string> RungTable; // one "first.last" entry per rung
    std::vector<int> RungSteps;         // step of each rung's first instruction
};

} // namespace torvale
