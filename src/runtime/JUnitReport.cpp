// JUnit reports of test scripts, so any CI lists a ladder's expectations as test cases.
#include "runtime/JUnitReport.h"

#include <cstdio>

namespace torvale {
namespace {

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80         ? 1
                           : (byte >> 5) == 6  ? 2
                           : (byte >> 4) == 14 ? 3
                           : (byte >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

// Texts are 8-bit: what is not UTF-8 already is read as Latin-1. Control
// characters XML cannot carry become '?'.
std::string Escaped(const std::string& text) {
    const bool utf8 = IsUtf8(text);
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += '?';
            else if (byte >= 0x80 && !utf8) {
                out += static_cast<char>(0xC0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3F));
            } else
                out += c;
        }
    }
    return out;
}

std::string Seconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

// The script's name without its folder and extension: "traffic-light".
std::string ClassName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

struct Counts {
    int tests = 0, failures = 0, skipped = 0;
};

Counts CountsOf(const ScriptRun& run) {
    Counts counts;
    for (const ScriptStep& step : run.steps)
        counts.tests += step.IsCheck();
    counts.failures = run.outcome.passed ? 0 : 1;
    counts.skipped = counts.tests - static_cast<int>(run.outcome.checks.size());
    return counts;
}

std::string Totals(const Counts& counts) {
    return "tests=\"" + std::to_string(counts.tests) + "\" failures=\"" +
           std::to_string(counts.failures) + "\" errors=\"0\" skipped=\"" +
           std::to_string(counts.skipped) + "\"";
}

} // namespace

std::string JUnitReport(const std::vector<ScriptRun>& runs) {
    Counts all;
    std::int64_t allMs = 0;
    for (const ScriptRun& run : runs) {
        const Counts counts = CountsOf(run);
        all.tests += counts.tests;
        all.failures += counts.failures;
        all.skipped += counts.skipped;
        allMs += run.outcome.timeMs;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"torvale-sim test\" " + Totals(all) + " time=\"" + Seconds(allMs) +
           "\">\n";
    for (const ScriptRun& run : runs) {
        const std::string path = Escaped(run.path);
        const std::string className = Escaped(ClassName(run.path));
        xml += "  <testsuite name=\"" + path + "\" " + Totals(CountsOf(run)) + " time=\"" +
               Seconds(run.outcome.timeMs) + "\">\n";
        std::size_t checked = 0;
        for (const ScriptStep& step : run.steps) {
            if (!step.IsCheck()) continue;
            const std::string name = "line " + std::to_string(step.line) + ": " + step.text;
            xml += "    <testcase name=\"" + Escaped(name) + "\" classname=\"" + className +
                   "\" file=\"" + path + "\" line=\"" + std::to_string(step.line) + "\"";
            if (checked >= run.outcome.checks.size()) {
                xml += " time=\"0.000\">\n      <skipped message=\"not run: the script stopped at "
                       "line " +
                       std::to_string(run.outcome.failed ? run.outcome.failed->line : 0) +
                       "\"/>\n    </testcase>\n";
                continue;
            }
            const CheckResult& check = run.outcome.checks[checked++];
            xml += " time=\"" + Seconds(check.waitedMs) + "\"";
            if (check.passed) {
                xml += "/>\n";
                continue;
            }
            const std::string message = "seen " + check.seen + ", expected " + check.expected;
            xml += ">\n      <failure message=\"" + Escaped(message) + "\" type=\"" +
                   (step.kind == ScriptStep::Kind::Until ? "until" : "expect") + "\">" +
                   Escaped(run.path + ":" + std::to_string(step.line) + ": " + step.text + ": " +
                           message) +
                   " (at " + Seconds(check.timeMs) +
                   " s of controller time)</failure>\n    </testcase>\n";
        }
        xml += "  </testsuite>\n";
    }
    xml += "</testsuites>\n";
    return xml;
}

} // namespace torvale
