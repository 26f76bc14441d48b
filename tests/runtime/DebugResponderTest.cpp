#include "runtime/DebugResponder.h"

#include "runtime/ByteCodeReader.h"
#include "target/RuntimeCore.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

using Bytes = std::vector<std::uint8_t>;

// LD X0, OUT Y0; LD X1, OUT M0; LD X2, SET M1; LD X0, OUT T0 K10; END.
ScanEngine Controller() {
    const Bytes code{1, 0, 9, 16, 1, 1, 9, 32, 1, 2, 10, 33, 1, 0, 9, 160, 0, 10, 86};
    return ScanEngine(ReadByteCode(code));
}

// The answer to one request, read back as the tool reads it.
DebugAnswer Ask(ScanEngine& engine, const DebugRequest& request) {
    DebugResponder responder(ControllerInfo{19200});
    Bytes reply;
    for (std::uint8_t byte : RequestFrame(request)) {
        const Bytes out = responder.Take(engine, byte);
        reply.insert(reply.end(), out.begin(), out.end());
    }
    AnswerReader reader;
    for (std::size_t i = 0; i < reply.size(); ++i) {
        const auto result = reader.Take(reply[i]);
        if (result == AnswerReader::Result::Complete && i + 1 == reply.size())
            return reader.Answer();
        if (result != AnswerReader::Result::More) break;
    }
    ADD_FAILURE() << "no whole answer";
    return {};
}

} // namespace

TEST(DebugResponder, IdentifySaysWhoItIsAndHowManyForcesItHolds) {
    ScanEngine engine = Controller();
    CoreIdentity identity;
    ASSERT_TRUE(ReadIdentity(Ask(engine, IdentifyRequest()), identity));
    EXPECT_EQ(identity.protocolVersion, DebugProtocolVersion);
    EXPECT_EQ(identity.userAreaSize, UserAreaSize);
    EXPECT_EQ(identity.clockMode, 0);
    EXPECT_EQ(identity.baudRate, 19200);
    EXPECT_EQ(identity.forcesHeld, 0);
    Ask(engine, ForceRequest(BaseY + 3, true));
    ASSERT_TRUE(ReadIdentity(Ask(engine, IdentifyRequest()), identity));
    EXPECT_EQ(identity.forcesHeld, 1);
}

TEST(DebugResponder, AMonitorByteIsAnsweredWithTheReply) {
    ScanEngine engine = Controller();
    DebugResponder responder(ControllerInfo{});
    EXPECT_EQ(responder.Take(engine, 204).size(), static_cast<std::size_t>(MonitorReplyLength));
    EXPECT_TRUE(responder.Take(engine, 7).empty());
}

TEST(DebugResponder, ForcedInputsAndOutputsHoldWhateverPinsAndProgramSay) {
    ScanEngine engine = Controller();
    ASSERT_EQ(Ask(engine, ForceRequest(BaseX + 0, true)).status, DebugStatus::Acknowledged);
    ASSERT_EQ(Ask(engine, ForceRequest(BaseM + 0, true)).status, DebugStatus::Acknowledged);
    ASSERT_EQ(Ask(engine, ForceRequest(BaseM + 1, false)).status, DebugStatus::Acknowledged);
    engine.SetInput(2, true); // SET M1 would switch it on
    engine.Scan(10);
    EXPECT_TRUE(engine.Bit(BaseX + 0));  // the terminal is off
    EXPECT_TRUE(engine.Bit(BaseY + 0));  // the program reads the forced input
    EXPECT_TRUE(engine.Bit(BaseM + 0));  // OUT M0 with X1 off does not switch it off
    EXPECT_FALSE(engine.Bit(BaseM + 1)); // nor does SET switch a forced-off bit on

    const DebugAnswer list = Ask(engine, ListForcesRequest());
    std::vector<ForceEntry> forces;
    ASSERT_TRUE(ReadForceList(list, forces));
    EXPECT_EQ(forces, (std::vector<ForceEntry>{{BaseX, true}, {BaseM, true}, {BaseM + 1, false}}));

    EXPECT_EQ(Ask(engine, ReleaseRequest(BaseM + 1)).data, Bytes{2});
    engine.Scan(10);
    EXPECT_TRUE(engine.Bit(BaseM + 1)); // the program has its way again
    EXPECT_EQ(Ask(engine, ReleaseAllRequest()).data, Bytes{0});
    engine.Scan(10);
    EXPECT_FALSE(engine.Bit(BaseX + 0));
    EXPECT_FALSE(engine.Bit(BaseM + 0));
}

TEST(DebugResponder, RefusesWhatItCannotTake) {
    ScanEngine engine = Controller();
    for (int address = 0; address < MaxForces; ++address)
        ASSERT_EQ(Ask(engine, ForceRequest(BaseM + address, true)).status,
                  DebugStatus::Acknowledged);
    EXPECT_EQ(Ask(engine, ForceRequest(BaseM + 5, false)).status, DebugStatus::Acknowledged);
    const struct {
        const char* name;
        DebugRequest request;
        DebugStatus status;
    } cases[] = {
        {"a 33rd force", ForceRequest(BaseS, true), DebugStatus::NoRoom},
        {"a timer contact", ForceRequest(BaseT, true), DebugStatus::BadOperand},
        {"a value of 2", {DebugCode::Force, {0, 2}}, DebugStatus::BadOperand},
        {"releasing an N level", ReleaseRequest(BaseN), DebugStatus::BadOperand},
        {"a read of T32", ReadRegistersRequest({{RegisterKind::Elapsed, 32}}),
         DebugStatus::BadOperand},
        {"a read kind 3", {DebugCode::ReadRegisters, {3, 0}}, DebugStatus::BadOperand},
        {"a read of nothing", {DebugCode::ReadRegisters, {}}, DebugStatus::BadOperand},
        {"a short write", {DebugCode::WriteRegister, {1, 2}}, DebugStatus::BadOperand},
        {"code 99", {static_cast<DebugCode>(99), {}}, DebugStatus::UnknownRequest},
    };
    for (const auto& c : cases) {
        const DebugAnswer answer = Ask(engine, c.request);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_TRUE(answer.data.empty()) << c.name;
    }
}

TEST(DebugResponder, WritesTakeEffectForTheNextScanAndReadsGiveRegistersTimesAndCounts) {
    ScanEngine engine = Controller();
    EXPECT_EQ(Ask(engine, WriteRegisterRequest(200, -1234)).status, DebugStatus::Acknowledged);
    engine.SetInput(0, true);
    engine.Scan(10);
    engine.Scan(25);
    std::vector<std::int32_t> values;
    const std::vector<RegisterRef> items{{RegisterKind::Data, 200},
                                         {RegisterKind::Elapsed, 0},
                                         {RegisterKind::Count, 31},
                                         {RegisterKind::Data, 204}};
    ASSERT_TRUE(ReadRegisterValues(Ask(engine, ReadRegistersRequest(items)), items.size(), values));
    // T0 counts from 0 on the scan X0 turned it on: only the second scan's 25 ms.
    EXPECT_EQ(values, (std::vector<std::int32_t>{-1234, 25, 0, 0}));
}

TEST(DebugResponder, AllRegistersAtOnceAreWhatReadsOfEachGive) {
    ScanEngine engine = Controller();
    engine.WriteRegister(255, 77);
    engine.SetInput(0, true);
    engine.Scan(10);
    engine.Scan(40);
    LiveValues values;
    ReadAllRegisters(engine, values);
    EXPECT_EQ(values.Value({RegisterKind::Data, 255}), 77);
    EXPECT_EQ(values.Value({RegisterKind::Data, 0}), 0);
    EXPECT_EQ(values.Value({RegisterKind::Elapsed, 0}), 40);
    EXPECT_EQ(values.Value({RegisterKind::Count, 31}), 0);
}
