#include "simlink/SoftControllerLink.h"

#include "serial/MonitorSession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, MOV #-300 D5, END.
std::vector<ByteInstruction> Follower() {
    return ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 75, 0xFE, 0xD4, 5, 86});
}

} // namespace

TEST(SoftControllerLink, TheMonitorSessionReadsItLikeAController) {
    SoftControllerLink link(Follower());
    MonitorState state;
    MonitorSession session(state, link);
    QSignalSpy replies(&session, &MonitorSession::ReplyClosed);
    ASSERT_TRUE(link.Open("", 9600));
    session.StartPolling(9600);

    link.SetInput(0, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DeviceOn(state.image, "Y0"); }, 5000));
    EXPECT_TRUE(DeviceOn(state.image, "X0"));
    EXPECT_EQ(state.ReplyBuffer[28 + 10], 0xFE);
    EXPECT_EQ(state.ReplyBuffer[28 + 11], 0xD4);

    link.SetInput(0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !DeviceOn(state.image, "Y0"); }, 5000));
    link.Close();
}

TEST(SoftControllerLink, AnswersOnlyTheRequestAndNothingAfterClose) {
    SoftControllerLink link(Follower());
    std::vector<std::uint8_t> received;
    link.SetReceiver([&](std::uint8_t byte) { received.push_back(byte); });
    const std::uint8_t other = 7, request = 204;
    EXPECT_FALSE(link.Write(&request, 1)); // closed
    ASSERT_TRUE(link.Open("", 9600));
    EXPECT_TRUE(link.Write(&other, 1));
    EXPECT_TRUE(received.empty()); // never from inside Write
    QTest::qWait(20);
    EXPECT_TRUE(received.empty());

    EXPECT_TRUE(link.Write(&request, 1));
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 196; }, 2000));

    received.clear();
    EXPECT_TRUE(link.Write(&request, 1));
    link.Close();
    QTest::qWait(20);
    EXPECT_TRUE(received.empty());
}
