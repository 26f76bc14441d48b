#include "serial/Comm.h"

#include "link/PtyPeer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <termios.h>

using namespace torvale;
using torvale::test::OpenDescriptors;
using torvale::test::PtyPeer;

TEST(Comm, OpensATypedPathAtTheRateWithFixedFraming) {
    const struct {
        int baud;
        speed_t speed;
    } cases[] = {{300, B300}, {9600, B9600}, {19200, B19200}, {115200, B115200}};
    for (const auto& c : cases) {
        PtyPeer peer;
        Comm comm;
        ASSERT_TRUE(comm.Open(peer.Path(), c.baud)) << comm.LastError();
        EXPECT_TRUE(comm.IsOpen());
        EXPECT_EQ(comm.LastError(), "");
        EXPECT_FALSE(comm.LowLatency()); // a pseudo-terminal has no driver to ask
        termios settings{};
        ASSERT_EQ(tcgetattr(peer.DeviceFd(), &settings), 0);
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.baud;
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_FALSE(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS));
        EXPECT_FALSE(settings.c_iflag & (IXON | IXOFF | INPCK));
    }
}

TEST(Comm, BytesArriveOneAtATimeInOrder) {
    PtyPeer peer;
    Comm comm;
    std::vector<std::uint8_t> delivered;
    comm.SetReceiver([&](std::uint8_t byte) { delivered.push_back(byte); });
    ASSERT_TRUE(comm.Open(peer.Path(), 9600)) << comm.LastError();
    std::vector<std::uint8_t> sent(600);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(i * 7);
    sent[3] = 0; // null bytes are data like any other
    peer.Send(sent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() >= sent.size(); }, 3000));
    EXPECT_EQ(delivered, sent);

    const std::uint8_t request[] = {204};
    EXPECT_TRUE(comm.Write(request, 1));
    EXPECT_EQ(peer.Receive(1), std::vector<std::uint8_t>{204});
}

TEST(Comm, AFailedOpenKeepsTheReason) {
    const struct {
        std::string name;
        int baud;
        std::string reason;
    } cases[] = {
        {"COM1", 9600, "COM1: no such port"},
        {"/dev/torvale-no-such-port", 9600, "/dev/torvale-no-such-port: no such port"},
        {"COM1", 0, "COM1: no such baud rate 0"},
    };
    for (const auto& c : cases) {
        Comm comm;
        EXPECT_FALSE(comm.Open(c.name, c.baud));
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_EQ(comm.LastError(), c.reason);
        const std::uint8_t byte = 204;
        EXPECT_FALSE(comm.Write(&byte, 1));
    }
}

// The serial library locks a port by its name in a folder the whole machine shares.
TEST(Comm, ANameAnotherProgramHoldsDoesNotStandInTheWay) {
    PtyPeer peer;
    // Another program on its own /dev/pts/N: the test's line has a name of its own.
    Comm other;
    ASSERT_TRUE(other.Open(peer.DevicePath(), 9600)) << other.LastError();
    Comm comm;
    EXPECT_TRUE(comm.Open(peer.Path(), 9600)) << comm.LastError();

    // A port that is not there is named so even while its name is locked.
    comm.Close();
    ASSERT_TRUE(comm.Open(peer.Path(), 9600));
    ASSERT_EQ(unlink(peer.Path().c_str()), 0);
    Comm late;
    EXPECT_FALSE(late.Open(peer.Path(), 9600));
    EXPECT_EQ(late.LastError(), peer.Path() + ": no such port");
}

TEST(Comm, CloseAndDestructionReleaseThePort) {
    PtyPeer peer;
    const int before = OpenDescriptors(peer.DevicePath());
    {
        Comm comm;
        ASSERT_TRUE(comm.Open(peer.Path(), 9600));
        EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before + 1);
        EXPECT_TRUE(comm.Open(peer.Path(), 9600)); // already open: stays open
        EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before + 1);
        comm.Close();
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_EQ(comm.LastError(), "");
        EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before);
        const std::uint8_t byte = 204;
        EXPECT_FALSE(comm.Write(&byte, 1));
        comm.Close(); // closing a closed port does nothing
        ASSERT_TRUE(comm.Open(peer.Path(), 9600));
    }
    EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before);
}

TEST(Comm, APortThatGoesAwayIsClosedWithItsReason) {
    PtyPeer peer;
    Comm comm;
    QSignalSpy lost(&comm, &Comm::Lost);
    ASSERT_TRUE(comm.Open(peer.Path(), 9600));
    peer.HangUp();
    ASSERT_TRUE(lost.wait(3000));
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.LastError().rfind(peer.Path() + ": the port went away", 0), 0u)
        << comm.LastError();
}
