#include "link/ModbusMaster.h"

#include "link/FakeLink.h"
#include "link/ModbusCrc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace torvale;
using torvale::test::FakeLink;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A reply placed in the frame as a receive path would, with its CRC low byte first.
void PlaceReply(ModbusState& state, Bytes reply, bool goodCrc = true) {
    const std::uint16_t crc = ModbusCrc(reply.data(), reply.size()) ^ (goodCrc ? 0 : 1);
    reply.push_back(crc & 0xFF);
    reply.push_back(crc >> 8);
    std::copy(reply.begin(), reply.end(), state.ModbusFrame.begin());
    state.ModbusRxCount = static_cast<int>(reply.size());
}

} // namespace

TEST(ModbusCrc, KnownValuesAndTables) {
    const char* check = "123456789";
    EXPECT_EQ(ModbusCrc(reinterpret_cast<const std::uint8_t*>(check), std::strlen(check)), 0x4B37);
    EXPECT_EQ(ModbusCrc(nullptr, 0), 0xFFFF);
    // The familiar first and last entries of the pair.
    EXPECT_EQ(CrcTables().high[1], 0xC0);
    EXPECT_EQ(CrcTables().low[1], 0xC1);
    EXPECT_EQ(CrcTables().high[255], 0x40);
    EXPECT_EQ(CrcTables().low[255], 0x40);
}

TEST(ModbusMaster, Timer3SendsReadCoilsZeroAndOne) {
    ModbusState state;
    FakeLink link;
    link.open = true;
    Timer3Timer(state, link, 100);
    EXPECT_EQ(link.written, (Bytes{0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0xBD, 0xCB}));
    EXPECT_TRUE(state.Timer2.enabled);
    EXPECT_EQ(state.Timer2.dueMs, 100 + ModbusReplyTimeoutMs);

    SendModbusRequest(state, link, 0x1234, 0x00A0, 0);
    EXPECT_EQ(Bytes(link.written.begin() + 8, link.written.begin() + 14),
              (Bytes{0x01, 0x01, 0x12, 0x34, 0x00, 0xA0}));
}

TEST(ModbusMaster, ReplyCheckOutcomes) {
    const struct {
        const char* what;
        Bytes reply;
        bool goodCrc;
        ModbusReply outcome;
        bool timeoutStillRuns;
    } cases[] = {
        {"another slave", {0x02, 0x01, 0x01, 0x03}, true, ModbusReply::WrongSlave, false},
        {"damaged", {0x01, 0x01, 0x01, 0x03}, false, ModbusReply::BadCrc, false},
        {"coils", {0x01, 0x01, 0x01, 0x03}, true, ModbusReply::Accepted, false},
        {"exception", {0x01, 0x81, 0x02}, true, ModbusReply::Exception, false},
        {"other function", {0x01, 0x03, 0x02, 0x00, 0x00}, true, ModbusReply::OtherFunction, true},
    };
    for (const auto& c : cases) {
        ModbusState state;
        FakeLink link;
        link.open = true;
        Timer3Timer(state, link, 0);
        state.Timer1.Start(0, ModbusCheckIntervalMs);
        PlaceReply(state, c.reply, c.goodCrc);
        EXPECT_EQ(Timer1Timer(state), c.outcome) << c.what;
        EXPECT_EQ(state.Timer2.enabled, c.timeoutStillRuns) << c.what;
        EXPECT_FALSE(state.Timer1.enabled);
        EXPECT_FALSE(state.ModbusBusy);
        EXPECT_EQ(state.ModbusRxCount, 0);
    }
}

TEST(ModbusMaster, CountsWithoutRoomForACrcAreRefusedUnread) {
    for (int count : {-3, 0, 1, 9, 1000}) {
        ModbusState state;
        FakeLink link;
        link.open = true;
        Timer3Timer(state, link, 0);
        state.ModbusRxCount = count;
        EXPECT_EQ(Timer1Timer(state), ModbusReply::BadCrc) << count;
        EXPECT_FALSE(state.Timer2.enabled);
    }
}

TEST(ModbusMaster, TimeOutOnlyStopsItself) {
    ModbusState state;
    FakeLink link;
    link.open = true;
    Timer3Timer(state, link, 0);
    Timer2Timer(state);
    EXPECT_FALSE(state.Timer2.enabled);
    EXPECT_EQ(link.written.size(), 8u);
}
