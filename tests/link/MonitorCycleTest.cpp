#include "link/MonitorCycle.h"

#include "link/FakeLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

using namespace torvale;
using torvale::test::FakeLink;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The monitor with a hand-run clock and a fake controller line.
struct Monitor {
    MonitorState state;
    FakeLink link;
    std::int64_t now = 0;
    std::vector<MonitorNotice> notices;

    void Connect() {
        link.open = true;
        StartPolling(state, now);
    }
    void RunTo(std::int64_t ms) {
        for (MonitorNotice n : FireDueTimers(state, link, ms))
            notices.push_back(n);
        now = ms;
    }
    void RunFor(std::int64_t ms) { RunTo(now + ms); }
    // The controller answers at once, one byte every gapMs.
    void Answer(const Bytes& reply, int gapMs = 0) {
        for (std::uint8_t byte : reply) {
            TakeByte(state, byte, now);
            RunFor(gapMs);
        }
    }
    // Connect, let the first request go out, answer it and let the line go quiet.
    void FirstCycle(const Bytes& reply) {
        Connect();
        RunFor(PollIntervalMs);
        Answer(reply);
        RunFor(state.quietIntervalMs);
    }
};

Bytes Reply(std::initializer_list<std::pair<int, std::uint8_t>> bytes, std::size_t length = 28) {
    Bytes reply(length, 0);
    for (auto [index, value] : bytes)
        reply[index] = value;
    return reply;
}

} // namespace

TEST(MonitorCycle, FirstRequestGoesOutOnePollIntervalAfterConnect) {
    Monitor m;
    m.Connect();
    m.RunTo(PollIntervalMs - 1);
    EXPECT_TRUE(m.link.written.empty());
    m.RunTo(PollIntervalMs);
    EXPECT_EQ(m.link.written, Bytes{204});
    EXPECT_EQ(m.state.LastRequest, 204);
    EXPECT_FALSE(m.state.TimerFor51Polls.enabled);
}

TEST(MonitorCycle, RepliesDecodeIntoTheDeviceStates) {
    const struct {
        Bytes reply;
        const char* on;
    } cases[] = {
        {Reply({{0, 0x80}, {1, 0x01}}), "X0 X15"},
        {Reply({{7, 0x01}}), "M0"},
        {Reply({{4, 0x80}}), "M31"},
        {Reply({{22, 0x01}}), "M40"},
        {Reply({{27, 0x02}}), "S33"},
        {Reply({{3, 0x08}, {11, 0x01}, {12, 0x80}}, 196), "Y3 T0 C31"},
        {Reply({}, 196), "-"},
    };
    for (const auto& c : cases) {
        Monitor m;
        m.FirstCycle(c.reply);
        EXPECT_EQ(OnDevicesText(m.state.image), c.on);
        EXPECT_EQ(m.notices, std::vector{MonitorNotice::ReplyClosed}) << c.on;
        EXPECT_TRUE(m.state.TimerFor51Polls.enabled);
        EXPECT_EQ(m.state.TimerFor51Polls.dueMs, m.now + PollIntervalMs);
    }
}

TEST(MonitorCycle, ALongReplyKeepsItsFirst196Bytes) {
    Monitor m;
    Bytes reply(200);
    std::iota(reply.begin(), reply.end(), 1);
    m.FirstCycle(reply);
    EXPECT_EQ(m.state.ReplyCount, 196);
    EXPECT_EQ(Bytes(m.state.ReplyBuffer.begin(), m.state.ReplyBuffer.end()),
              Bytes(reply.begin(), reply.begin() + 196));
}

TEST(MonitorCycle, AShortReplyKeepsTheRestOfThePreviousOne) {
    Monitor m;
    m.FirstCycle(Reply({{1, 0x01}, {27, 0x02}}));
    m.RunFor(PollIntervalMs);
    ASSERT_EQ(m.link.written, (Bytes{204, 204}));
    m.Answer(Bytes(10, 0x00));
    m.RunFor(m.state.quietIntervalMs);
    EXPECT_EQ(m.state.ReplyCount, 10);
    EXPECT_EQ(OnDevicesText(m.state.image), "S33");
}

TEST(MonitorCycle, APauseLongerThanTheQuietIntervalClosesTheReply) {
    Monitor m;
    m.state.quietIntervalMs = QuietIntervalMs(9600);
    m.Connect();
    m.RunFor(PollIntervalMs);
    m.Answer({0x00}, m.state.quietIntervalMs - 1); // just short of the interval: still open
    m.Answer({0x01}, m.state.quietIntervalMs);
    EXPECT_EQ(m.notices, std::vector{MonitorNotice::ReplyClosed});
    m.Answer({0x00, 0x08}); // late bytes are dropped until the next request
    m.RunFor(m.state.quietIntervalMs);
    EXPECT_EQ(m.state.ReplyCount, 2);
    EXPECT_EQ(OnDevicesText(m.state.image), "X0");
    EXPECT_EQ(m.link.written, Bytes{204});
}

// Bytes the request did not ask for never close a second reply: the view and the
// command line see one reply per request, and the poll rhythm stays.
TEST(MonitorCycle, AReplyClosesOncePerRequest) {
    const Bytes first = Reply({{1, 0x01}}, 196);
    const Bytes second = Reply({{3, 0x08}}, 196);
    const struct {
        const char* peer;
        std::function<void(Monitor&)> answer;
    } cases[] = {
        {"answers twice",
         [&](Monitor& m) {
             m.Answer(first);
             m.RunFor(m.state.quietIntervalMs);
             m.Answer(second);
         }},
        {"pauses inside a reply",
         [&](Monitor& m) {
             m.Answer(Bytes(first.begin(), first.begin() + 100));
             m.RunFor(m.state.quietIntervalMs + 5);
             m.Answer(Bytes(first.begin() + 100, first.end()));
         }},
        {"floods the line",
         [&](Monitor& m) {
             m.Answer(first);
             m.Answer(Bytes(150, 0xFF), 1); // on and on, faster than the quiet interval
         }},
    };
    for (const auto& c : cases) {
        Monitor m;
        m.state.quietIntervalMs = QuietIntervalMs(9600);
        m.Connect();
        m.RunFor(PollIntervalMs);
        const std::int64_t asked = m.now;
        c.answer(m);
        m.RunFor(m.state.quietIntervalMs);
        EXPECT_EQ(m.notices, std::vector{MonitorNotice::ReplyClosed}) << c.peer;
        EXPECT_EQ(m.link.written, Bytes{204}) << c.peer;
        EXPECT_EQ(OnDevicesText(m.state.image), "X0") << c.peer;
        // The next request one poll interval after the reply closed, not after the stray bytes.
        EXPECT_LE(m.state.TimerFor51Polls.dueMs,
                  asked + PollIntervalMs + m.state.quietIntervalMs + 5)
            << c.peer;
    }
}

TEST(MonitorCycle, QuietIntervalCoversThreeAndAHalfCharacters) {
    const struct {
        int baud;
        int ms;
    } cases[] = {
        {300, 117}, {600, 59},  {1200, 30}, {2400, 15},  {4800, 8}, {9600, 4},
        {14400, 3}, {19200, 2}, {56000, 2}, {115200, 2}, {0, 2},    {-9600, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuietIntervalMs(c.baud), c.ms) << c.baud;
}

TEST(MonitorCycle, SilenceSendsOneRequestUntilTheTimeOutThenAsksAgain) {
    Monitor m;
    m.Connect();
    m.RunTo(PollIntervalMs + NoReplyTimeoutMs - 1);
    EXPECT_EQ(m.link.written, Bytes{204});
    EXPECT_FALSE(m.state.noReply);
    m.RunTo(PollIntervalMs + NoReplyTimeoutMs);
    EXPECT_EQ(m.link.written, (Bytes{204, 204}));
    EXPECT_TRUE(m.state.noReply);
    EXPECT_EQ(m.notices, std::vector{MonitorNotice::NoReply});

    m.RunFor(NoReplyTimeoutMs / 2); // an answer to the second request clears the silence
    m.Answer(Reply({{1, 0x02}}));
    m.RunFor(NoReplyTimeoutMs);
    EXPECT_FALSE(m.state.noReply);
    EXPECT_EQ(OnDevicesText(m.state.image), "X1");
    EXPECT_EQ(m.notices.back(), MonitorNotice::ReplyClosed);
    EXPECT_EQ(m.link.written.size(), 2u + 1u); // the poll after the answer, nothing else
}

TEST(MonitorCycle, AfterADisconnectAtMostOneAttemptAndNoByte) {
    // Where in the cycle the line closes: waiting to poll, awaiting a reply, receiving.
    const struct {
        const char* when;
        int pollsBefore;
        std::size_t replyBytesBefore;
    } cases[] = {{"waiting", 0, 0}, {"awaiting", 1, 0}, {"receiving", 1, 5}};
    for (const auto& c : cases) {
        Monitor m;
        m.Connect();
        m.RunFor(c.pollsBefore * PollIntervalMs);
        m.Answer(Bytes(c.replyBytesBefore, 0xFF));
        const Bytes sent = m.link.written;
        const int attempts = m.link.writeCalls;
        m.link.Close();
        m.RunFor(10 * NoReplyTimeoutMs);
        EXPECT_EQ(m.link.written, sent) << c.when;
        EXPECT_LE(m.link.writeCalls - attempts, 1) << c.when;
        EXPECT_FALSE(m.state.noReply) << c.when;
    }
}

TEST(MonitorCycle, ReconnectPollsAgainWithOneRequestOutstanding) {
    Monitor m;
    m.Connect();
    m.RunFor(PollIntervalMs + 10); // a request outstanding, no answer yet
    m.link.Close();
    m.RunFor(100);
    m.Connect();
    m.RunFor(PollIntervalMs);
    EXPECT_EQ(m.link.written, (Bytes{204, 204}));
    m.RunFor(NoReplyTimeoutMs - 1); // the earlier request is not watched any more
    EXPECT_EQ(m.link.written.size(), 2u);
    m.RunFor(1);
    EXPECT_EQ(m.link.written.size(), 3u);
}
