// Program > "Write to controller…" against a stand-in that prints what stcgal prints.
#include "app/FlashDialog.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "io/FileIO.h"

#include "FakePrompts.h"
#include "TempFolder.h"
#include "link/PtyPeer.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace torvale;

namespace {

const std::string StandIn = TORVALE_SOURCE_DIR "/tests/flash/stcgal-stand-in";

class FlashCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mainWindow = std::make_unique<MainWindow>(prompts, settings);
        auto& state = mainWindow->State();
        state.coreFolders = {temp.Folder().string()};
        state.flash.stcgalPath = StandIn;
        state.flash.limits.noAnswerMs = 1000;
        state.flash.limits.stopStepMs = 100;
        WriteFileAtomically(temp.Path("TorvaleForSTC89C58RD+.bin"), Bytes(6000, 0x11));
        SetCell(state.LadderRows, 0, 0, "4@0&0@X0&0&0&0@0");
        for (int c = 1; c < 11; ++c)
            SetCell(state.LadderRows, c, 0, "1@0&0@0&0&0&0@0");
        SetCell(state.LadderRows, 11, 0, "8@0&0@Y0&0&0&0@0");
        ::setenv("STAND_IN_RECORD", temp.Path("record").c_str(), 1);
        mainWindow->findChild<QComboBox*>("ComboBox1")->setCurrentText("ttyUSB7");
    }
    void Write() { mainWindow->Action("WriteToController1")->trigger(); }
    FlashDialog* Dialog() const { return mainWindow->findChild<FlashDialog*>("FlashDialog"); }
    // Until the window has said how the upload ended.
    bool WaitForTheEnd() {
        return QTest::qWaitFor([&] { return !prompts.shown.empty(); }, 20000);
    }

    FakePrompts prompts;
    test::TempFolder temp;
    Settings settings{QString::fromStdString(temp.Path("torvale.ini"))};
    std::unique_ptr<MainWindow> mainWindow;
};

TEST_F(FlashCommandTest, WithoutACurrentBuildNothingRuns) {
    Write();
    mainWindow->Action("ToolButton18")->trigger();
    SetCell(mainWindow->State().LadderRows, 0, 0, "4@0&0@X1&0&0&0@0"); // an edit after the build
    Write();
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>(2, "Write to controller: Build the program first")));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(std::ifstream(temp.Path("record")).good());
}

TEST_F(FlashCommandTest, TheBuildsImageGoesToTheChipOnThePortOfThePortBox) {
    ::setenv("STAND_IN_CASE", "done", 1);
    mainWindow->Action("ToolButton18")->trigger();
    Write();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"Write to controller: done: the program is on the chip"}));
    const Bytes image = ReadWholeFile(temp.Path("record.image"));
    ASSERT_EQ(image.size(), 6000u);
    EXPECT_EQ(Bytes(image.begin() + 5635, image.begin() + 5640), (Bytes{1, 0, 9, 16, 86}));
    const Bytes args = ReadWholeFile(temp.Path("record"));
    EXPECT_NE(std::string(args.begin(), args.end()).find("-p\n/dev/ttyUSB7\n"), std::string::npos);
}

TEST_F(FlashCommandTest, CancelStopsStcgalAndSaysSo) {
    ::setenv("STAND_IN_CASE", "hang", 1);
    mainWindow->Action("ToolButton18")->trigger();
    Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog() && Dialog()->labelText() == "writing 40 %"; },
                                10000));
    QPushButton* cancel = Dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(prompts.shown.front().rfind("Write to controller: cancelled: stcgal was stopped", 0),
              0u)
        << prompts.shown.front();
}

TEST_F(FlashCommandTest, AChipThatNeverAnswersEndsWithAdvice) {
    ::setenv("STAND_IN_CASE", "no-answer", 1);
    mainWindow->Action("ToolButton18")->trigger();
    Write();
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{
                  "Error: no answer from the chip: check the cable and cycle power"}));
}

// stcgal needs the port to itself: the monitor lets it go and comes back after.
TEST_F(FlashCommandTest, TheMonitorGivesThePortUpAndReconnectsAfterwards) {
    test::PtyPeer peer;
    ::setenv("STAND_IN_CASE", "done", 1);
    mainWindow->findChild<QComboBox*>("ComboBox1")
        ->setCurrentText(QString::fromStdString(peer.Path()));
    mainWindow->Action("ToolButton30")->trigger();
    ASSERT_TRUE(mainWindow->State().ConnectedFlag);
    mainWindow->Action("ToolButton18")->trigger();
    Write();
    EXPECT_FALSE(mainWindow->State().ConnectedFlag);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"Write to controller: done: the program is on the chip"}));
    EXPECT_TRUE(mainWindow->State().ConnectedFlag);
    const Bytes args = ReadWholeFile(temp.Path("record"));
    EXPECT_NE(std::string(args.begin(), args.end()).find("-p\n" + peer.Path() + "\n"),
              std::string::npos);
}

} // namespace

namespace {

// The protocol chosen in the menu is the next upload's and the next start's.
TEST(FlashPreferences, TheProtocolIsRememberedAndABadStoredValueFallsBack) {
    test::TempFolder temp;
    const QString file = QString::fromStdString(temp.Path("torvale.ini"));
    FakePrompts prompts;
    {
        Settings settings(file);
        MainWindow window(prompts, settings);
        EXPECT_EQ(window.State().flash.protocol, StcgalProtocol::Stc89);
        window.Action("FlashProtocol_stc89a")->trigger();
        EXPECT_EQ(window.State().flash.protocol, StcgalProtocol::Stc89a);
    }
    {
        Settings settings(file);
        MainWindow window(prompts, settings);
        EXPECT_EQ(window.State().flash.protocol, StcgalProtocol::Stc89a);
        EXPECT_TRUE(window.Action("FlashProtocol_stc89a")->isChecked());
        settings.SetValue(setting::FlashProtocol, QString("stc15"));
        settings.SetValue(setting::UploadBaud, 7);
    }
    Settings settings(file);
    MainWindow window(prompts, settings);
    EXPECT_EQ(window.State().flash.protocol, StcgalProtocol::Stc89);
    EXPECT_EQ(window.State().flash.uploadBaud, DefaultUploadBaud);
}

} // namespace
