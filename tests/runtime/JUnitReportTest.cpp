#include "runtime/JUnitReport.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

ScriptRun RunOf(const std::string& path, const std::string& script) {
    ScriptRun run{path, ParseTestScript(script), {}};
    ScanEngine engine = Follower();
    run.outcome = RunTestScript(engine, run.steps, 10);
    return run;
}

} // namespace

TEST(JUnitReport, OneSuiteAScriptOneCaseACheckWithFailuresAndWhatDidNotRun) {
    const std::string xml = JUnitReport(
        {RunOf("ci/pass.sim", "set X0 on\nuntil D3 > 2 within 1s\nexpect Y0 on\n"),
         RunOf("ci/fail.sim", "expect Y0 off\nset X0 on\nscan 1\nexpect D3 = 5\nexpect Y0 on\n")});
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<testsuites name=\"torvale-sim test\" tests=\"5\" failures=\"1\" errors=\"0\" "
                   "skipped=\"1\" time=\"0.040\">\n"
                   "  <testsuite name=\"ci/pass.sim\" tests=\"2\" failures=\"0\" errors=\"0\" "
                   "skipped=\"0\" time=\"0.030\">\n"
                   "    <testcase name=\"line 2: until D3 &gt; 2 within 1s\" classname=\"pass\" "
                   "file=\"ci/pass.sim\" line=\"2\" time=\"0.030\"/>\n"
                   "    <testcase name=\"line 3: expect Y0 on\" classname=\"pass\" "
                   "file=\"ci/pass.sim\" line=\"3\" time=\"0.000\"/>\n"
                   "  </testsuite>\n"
                   "  <testsuite name=\"ci/fail.sim\" tests=\"3\" failures=\"1\" errors=\"0\" "
                   "skipped=\"1\" time=\"0.010\">\n"
                   "    <testcase name=\"line 1: expect Y0 off\" classname=\"fail\" "
                   "file=\"ci/fail.sim\" line=\"1\" time=\"0.000\"/>\n"
                   "    <testcase name=\"line 4: expect D3 = 5\" classname=\"fail\" "
                   "file=\"ci/fail.sim\" line=\"4\" time=\"0.000\">\n"
                   "      <failure message=\"seen 1, expected 5\" type=\"expect\">ci/fail.sim:4: "
                   "expect D3 = 5: seen 1, expected 5 (at 0.010 s of controller time)</failure>\n"
                   "    </testcase>\n"
                   "    <testcase name=\"line 5: expect Y0 on\" classname=\"fail\" "
                   "file=\"ci/fail.sim\" line=\"5\" time=\"0.000\">\n"
                   "      <skipped message=\"not run: the script stopped at line 4\"/>\n"
                   "    </testcase>\n"
                   "  </testsuite>\n"
                   "</testsuites>\n");
}

TEST(JUnitReport, NamesAreEscapedAndEightBitPathsBecomeUtf8) {
    const std::string xml = JUnitReport({RunOf("a&b/<\"\xE9\">.sim", "expect Y0 off\n")});
    EXPECT_NE(xml.find("name=\"a&amp;b/&lt;&quot;\xC3\xA9&quot;&gt;.sim\""), std::string::npos)
        << xml;
    const std::string utf8 = JUnitReport({RunOf("caf\xC3\xA9.sim", "expect Y0 off\n")});
    EXPECT_NE(utf8.find("name=\"caf\xC3\xA9.sim\""), std::string::npos) << utf8;
}
