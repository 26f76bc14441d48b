#include "link/DebugFrames.h"

#include "link/ModbusCrc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvale;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reader's events for a run of bytes, and the last request it took whole.
struct Read {
    std::vector<RequestReader::Event> events;
    std::uint8_t code = 0;
    Bytes operands;
};

Read Feed(RequestReader& reader, const Bytes& bytes) {
    Read read;
    for (std::uint8_t byte : bytes) {
        const auto event = reader.Take(byte);
        if (event == RequestReader::Event::None) continue;
        read.events.push_back(event);
        if (event == RequestReader::Event::Request) {
            read.code = reader.Code();
            read.operands.assign(reader.Operands(), reader.Operands() + reader.OperandCount());
        }
    }
    return read;
}

} // namespace

TEST(DebugFrames, RequestFrameIsStartLengthCodeOperandsAndCheckLowByteFirst) {
    const Bytes frame = RequestFrame(ForceRequest(16, true));
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 5), (Bytes{165, 3, 2, 16, 1}));
    const std::uint16_t crc = ModbusCrc(frame.data(), 5);
    EXPECT_EQ(frame[5], crc & 0xFF);
    EXPECT_EQ(frame[6], crc >> 8);
}

TEST(DebugFrames, NoRequestHoldsTheMonitorByteAndEveryOneReadsBack) {
    // Every register number and value byte, so 204, 165 and 219 all turn up as operands
    // and in check values.
    for (int n = 0; n < 256; ++n) {
        const DebugRequest request = WriteRegisterRequest(n, static_cast<std::int16_t>(n * 257));
        const Bytes frame = RequestFrame(request);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), 204), 0) << n;
        EXPECT_EQ(std::count(frame.begin(), frame.end(), FrameStart), 1) << n;
        RequestReader reader;
        const Read read = Feed(reader, frame);
        ASSERT_EQ(read.events, std::vector{RequestReader::Event::Request}) << n;
        EXPECT_EQ(read.code, static_cast<std::uint8_t>(DebugCode::WriteRegister));
        EXPECT_EQ(read.operands, request.operands) << n;
    }
}

TEST(DebugFrames, ReaderDropsBadFramesAndTakesTheMonitorByteAnywhere) {
    const Bytes good = RequestFrame(ReleaseRequest(40));
    Bytes badCheck = good;
    badCheck.back() ^= 1;
    Bytes cut(good.begin(), good.end() - 2);
    Bytes monitorInside(good.begin(), good.begin() + 3);
    monitorInside.push_back(204);
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<RequestReader::Event> events;
    } cases[] = {
        {"a wrong check value", badCheck, {}},
        {"length 0", {165, 0, 1, 0, 0}, {}},
        {"length above 65", {165, 66, 1}, {}},
        {"bytes without a start", {3, 3, 40, 1, 2}, {}},
        {"a cut frame, then a whole one",
         [&] {
             Bytes b = cut;
             b.insert(b.end(), good.begin(), good.end());
             return b;
         }(),
         {RequestReader::Event::Request}},
        {"204 inside a frame", monitorInside, {RequestReader::Event::Monitor}},
        {"204 alone", {204}, {RequestReader::Event::Monitor}},
    };
    for (const auto& c : cases) {
        RequestReader reader;
        EXPECT_EQ(Feed(reader, c.bytes).events, c.events) << c.name;
    }
}

TEST(DebugFrames, AnswerReaderChecksLengthAndCheckValue) {
    const Bytes answer = AnswerFrame(7, DebugStatus::Acknowledged, {0, 0, 1, 44});
    AnswerReader reader;
    for (std::size_t i = 0; i + 1 < answer.size(); ++i)
        EXPECT_EQ(reader.Take(answer[i]), AnswerReader::Result::More);
    ASSERT_EQ(reader.Take(answer.back()), AnswerReader::Result::Complete);
    EXPECT_EQ(reader.Answer().code, 7);
    EXPECT_EQ(reader.Answer().data, (Bytes{0, 0, 1, 44}));

    Bytes bad = answer;
    bad[4] ^= 0x10;
    AnswerReader second;
    AnswerReader::Result last = AnswerReader::Result::More;
    for (std::uint8_t byte : bad)
        last = second.Take(byte);
    EXPECT_EQ(last, AnswerReader::Result::Bad);
    EXPECT_EQ(AnswerReader().Take(0x12), AnswerReader::Result::Bad); // a monitor reply's byte
}

TEST(DebugFrames, IdentityForcesAndValuesReadBackFromTheirData) {
    const CoreIdentity sent{1, 4096, 12, 115200, 3};
    CoreIdentity read;
    ASSERT_TRUE(ReadIdentity({1, DebugStatus::Acknowledged, IdentityData(sent)}, read));
    EXPECT_EQ(read.userAreaSize, 4096);
    EXPECT_EQ(read.clockMode, 12);
    EXPECT_EQ(read.baudRate, 115200);
    EXPECT_EQ(read.forcesHeld, 3);
    Bytes notOurs = IdentityData(sent);
    notOurs[0] = 'X';
    EXPECT_FALSE(ReadIdentity({1, DebugStatus::Acknowledged, notOurs}, read));

    std::vector<ForceEntry> forces;
    ASSERT_TRUE(ReadForceList({5, DebugStatus::Acknowledged, {2, 3, 1, 40, 0}}, forces));
    EXPECT_EQ(forces, (std::vector<ForceEntry>{{3, true}, {40, false}}));
    EXPECT_FALSE(ReadForceList({5, DebugStatus::Acknowledged, {2, 3, 1}}, forces));

    std::vector<std::int32_t> values;
    ASSERT_TRUE(ReadRegisterValues(
        {7, DebugStatus::Acknowledged, {0xFF, 0xFF, 0xFF, 0xFE, 0, 0x32, 0, 0}}, 2, values));
    EXPECT_EQ(values, (std::vector<std::int32_t>{-2, 0x320000}));
    EXPECT_FALSE(ReadRegisterValues({7, DebugStatus::Acknowledged, {0, 0, 0}}, 1, values));
}
