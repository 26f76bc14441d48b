// The test text form first: Qt's headers define "slots".
#include "LadderText.h"

#include "cli/Cli.h"
#include "compiler/Build.h"
#include "io/FileIO.h"
#include "link/MonitorImage.h"
#include "view/PictureFile.h"
#include "view/RenderLadder.h"

#include "CommandFixture.h"

#include <QBuffer>
#include <QImage>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class RenderCommand : public test::CommandFixture<&cli::RunCli> {
  protected:
    QImage Picture(const char* name) const { return QImage(QString::fromStdString(Path(name))); }
};

// 100 rows of rungs one to four rows high, so rungs and vertical links cross
// the borders of the stripes the picture is painted in.
RowList TallLadder() {
    const std::vector<std::vector<std::string>> rungs = {
        {"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . .", "|X3 . . . . . . . . . . ."},
        {"X0 - - - - - - - - - - (Y0)", ". . . . . |. X1 - - - - (Y1)"},
        {"A B - - - - - - - - - (Y0)", "C |E . . . . . . . . . .", "|D . . . . . . . . . . ."},
        {"X0 - - - - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)",
         ". . |. - - - - - - - - (Y2)", ". . |. - - - - - - - - (Y3)"},
        {"=D0,K5 - - - - - - - - - - (T0,K10)"},
        {". . . . . . . . . . . ."},
    };
    std::vector<std::string> text;
    for (std::size_t i = 0; text.size() < 100; ++i)
        for (const auto& row : rungs[i % rungs.size()])
            if (text.size() < 100) text.push_back(row);
    return test::Ladder(text);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(RenderCommand, StripesGiveThePixelsAndBytesOfTheWholeSurface) {
    const RowList rows = TallLadder();
    WriteProgramFile(Path("p.txt"), rows);
    EditorState editor = test::EditorOf(rows);
    editor.CursorCol = 4;
    editor.CursorRow = 33;
    BuildState build;
    ASSERT_TRUE(BuildProgram(rows, editor, build));
    const struct {
        std::vector<std::string> options;
        bool connected;
    } cases[] = {
        {{"--build", "--cursor", "4,33"}, false},
        {{"--build", "--cursor", "4,33", "--on", "X0,X2,M0"}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"render", Path("p.txt"), Path("s.png"), "--force"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args), cli::ExitOk) << err.str();
        MonitorImage on;
        for (const char* device : {"X0", "X2", "M0"})
            SetDevice(on, device, true);
        const QImage whole = RenderLadder(rows, editor, build, c.connected ? &on : nullptr);
        EXPECT_EQ(Picture("s.png"), whole) << "connected " << c.connected;

        // The file holds the bytes Qt's own PNG writer gives for the whole picture.
        QByteArray saved;
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(whole.save(&buffer, "PNG"));
        EXPECT_EQ(FileText(Path("s.png")), saved.toStdString()) << "connected " << c.connected;

        // A part is the same rows of the whole picture.
        args.insert(args.end(), {"--rows", "30-64"});
        args[2] = Path("part.png");
        ASSERT_EQ(Run(args), cli::ExitOk) << err.str();
        EXPECT_EQ(Picture("part.png"), whole.copy(0, 30 * 41, 708, 35 * 41));
    }
    EXPECT_EQ(err.str(), ""); // no progress line when stderr is no terminal
}

TEST_F(RenderCommand, RowsMustBeARangeOfTheLadder) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    ASSERT_EQ(Run({"render", Path("p.txt"), Path("end.png"), "--rows", "3-3"}), cli::ExitOk);
    EXPECT_EQ(Picture("end.png").size(), QSize(708, 41)); // the END row alone
    for (const char* bad : {"4-4", "2-1", "-1-2", "1", "a-b", "1-2-3"}) {
        EXPECT_EQ(Run({"render", Path("p.txt"), Path("bad.png"), "--rows", bad}), cli::ExitUsage)
            << bad;
        EXPECT_NE(err.str().find("--rows"), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(RenderCommand, AnExistingPictureIsReplacedOnlyWithForceAndNeverTheProgram) {
    WriteProgramFile(Path("p.png"), {EmptyRow()});
    const std::string program = FileText(Path("p.png"));
    std::ofstream(Path("old.png")) << "keep";

    const struct {
        const char* target;
        bool force;
        int exit;
        const char* says;
    } cases[] = {
        {"old.png", false, cli::ExitFileError, "exists; give --force"},
        {"p.png", false, cli::ExitFileError, "is the program itself"},
        {"p.png", true, cli::ExitFileError, "is the program itself"},
        {"old.png", true, cli::ExitOk, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"render", Path("p.png"), Path(c.target)};
        if (c.force) args.push_back("--force");
        EXPECT_EQ(Run(args), c.exit) << c.target << " " << c.force;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(FileText(Path("p.png")), program);
    }
    EXPECT_EQ(Picture("old.png").size(), QSize(708, 2 * 41));
    // The same file under another name is the program too.
    EXPECT_EQ(Run({"render", Path("p.png"), temp.Path(".") + "/p.png", "--force"}),
              cli::ExitFileError);
    EXPECT_EQ(FileText(Path("p.png")), program);
}

TEST_F(RenderCommand, TheExtensionNamesTheFormat) {
    WriteProgramFile(Path("p.txt"), test::Ladder({"X0 - - - - - - - - - - (Y0)"}));
    ASSERT_EQ(Run({"render", Path("p.txt"), Path("whole.png")}), cli::ExitOk);
    const QImage whole = Picture("whole.png");
    const struct {
        const char* name;
        std::string magic;
        bool lossless;
    } cases[] = {
        {"p.bmp", "BM", true},
        {"p.PPM", "P6\n708 82\n255\n", true},
        {"p.jpg", "\xFF\xD8\xFF", false},
        {"p.JPEG", "\xFF\xD8\xFF", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run({"render", Path("p.txt"), Path(c.name)}), cli::ExitOk) << c.name << err.str();
        EXPECT_EQ(FileText(Path(c.name)).substr(0, c.magic.size()), c.magic) << c.name;
        const QImage image = Picture(c.name).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.size(), whole.size()) << c.name;
        if (c.lossless) {
            EXPECT_EQ(image, whole) << c.name;
        }
    }
    for (const char* other : {"p.gif", "p.txt.", "p", "p.png.tmp"}) {
        EXPECT_EQ(Run({"render", Path("p.txt"), Path(other)}), cli::ExitUsage) << other;
        EXPECT_NE(err.str().find("png, bmp, jpg, ppm, or a pdf"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(Path(other))) << other;
    }
}

// The pages a PDF says it has, from its page tree.
int PdfPageCount(const std::string& pdf) {
    const auto at = pdf.find("/Type /Pages");
    const auto count = pdf.find("/Count ", at);
    if (at == std::string::npos || count == std::string::npos) return -1;
    return std::stoi(pdf.substr(count + 7));
}

TEST_F(RenderCommand, APdfPagesTheRowsItIsAskedFor) {
    WriteProgramFile(Path("tall.txt"), TallLadder());
    const struct {
        const char* name;
        std::vector<std::string> options;
        int pages;
    } cases[] = {
        // 101 rows, the END row too, at 26 an A4 page.
        {"all.pdf", {}, 4},
        {"UPPER.PDF", {"--build", "--cursor", "3,40"}, 4},
        {"part.pdf", {"--rows", "26-51"}, 1},
        {"one.pdf", {"--rows", "100-100", "--on", "X0"}, 1},
        {"two.pdf", {"--rows", "0-26"}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"render", Path("tall.txt"), Path(c.name)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args), cli::ExitOk) << c.name << err.str();
        const std::string pdf = FileText(Path(c.name));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << c.name;
        EXPECT_EQ(PdfPageCount(pdf), c.pages) << c.name;
        // Kept exact: no JPEG of the sheets, and nothing for the viewer to smooth.
        EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos) << c.name;
        EXPECT_EQ(pdf.find("/Interpolate true"), std::string::npos) << c.name;
    }
    // As every other picture: an existing one is replaced only with --force.
    EXPECT_EQ(Run({"render", Path("tall.txt"), Path("all.pdf")}), cli::ExitFileError);
    EXPECT_EQ(Run({"render", Path("tall.txt"), Path("all.pdf"), "--force", "--rows", "0-0"}),
              cli::ExitOk);
    EXPECT_EQ(PdfPageCount(FileText(Path("all.pdf"))), 1);
}

TEST_F(RenderCommand, CommentsArePrintedOnlyWhenAskedForAndOnlyInAPdf) {
    WriteProgramFile(Path("belt.tvl.txt"), test::Ladder({"X0 . . . . . . . . . . (Y0)"}));
    std::ofstream(Path("belt.comments.txt"), std::ios::binary) << "Y0 Conveyor motor\n";
    ASSERT_EQ(Run({"render", Path("belt.tvl.txt"), Path("plain.pdf")}), cli::ExitOk);
    ASSERT_EQ(Run({"render", Path("belt.tvl.txt"), Path("named.pdf"), "--comments"}), cli::ExitOk);
    EXPECT_NE(FileText(Path("plain.pdf")), FileText(Path("named.pdf")));
    EXPECT_EQ(PdfPageCount(FileText(Path("named.pdf"))), 1);
    EXPECT_EQ(Run({"render", Path("belt.tvl.txt"), Path("belt.png"), "--comments"}),
              cli::ExitUsage);
}

TEST_F(RenderCommand, AFailedBuildSaysWhyAndStillDrawsTheLadder) {
    WriteProgramFile(Path("bad.txt"),
                     test::Ladder({"X0 X1 - - - . - - - - - (Y0)", "|X2 . . . . . . . . . . ."}));
    EXPECT_EQ(Run({"render", Path("bad.txt"), Path("bad.png"), "--build"}), cli::ExitFailed);
    EXPECT_EQ(err.str(), "Error:#6.4.(5-0)\n");
    EXPECT_EQ(Picture("bad.png").size(), QSize(708, 3 * 41));
}

TEST(PictureFile, APngTallerThanAMillionRowsIsWritten) {
    // The PNG library refuses a height above a million rows unless told otherwise.
    test::TempFolder temp;
    const std::string path = temp.Path("tall.png");
    const int height = 1'000'001;
    QImage stripe(1, 4096, QImage::Format_RGB32);
    stripe.fill(0xFF102030);
    PictureFile picture(AtomicFile(path), PictureFormat::Png, 1, height);
    for (int y = 0; y < height; y += stripe.height())
        picture.Write(stripe.copy(0, 0, 1, std::min(stripe.height(), height - y)));
    picture.Commit();

    // Qt's reader keeps the library's limit, so the file is read here: its
    // height, and every row's filter byte and three pixel bytes in the stream.
    std::ifstream in(path, std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    auto number = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(file[at])) << 24 |
               std::uint32_t(std::uint8_t(file[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(file[at + 2])) << 8 |
               std::uint32_t(std::uint8_t(file[at + 3]));
    };
    ASSERT_EQ(file.substr(12, 4), "IHDR");
    EXPECT_EQ(number(20), static_cast<std::uint32_t>(height));
    std::string stream;
    for (std::size_t at = 8; at + 8 <= file.size(); at += 12 + number(at))
        if (file.substr(at + 4, 4) == "IDAT") stream += file.substr(at + 8, number(at));
    std::vector<unsigned char> pixels(static_cast<std::size_t>(height) * 4 + 1);
    uLongf size = static_cast<uLongf>(pixels.size());
    ASSERT_EQ(uncompress(pixels.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(size, static_cast<uLongf>(height) * 4);
    EXPECT_EQ(file.substr(file.size() - 8, 4), "IEND");
}
