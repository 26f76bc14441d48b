#include "serial/Comm.h"

#include "TempFolder.h"
#include "link/PtyPeer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

using namespace torvale;
using torvale::test::OpenDescriptors;
using torvale::test::PtyPeer;
using torvale::test::TempFolder;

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
    TempFolder temp;
    std::filesystem::create_directory(temp.Path("folder"));
    std::ofstream(temp.Path("file")) << "not a line";
    const struct {
        std::string name;
        int baud;
        std::string reason;
    } cases[] = {
        {"COM1", 9600, "COM1: no such port"},
        {"/dev/torvale-no-such-port", 9600, "/dev/torvale-no-such-port: no such port"},
        {"COM1", 0, "COM1: no such baud rate 0"},
        {"/dev/null", 9600, "/dev/null: not a serial port"},
        {temp.Path("folder"), 9600, temp.Path("folder") + ": not a serial port"},
        {temp.Path("file"), 9600, temp.Path("file") + ": not a serial port"},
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

TEST(Comm, APortInUseOrForbiddenSaysSo) {
    PtyPeer peer;
    Comm first;
    ASSERT_TRUE(first.Open(peer.Path(), 9600)) << first.LastError();
    Comm second;
    EXPECT_FALSE(second.Open(peer.Path(), 9600));
    EXPECT_EQ(second.LastError(), peer.Path() + ": in use by another program");
    first.Close();

    // A user outside the device's group: as root, the open runs in a child that
    // gives up root first.
    ASSERT_EQ(chmod(peer.DevicePath().c_str(), 0), 0);
    ASSERT_EQ(chmod(std::filesystem::path(peer.Path()).parent_path().c_str(), 0755), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        Comm comm;
        const std::string reason = comm.Open(peer.Path(), 9600) ? "opened" : comm.LastError();
        (void)!write(pipeEnds[1], reason.data(), reason.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string reason;
    char chunk[256];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        reason.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(reason, peer.Path() + ": permission denied: add yourself to the dialout group "
                                    "(sudo usermod -aG dialout $USER) and log in again");
}

TEST(Comm, APortThatGoesAwayIsClosedWithItsReason) {
    PtyPeer peer;
    Comm comm;
    QSignalSpy lost(&comm, &Comm::Lost);
    ASSERT_TRUE(comm.Open(peer.Path(), 9600));
    peer.HangUp(); // the device node goes with the controller's end, as a pulled adapter's does
    ASSERT_TRUE(lost.wait(3000));
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.LastError(), peer.Path() + ": the port went away (the device was removed)");
}
