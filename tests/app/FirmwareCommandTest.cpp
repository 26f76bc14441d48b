#include "app/MainWindow.h"
#include "app/Settings.h"
#include "io/FileIO.h"

#include "FakePrompts.h"
#include "TempFolder.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class FirmwareCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mainWindow = std::make_unique<MainWindow>(prompts, settings);
        mainWindow->State().coreFolders = {temp.Folder().string()};
        SetCell(mainWindow->State().LadderRows, 0, 0, "4@0&0@X0&0&0&0@0");
        for (int c = 1; c < 11; ++c)
            SetCell(mainWindow->State().LadderRows, c, 0, "1@0&0@0&0&0&0@0");
        SetCell(mainWindow->State().LadderRows, 11, 0, "8@0&0@Y0&0&0&0@0");
    }
    void TearDown() override { mainWindow.reset(); }
    std::string Path(const char* name) const { return temp.Path(name); }
    void WriteCore(std::size_t size) {
        WriteFileAtomically(Path("TorvaleForSTC89C58RD+.bin"), Bytes(size, 0x11));
    }
    void Program() { mainWindow->Action("ForSTC89C58RD1")->trigger(); }
    void Build() { mainWindow->Action("ToolButton18")->trigger(); }
    // The one message line Program adds under the build of a rung with this
    // coil cell; the image is still written.
    QString LineProgramAdds(const char* coil) {
        WriteCore(8000);
        SetCell(mainWindow->State().LadderRows, 11, 0, coil);
        Build();
        auto* messages = mainWindow->findChild<QListWidget*>("compilerList");
        EXPECT_TRUE(messages);
        if (!messages) return {};
        const int buildLines = messages->count();
        prompts.fileNames = {Path("out.bin")};
        Program();
        EXPECT_EQ(messages->count(), buildLines + 1);
        EXPECT_TRUE(fs::exists(Path("out.bin")));
        return messages->count() > buildLines ? messages->item(buildLines)->text() : QString();
    }

    test::TempFolder temp;
    Settings settings{QString::fromStdString(temp.Path("torvale.ini"))};
    FakePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

TEST_F(FirmwareCommandTest, OnlyTheBuildOfTheLadderShownIsWritten) {
    WriteCore(8000);
    WriteProgramFile(Path("other.txt"), {mainWindow->State().LadderRows[0], EmptyRow()});
    const struct {
        const char* before;
        std::function<void()> step;
    } cases[] = {
        {"no build", [] {}},
        {"an edit after the build",
         [&] {
             Build();
             SetCell(mainWindow->State().LadderRows, 11, 0, "8@0&0@Y1&0&0&0@0");
         }},
        {"a failed build after an edit",
         [&] {
             Build();
             SetCell(mainWindow->State().LadderRows, 5, 0, "0@0&0@0&0&0&0@0");
             Build();
         }},
        {"another program opened",
         [&] {
             Build();
             prompts.fileNames = {Path("other.txt")};
             mainWindow->Action("OpenFile1")->trigger();
         }},
    };
    for (const auto& c : cases) {
        SetUp(); // a window of its own for each case
        c.step();
        prompts.shown.clear();
        prompts.fileNames = {Path("out.bin")};
        Program();
        EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Program: Build the program first"}))
            << c.before;
        EXPECT_EQ(prompts.fileNames.size(), 1u) << c.before << ": no dialog";
        EXPECT_FALSE(fs::exists(Path("out.bin"))) << c.before;
    }
    // The opened program shows nothing of the build before it.
    EXPECT_EQ(mainWindow->findChild<QListWidget*>("compilerList")->count(), 0);
    EXPECT_TRUE(mainWindow->State().build.RungSteps.empty());

    Build();
    Program();
    EXPECT_EQ(ReadWholeFile(Path("out.bin")).size(), 8000u);
    EXPECT_EQ(mainWindow->findChild<QLabel*>("StatusPanel2")->text().toStdString(),
              "wrote " + Path("out.bin") + ": 5 bytes of byte code");
}

TEST_F(FirmwareCommandTest, MissingCoreIsReportedBeforeAnyDialog) {
    Build();
    prompts.fileNames = {Path("out.bin")};
    Program();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Error: No FileExists\n" +
                                                       Path("TorvaleForSTC89C58RD+.bin")}));
    EXPECT_EQ(prompts.fileNames.size(), 1u);
}

// An installed Torvale has no core beside its executable, only in its data folder.
TEST_F(FirmwareCommandTest, TheCoreIsTakenFromTheInstalledDataFolderWhenNoneLiesBeside) {
    const fs::path installed = temp.Folder() / "share";
    fs::create_directory(installed);
    WriteFileAtomically((installed / "TorvaleForSTC89C58RD+.bin").string(), Bytes(6000, 0x22));
    mainWindow->State().coreFolders = {temp.Folder().string(), installed.string()};
    Build();
    prompts.fileNames = {Path("out.bin")};
    Program();
    EXPECT_TRUE(prompts.shown.empty());
    const Bytes image = ReadWholeFile(Path("out.bin"));
    ASSERT_EQ(image.size(), 6000u);
    EXPECT_EQ(image[0], 0x22);
    EXPECT_EQ(Bytes(image.begin() + 5635, image.begin() + 5640), (Bytes{1, 0, 9, 16, 86}));
}

TEST_F(FirmwareCommandTest, ImageIsSavedAndGuardedByTheOverwriteQuestion) {
    WriteCore(8000);
    Build();
    prompts.fileNames = {Path("out.bin")};
    Program();
    EXPECT_TRUE(prompts.shown.empty());
    const Bytes image = ReadWholeFile(Path("out.bin"));
    ASSERT_EQ(image.size(), 8000u);
    EXPECT_EQ(Bytes(image.begin() + 5635, image.begin() + 5640), (Bytes{1, 0, 9, 16, 86}));
    EXPECT_EQ(mainWindow->State().byteCode, (ByteCode{1, 0, 9, 16, 86}));
    EXPECT_EQ(mainWindow->State().SaveDialog2.lastName, Path("out.bin"));

    WriteFileAtomically(Path("out.bin"), Bytes{1, 2, 3});
    prompts.fileNames = {Path("out.bin")};
    prompts.answers = {false};
    Program();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Save Comfirm: FileExists! Cover it?",
                                                       "Save Comfirm: File not save"}));
    EXPECT_EQ(ReadWholeFile(Path("out.bin")), (Bytes{1, 2, 3}));

    prompts.fileNames = {Path("out.bin")};
    prompts.answers = {true};
    Program();
    EXPECT_EQ(ReadWholeFile(Path("out.bin")), image);

    prompts.fileNames = {std::nullopt}; // cancelled: nothing is written
    fs::remove(Path("out.bin"));
    Program();
    EXPECT_FALSE(fs::exists(Path("out.bin")));
}

TEST_F(FirmwareCommandTest, TooLargeProgramsAndBadOperandsStopBeforeTheDialog) {
    WriteCore(8000);
    // 1100 rungs of LD X0, OUT Y0 make 4400 bytes: more than the 4096 of the user area.
    mainWindow->State().LadderRows.assign(1100, mainWindow->State().LadderRows[0]);
    mainWindow->State().editor.EndLine = 1100;
    Build();
    ASSERT_TRUE(mainWindow->State().build.BuildReady);
    prompts.fileNames = {Path("big.bin")};
    Program();
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Alarm: user_PRo_size_place toobig"}));
    EXPECT_FALSE(fs::exists(Path("big.bin")));

    prompts.shown.clear();
    mainWindow->State().LadderRows.resize(1);
    mainWindow->State().editor.EndLine = 1;
    SetCell(mainWindow->State().LadderRows, 0, 0, "4@0&0@X1A&0&0&0@0");
    Build();
    Program();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("'X1A' is not a valid integer value"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("big.bin")));
}

TEST_F(FirmwareCommandTest, OperandsThatActOnNothingAreListedUnderTheBuild) {
    EXPECT_EQ(LineProgramAdds("9@0&0@SET&T0&0&0@0"),
              "step 1, SET T0: SET cannot set T devices; it acts on nothing");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FirmwareCommandTest, CmpIsListedUnderTheBuildWithItsStep) {
    const QString line = LineProgramAdds("16@0&0@CMP&D1&#5&M0@0");
    EXPECT_EQ(line.left(43), "step 1, CMP D1 #5 M0: CMP has no result in ");
    EXPECT_TRUE(line.contains("use the compare contacts"));
}

TEST_F(FirmwareCommandTest, TheCoreMustBeARuntimeCore) {
    Build();
    // A program file where the core belongs: its image would run nothing.
    WriteProgramFile(Path("TorvaleForSTC89C58RD+.bin"), mainWindow->State().LadderRows);
    prompts.fileNames = {Path("out.bin")};
    Program();
    EXPECT_EQ(prompts.shown,
              (std::vector<std::string>{"Error: '" + Path("TorvaleForSTC89C58RD+.bin") +
                                        "' is a Torvale program file, not a runtime core image "
                                        "(TorvaleForSTC89C58RD+.bin)"}));
    EXPECT_FALSE(fs::exists(Path("out.bin")));

    // The core itself, or a link to it, is never the image's file.
    WriteCore(8000);
    fs::create_symlink(Path("TorvaleForSTC89C58RD+.bin"), Path("link.bin"));
    for (const char* name : {"TorvaleForSTC89C58RD+.bin", "link.bin"}) {
        prompts.shown.clear();
        prompts.fileNames = {Path(name)};
        prompts.answers = {true};
        Program();
        EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Error: '" + Path(name) +
                                                           "' is the core image itself; give "
                                                           "another file to write"}));
        EXPECT_EQ(ReadWholeFile(Path("TorvaleForSTC89C58RD+.bin")), Bytes(8000, 0x11));
    }

    // A core shorter than the user area's offset is written, under a warning.
    prompts.shown.clear();
    WriteCore(100);
    prompts.fileNames = {Path("out.bin")};
    Program();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(ReadWholeFile(Path("out.bin")).size(), 5640u);
    auto* messages = mainWindow->findChild<QListWidget*>("compilerList");
    EXPECT_NE(messages->item(messages->count() - 1)
                  ->text()
                  .toStdString()
                  .find("has 100 bytes, fewer than the 5635 before the user area"),
              std::string::npos);
}
