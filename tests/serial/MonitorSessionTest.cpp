#include "serial/MonitorSession.h"

#include "link/PtyPeer.h"
#include "serial/Comm.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace torvale;
using torvale::test::PtyPeer;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Connected {
    PtyPeer peer;
    Comm comm;
    MonitorState state;
    MonitorSession session{state, comm};
    QSignalSpy replies{&session, &MonitorSession::ReplyClosed};
    QSignalSpy silences{&session, &MonitorSession::NoReply};

    void Connect() {
        ASSERT_TRUE(comm.Open(peer.Path(), 9600)) << comm.LastError();
        session.StartPolling(9600);
    }
    // Waits for the next request and answers it; false when none came.
    bool AnswerNextRequest(const Bytes& reply) {
        if (peer.Receive(1) != Bytes{204}) return false;
        const auto before = replies.count();
        peer.Send(reply);
        return QTest::qWaitFor([&] { return replies.count() > before; }, 3000);
    }
};

Bytes StatesReply(const char* operand) {
    MonitorImage image;
    SetDevice(image, operand, true);
    const auto states = EncodeReplyStates(image);
    Bytes reply(MonitorReplyLength, 0);
    std::copy(states.begin(), states.end(), reply.begin());
    return reply;
}

} // namespace

TEST(MonitorSession, PollsDecodesAndPollsAgain) {
    Connected link;
    link.Connect();
    for (const char* operand : {"X0", "M40", "S33", "C31"}) {
        ASSERT_TRUE(link.AnswerNextRequest(StatesReply(operand))) << operand;
        EXPECT_EQ(OnDevicesText(link.state.image), operand);
        EXPECT_EQ(link.replies.last().at(0).toBool(), true);
        EXPECT_EQ(link.state.ReplyCount, MonitorReplyLength);
    }
    EXPECT_EQ(link.silences.count(), 0);
    EXPECT_EQ(link.peer.Pending(), Bytes{}); // one request at a time, nothing else on the wire
}

TEST(MonitorSession, SilenceIsReportedAfterASecondAndTheRequestRepeated) {
    Connected link;
    link.Connect();
    ASSERT_EQ(link.peer.Receive(1), Bytes{204});
    ASSERT_TRUE(link.silences.wait(3000));
    EXPECT_TRUE(link.state.noReply);
    EXPECT_EQ(link.peer.Receive(1), Bytes{204});
    EXPECT_EQ(link.replies.count(), 0);

    link.peer.Send(StatesReply("Y3"));
    ASSERT_TRUE(link.replies.wait(3000));
    EXPECT_FALSE(link.state.noReply);
    EXPECT_EQ(OnDevicesText(link.state.image), "Y3");
}

TEST(MonitorSession, DisconnectStopsTheWireAndReconnectPollsAgain) {
    Connected link;
    link.Connect();
    ASSERT_TRUE(link.AnswerNextRequest(StatesReply("X1")));
    link.comm.Close(); // while waiting to poll: the next tick finds the port closed
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.state.TimerFor51Polls.enabled; }, 3000));
    EXPECT_EQ(link.peer.Pending(), Bytes{});
    EXPECT_EQ(OnDevicesText(link.state.image), "X1"); // kept for the next connect

    link.Connect();
    ASSERT_TRUE(link.AnswerNextRequest(StatesReply("T5")));
    EXPECT_EQ(OnDevicesText(link.state.image), "T5");
    EXPECT_EQ(link.silences.count(), 0);
}
