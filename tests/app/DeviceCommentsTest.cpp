// Device comments in the window: read beside the program at Open, written at Save only when they
// changed, carried by Save As, cleared by New, edited in the Devices window, unsaved work until
// saved, and shown as the ladder's tool tips.
#include "LadderText.h"

#include "app/DevicesModel.h"
#include "app/DevicesWindow.h"
#include "app/WatchWindow.h"
#include "io/FileIO.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

using namespace torvale;

namespace {

class DeviceCommentsTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        program = Path("belt.tvl.txt");
        comments = Path("belt.comments.txt");
        WriteProgramFile(program, test::Ladder({"X0 !X1 . . . . . . . . . (Y0)"}));
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string program, comments;
};

} // namespace

TEST_F(DeviceCommentsTest, OpenReadsThemAndSaveWritesOnlyWhatChanged) {
    Write(comments, "Y0 Conveyor motor\nX0 Start button\nnonsense\n");
    mainWindow->LoadProgramFile(program);
    EXPECT_EQ(prompts.shown.back(),
              "Device comments: belt.comments.txt:\nline 3: 'nonsense' is no device (X, Y, M, S, "
              "T, C or D and a number); kept as it is");
    ASSERT_NE(CommentOf(state().comments, {'X', 0}), nullptr);
    EXPECT_EQ(*CommentOf(state().comments, {'X', 0}), "Start button");

    // Unchanged: Save leaves the file as it was, unsorted.
    const auto written = std::filesystem::last_write_time(comments);
    prompts.fileNames = {program};
    prompts.answers = {true};
    mainWindow->SaveProgram();
    EXPECT_EQ(Text(comments), "Y0 Conveyor motor\nX0 Start button\nnonsense\n");
    EXPECT_EQ(std::filesystem::last_write_time(comments), written);

    // A comment typed: unsaved work, then written in device order, the kept line after.
    mainWindow->SetDeviceComment({'X', 1}, "Stop button \xE2\x9C\x8B");
    EXPECT_TRUE(mainWindow->DocumentModified());
    EXPECT_TRUE(Main<QLabel>("StatusPanel3")->text().endsWith(" *"));
    prompts.fileNames = {program};
    prompts.answers = {true};
    mainWindow->SaveProgram();
    EXPECT_FALSE(mainWindow->DocumentModified());
    EXPECT_EQ(Text(comments),
              "X0 Start button\nX1 Stop button \xE2\x9C\x8B\nY0 Conveyor motor\nnonsense\n");

    // Save As carries them along; the program file itself holds none of them.
    prompts.fileNames = {Path("copy.tvl.txt")};
    mainWindow->SaveProgram();
    EXPECT_EQ(Text(Path("copy.comments.txt")), Text(comments));
    EXPECT_EQ(ReadProgramFile(Path("copy.tvl.txt"), nullptr), ReadProgramFile(program, nullptr));
}

TEST_F(DeviceCommentsTest, NoFileForNoCommentsAndNewClearsThem) {
    mainWindow->LoadProgramFile(program);
    prompts.fileNames = {program};
    prompts.answers = {true};
    mainWindow->SaveProgram();
    EXPECT_FALSE(FileExists(comments));

    mainWindow->SetDeviceComment({'Y', 0}, "Lamp");
    // An unsaved comment is asked about like an unsaved edit.
    prompts.saveChoices = {SaveChoice::Cancel};
    mainWindow->NewProgram();
    EXPECT_NE(CommentOf(state().comments, {'Y', 0}), nullptr);
    prompts.saveChoices = {SaveChoice::Discard};
    mainWindow->NewProgram();
    EXPECT_EQ(CommentOf(state().comments, {'Y', 0}), nullptr);
    EXPECT_FALSE(mainWindow->DocumentModified());
}

TEST_F(DeviceCommentsTest, EditedInTheDevicesWindowAndShownAsToolTips) {
    mainWindow->LoadProgramFile(program);
    mainWindow->ShowDevices();
    DevicesModel* model = mainWindow->Devices()->Model();
    ASSERT_EQ(model->rowCount(), 3); // X0, X1, Y0
    const QModelIndex x1 = model->index(1, DevicesModel::CommentColumn);
    EXPECT_TRUE(model->flags(x1) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, DevicesModel::RoleColumn)) & Qt::ItemIsEditable);
    model->setData(x1, QString::fromUtf8("Stop \xC3\xBC"), Qt::EditRole);
    EXPECT_EQ(model->index(1, DevicesModel::CommentColumn).data().toString(),
              QString::fromUtf8("Stop \xC3\xBC"));
    EXPECT_TRUE(mainWindow->DocumentModified());

    // Over the ladder: the cell's devices that have a comment.
    EXPECT_EQ(mainWindow->CommentTipAt(QPoint(25 + 51 * 1 + 20, 20)),
              QString::fromUtf8("X1 Stop \xC3\xBC"));
    EXPECT_EQ(mainWindow->CommentTipAt(QPoint(25 + 20, 20)), QString());

    // A device with a comment and no place is listed after the places.
    mainWindow->SetDeviceComment({'M', 9}, "Spare");
    mainWindow->Devices()->Refresh();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(3, DevicesModel::DeviceColumn).data().toString(), "M9");
    EXPECT_EQ(model->index(3, DevicesModel::RoleColumn).data().toString(), "not used");
    EXPECT_EQ(model->UseAt(3), nullptr);
}

TEST_F(DeviceCommentsTest, TheWatchWindowShowsThemToo) {
    mainWindow->LoadProgramFile(program);
    mainWindow->ShowWatch();
    mainWindow->AddWatchEntries("X0 Y0");
    mainWindow->SetDeviceComment({'Y', 0}, "Motor \xE2\x86\x92 belt");
    auto* table = test::FindControl<QTableWidget>(*mainWindow->Watch(), "WatchTable");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, WatchWindow::CommentColumn)->text(), "");
    EXPECT_EQ(table->item(1, WatchWindow::CommentColumn)->text(),
              QString::fromUtf8("Motor \xE2\x86\x92 belt"));
}

TEST_F(DeviceCommentsTest, ThePdfCarriesThemUnderTheElements) {
    mainWindow->LoadProgramFile(program);
    prompts.fileNames = {Path("plain.pdf")};
    mainWindow->ExportPdf();
    mainWindow->SetDeviceComment({'X', 0}, "Start button");
    mainWindow->SetDeviceComment({'Y', 0}, "Conveyor motor \xE2\x86\x92 belt");
    prompts.fileNames = {Path("named.pdf")};
    mainWindow->ExportPdf();
    ASSERT_TRUE(FileExists(Path("plain.pdf")) && FileExists(Path("named.pdf")));
    EXPECT_NE(Text(Path("plain.pdf")), Text(Path("named.pdf")));
}
