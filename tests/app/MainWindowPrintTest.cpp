// The main window's Export PDF: the whole ladder as pages, beside the program, errors told.
#include "MainWindowFixture.h"

#include "io/FileIO.h"

#include <QAction>

#include <filesystem>
#include <fstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class MainWindowPrintTest : public test::MainWindowFixture {};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(MainWindowPrintTest, ExportPdfWritesEveryRowOnPagesBesideTheProgram) {
    // 40 rows and the END row: two A4 pages of 26.
    WriteProgramFile(Path("conveyor.txt"), RowList(40, EmptyRow()));
    prompts.fileNames = {Path("conveyor.txt")};
    mainWindow->Action("OpenFile1")->trigger();
    ASSERT_EQ(state().editor.EndLine, 40);

    prompts.fileNames = {std::nullopt}; // cancelled: nothing written
    mainWindow->Action("ExportPdf1")->trigger();
    EXPECT_EQ(state().pdfDialog.lastName, Path("conveyor.pdf"));
    EXPECT_FALSE(fs::exists(Path("conveyor.pdf")));

    prompts.fileNames = {Path("conveyor.pdf")};
    mainWindow->Action("ExportPdf1")->trigger();
    EXPECT_TRUE(prompts.shown.empty());
    const std::string pdf = FileText(Path("conveyor.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    const auto pages = pdf.find("/Count ", pdf.find("/Type /Pages"));
    ASSERT_NE(pages, std::string::npos);
    EXPECT_EQ(std::stoi(pdf.substr(pages + 7)), 2);

    // An existing file is covered only when the user says so, as a save is.
    prompts.fileNames = {Path("conveyor.pdf")};
    prompts.answers = {false};
    mainWindow->Action("ExportPdf1")->trigger();
    EXPECT_EQ(FileText(Path("conveyor.pdf")), pdf);

    prompts.shown.clear();
    prompts.fileNames = {Path("no-such-folder/conveyor.pdf")};
    mainWindow->Action("ExportPdf1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("Error: cannot write"), std::string::npos) << prompts.shown[0];
}
