#include "MainWindowFixture.h"

#include "app/TimingChartWindow.h"
#include "link/DebugFrames.h"
#include "link/MonitorCycle.h"
#include "link/PtyPeer.h"
#include "target/RuntimeCore.h"
#include "view/Canvas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>

using namespace torvale;
using namespace torvale::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

class LinkCommands : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto paint = Surface()->OnPaint;
        Surface()->OnPaint = [this, paint](Canvas& canvas) {
            ++paints;
            paint(canvas);
        };
    }

    QAction* ConnectButton() { return mainWindow->Action("ToolButton30"); }
    QAction* DisconnectButton() { return mainWindow->Action("ToolButton31"); }
    QString StatusText() { return Main<QLabel>("StatusPanel2")->text(); }
    const QTimer* Timer(const char* name) { return Main<QTimer>(name); }

    void ConnectTo(const std::string& port, const char* baud = "9600") {
        Main<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(port));
        Main<QComboBox>("ComboBox2")->setEditText(baud);
        ConnectButton()->trigger();
    }
    // The next request byte; a connect asks who the controller is first, and asks again
    // unanswered, which a controller not ours ignores, as this one does.
    static Bytes NextRequest(PtyPeer& peer) {
        const Bytes identify = RequestFrame(IdentifyRequest());
        Bytes bytes = peer.Receive(1);
        while (!bytes.empty() && bytes[0] == FrameStart) {
            if (bytes.size() < identify.size()) {
                const Bytes rest = peer.Receive(identify.size() - bytes.size());
                bytes.insert(bytes.end(), rest.begin(), rest.end());
            }
            EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + std::min(bytes.size(), identify.size())),
                      identify);
            bytes.erase(bytes.begin(), bytes.begin() + std::min(bytes.size(), identify.size()));
            if (bytes.empty()) bytes = peer.Receive(1);
        }
        return bytes;
    }
    // Answers the next request with these devices on; false when no request came or
    // the reply was not painted.
    bool Answer(PtyPeer& peer, const char* operand) {
        if (NextRequest(peer) != Bytes{MonitorRequest}) return false;
        MonitorImage image;
        SetDevice(image, operand, true);
        const auto states = EncodeReplyStates(image);
        peer.Send(Bytes(states.begin(), states.end()));
        const int before = paints;
        return QTest::qWaitFor(
            [&] { return DeviceOn(state().monitor.image, operand) && paints > before; }, 3000);
    }

    int paints = 0;
};

} // namespace

TEST_F(LinkCommands, StartsDisconnectedWithThePortSettingsShown) {
    EXPECT_TRUE(ConnectButton()->isEnabled());
    EXPECT_FALSE(DisconnectButton()->isEnabled());
    EXPECT_FALSE(state().ConnectedFlag);
    const struct {
        const char* box;
        const char* text;
        QStringList firstItems;
        bool enabled;
    } boxes[] = {
        {"ComboBox1", "COM1", {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}, true},
        {"ComboBox2",
         "9600",
         {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
          "115200"},
         true},
        {"ComboBox3", "None", {"NONE", "ODD", "EVEN", "MARK", "SPACE"}, false},
        {"ComboBox4", "8", {"5", "6", "7", "8"}, false},
        {"ComboBox5", "1", {"1", "2"}, false},
    };
    for (const auto& b : boxes) {
        auto* box = Main<QComboBox>(b.box);
        EXPECT_EQ(box->currentText(), b.text) << b.box;
        EXPECT_TRUE(box->isEditable()) << b.box;
        EXPECT_EQ(box->isEnabled(), b.enabled) << b.box;
        QStringList items;
        for (int i = 0; i < b.firstItems.size() && i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, b.firstItems) << b.box;
    }
    for (const char* timer : {"TimerFor51", "TimerFor51Polls", "Timer1", "Timer2", "Timer3"})
        EXPECT_FALSE(Timer(timer)->isActive()) << timer;
}

TEST_F(LinkCommands, ConnectPollsAndLightsTheStatesThenDisconnectStops) {
    PtyPeer peer;
    ConnectTo(peer.Path());
    EXPECT_TRUE(state().ConnectedFlag);
    EXPECT_FALSE(ConnectButton()->isEnabled());
    EXPECT_TRUE(DisconnectButton()->isEnabled());
    EXPECT_EQ(StatusText(), "");
    ASSERT_TRUE(Answer(peer, "X0"));
    ASSERT_TRUE(Answer(peer, "M40"));
    EXPECT_FALSE(DeviceOn(state().monitor.image, "X0"));
    // A controller that never identified itself offers no debug command.
    EXPECT_EQ(mainWindow->OurController(), nullptr);
    QMenu* popup = Main<QMenu>("PopupMenu1");
    emit popup->aboutToShow();
    for (const char* debugCommand : {"ForceOn1", "ForceOff1", "Release1"})
        EXPECT_FALSE(mainWindow->Action(debugCommand)->isVisible()) << debugCommand;
    EXPECT_FALSE(mainWindow->Action("ReleaseAll1")->isVisible());

    DisconnectButton()->trigger();
    EXPECT_TRUE(prompts.shown.empty()); // no forces to ask about
    EXPECT_FALSE(state().ConnectedFlag);
    EXPECT_TRUE(ConnectButton()->isEnabled());
    EXPECT_FALSE(DisconnectButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().monitor.TimerFor51Polls.enabled; }, 3000));
    EXPECT_EQ(peer.Pending(), Bytes{});                  // nothing leaves the closed port
    EXPECT_TRUE(DeviceOn(state().monitor.image, "M40")); // kept until the next decode

    ConnectTo(peer.Path());
    ASSERT_TRUE(Answer(peer, "S33"));
    for (const char* timer : {"Timer1", "Timer2", "Timer3"}) // no Modbus frame went out
        EXPECT_FALSE(Timer(timer)->isActive()) << timer;
    EXPECT_EQ(peer.Pending(), Bytes{});
}

TEST_F(LinkCommands, AFailedOpenShowsWhyAndStaysDisconnected) {
    const struct {
        const char* port;
        const char* baud;
        QString status;
        std::vector<std::string> boxes;
    } cases[] = {
        {"COM1", "96OO", "", {"Error: '96OO' is not a valid integer value"}},
        {"COM1", "9600", "COM1: no such port", {}},
        {"/dev/torvale-no-such-port", "9600", "/dev/torvale-no-such-port: no such port", {}},
    };
    for (const auto& c : cases) {
        prompts.shown.clear();
        ConnectTo(c.port, c.baud);
        EXPECT_EQ(StatusText().toStdString(), c.status.toStdString()) << c.port;
        EXPECT_EQ(prompts.shown, c.boxes) << c.port;
        EXPECT_FALSE(state().ConnectedFlag);
        EXPECT_TRUE(ConnectButton()->isEnabled());
        EXPECT_FALSE(DisconnectButton()->isEnabled());
        EXPECT_FALSE(Timer("TimerFor51Polls")->isActive());
    }
}

// A dead line paints the ladder plain, as when disconnected, until a reply lights it again.
TEST_F(LinkCommands, ASilentControllerIsShownUntilItAnswers) {
    PtyPeer peer;
    ConnectTo(peer.Path());
    ASSERT_TRUE(Answer(peer, "Y3"));
    EXPECT_EQ(mainWindow->ShownImage(), &state().monitor.image);
    ASSERT_EQ(NextRequest(peer), Bytes{MonitorRequest}); // and left unanswered
    const int before = paints;
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText() == NoReplyText; }, 3000));
    EXPECT_TRUE(state().ConnectedFlag);
    EXPECT_EQ(mainWindow->ShownImage(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > before; }, 3000));
    ASSERT_TRUE(Answer(peer, "Y3")); // the request sent again is answered
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(mainWindow->ShownImage(), &state().monitor.image);
}

TEST_F(LinkCommands, APortThatGoesAwayDisconnectsWithTheReason) {
    PtyPeer peer;
    ConnectTo(peer.Path());
    ASSERT_TRUE(Answer(peer, "X2"));
    peer.HangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().ConnectedFlag; }, 3000));
    EXPECT_EQ(StatusText().toStdString(),
              peer.Path() + ": the port went away (the device was removed)");
    EXPECT_TRUE(ConnectButton()->isEnabled());
    EXPECT_FALSE(DisconnectButton()->isEnabled());
}

TEST_F(LinkCommands, ClosingTheWindowClosesThePort) {
    PtyPeer peer;
    const int before = OpenDescriptors(peer.DevicePath());
    ConnectTo(peer.Path());
    EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before + 1);
    TearDown();
    EXPECT_EQ(OpenDescriptors(peer.DevicePath()), before);
}

// The timing chart of a real controller: its replies, as they came.
TEST_F(LinkCommands, TheTimingChartRecordsTheControllersReplies) {
    PtyPeer peer;
    ConnectTo(peer.Path());
    ASSERT_TRUE(Answer(peer, "X0"));
    mainWindow->Action("TimingChart1")->trigger();
    TimingChartWindow* chart = mainWindow->TimingChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->History(), nullptr);
    ASSERT_TRUE(Answer(peer, "M40"));
    const ChangeRecorder& history = *chart->History();
    EXPECT_EQ(history.StartValue(0), 1); // X0 in the first reply
    ASSERT_EQ(history.Changes(32 + 40).size(), 1u);
    EXPECT_EQ(history.ValueAt(0, history.EndMs()), 0);
    EXPECT_GE(history.EndMs(), history.StartMs() + 100); // a poll every 200 ms after a reply
    chart->Refresh();
    EXPECT_EQ(chart->Signals(), (std::vector<int>{0, 72})); // X0 and M40

    DisconnectButton()->trigger();
    ConnectTo(peer.Path());
    EXPECT_NE(chart->History(), &history); // a new connection, a new history
    EXPECT_TRUE(chart->History()->Empty());
}
