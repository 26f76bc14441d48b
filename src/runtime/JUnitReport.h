// JUnit reports of test scripts, so any CI lists a ladder's expectations as test cases.
#pragma once

#include "runtime/TestScript.h"

#include <string>
#include <vector>

namespace torvale {

struct ScriptRun {
    std::string path; // as given on the command line
    std::vector<ScriptStep> steps;
    ScriptOutcome outcome;
};

// One testsuite a script, one testcase an expectation or until, named by
// its line ("line 4: expect Y0 on"); a failure carries the file and line,
// and the checks after it, which did not run, are skipped. Times are
// controller time in seconds.
std::string JUnitReport(const std::vector<ScriptRun>& runs);

} // namespace torvale
