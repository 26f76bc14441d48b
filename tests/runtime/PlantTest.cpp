#include "runtime/Plant.h"

#include "document/Error.h"
#include "runtime/ControllerDriver.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// LD X0 OUT Y0, LD X3 OUT Y1, END: the motor Y0 follows X0, the lamp Y1 the end switch X3.
ScanEngine Conveyor() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 3, 9, 17, 86}));
}

std::string Refusal(const std::string& text) {
    try {
        ParsePlant(text);
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return "(parsed)";
}

} // namespace

TEST(Plant, ReadsRulesWithCommentsAndBlanks) {
    const auto rules = ParsePlant("# the conveyor\n\nwhen Y0 on after 2s set X3 on\n"
                                  "WHEN d5>100 SET x4 OFF  # too full\n");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].line, 3);
    EXPECT_EQ(rules[0].text, "when Y0 on after 2s set X3 on");
    EXPECT_EQ(rules[0].afterMs, 2000);
    EXPECT_EQ(rules[0].input, 3);
    EXPECT_TRUE(rules[0].on);
    EXPECT_EQ(rules[1].when.text, "d5 > 100");
    EXPECT_EQ(rules[1].afterMs, 0);
    EXPECT_EQ(rules[1].input, 4);
    EXPECT_FALSE(rules[1].on);
}

TEST(Plant, RefusesALineThatIsNoRuleNamingTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"when Y0 on set X3", "line 1: write it as 'when Y0 on after 2s set X3 on'"},
        {"if Y0 on set X3 on", "line 1: write it as 'when Y0 on after 2s set X3 on'"},
        {"\nwhen Y0 on after soon set X3 on", "line 2: 'soon' is no time such as 2s or 1500ms"},
        {"when Y0 on set Y3 on", "line 1: a plant sets only the inputs X0 to X15"},
        {"when Y0 on set X16 on", "line 1: X16 lies outside X0 to X15"},
        {"when Y0 on set X3 up", "line 1: expected on or off, not 'up'"},
        {"when Y0 set X3 on", "line 1: write it as 'when Y0 on after 2s set X3 on'"},
        {"when D0 on set X3 on", "line 1: write it as 'when D5 > 100 set X3 on'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.text), c.message) << c.text;
}

TEST(Plant, TheEndSwitchClosesWhenTheMotorHasRunItsTime) {
    ScanEngine engine = Conveyor();
    ControllerDriver driver(engine, 10);
    Plant plant(ParsePlant("when Y0 on after 2s set X3 on\nwhen Y0 off set X3 off\n"));
    driver.Observe(&plant);
    engine.SetInput(0, true);
    driver.Step(1); // Y0 on at 10 ms
    driver.Step(199);
    EXPECT_FALSE(engine.Input(3)); // 1990 ms on
    driver.Step(1);
    EXPECT_TRUE(engine.Input(3)); // 2000 ms on: the switch closes for the next scan
    EXPECT_FALSE(engine.Bit(17));
    driver.Step(1);
    EXPECT_TRUE(engine.Bit(17));

    // Set by hand in between: the rule acts again only once its condition came back.
    engine.SetInput(3, false);
    driver.Step(300);
    EXPECT_FALSE(engine.Input(3));
    engine.SetInput(0, false);
    driver.Step(2);
    engine.SetInput(0, true);
    driver.Step(201);
    EXPECT_TRUE(engine.Input(3));
}
