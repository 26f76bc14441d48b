#include "cli/Cli.h"
#include "document/Ladder.h"
#include "io/FileIO.h"
#include "link/MonitorImage.h"

#include "CommandFixture.h"
#include "LadderText.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class CliTest : public test::CommandFixture<&cli::RunCli> {};

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST_F(CliTest, PackThenUnpackGivesTheRowsBack) {
    const std::string row = EmptyRow();
    const std::string contact = "4@0&0@X000&0&0&0@0" + row.substr(15);
    WriteRaw(Path("rows.txt"), contact + "\r\n" + row + "\n");
    EXPECT_EQ(Run({"pack", Path("rows.txt"), Path("p.txt")}), cli::ExitOk) << err.str();
    EXPECT_EQ(Run({"unpack", Path("p.txt")}), cli::ExitOk);
    EXPECT_EQ(out.str(), contact + "\n" + row + "\n");
}

TEST_F(CliTest, PackNeverOverwritesWithoutForce) {
    WriteRaw(Path("rows.txt"), EmptyRow() + "\n");
    WriteRaw(Path("p.txt"), "keep");
    EXPECT_EQ(Run({"pack", Path("rows.txt"), Path("p.txt")}), cli::ExitFileError);
    EXPECT_NE(err.str().find("--force"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(Run({"pack", Path("rows.txt"), Path("p.txt"), "--force"}), cli::ExitOk);
    EXPECT_EQ(ReadWholeFile(Path("p.txt")), EncodeProgramFile(StartRows()));
}

TEST_F(CliTest, BadInputsExitWithTheirStatus) {
    WriteRaw(Path("bad-rows.txt"), EmptyRow() + "\nnot a row\n");
    WriteRaw(Path("short.txt"), "ab");
    WriteRaw(Path("picture.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"pack", Path("bad-rows.txt"), Path("out.txt")}, cli::ExitFileError, "row 1"},
        {{"pack", Path("missing.txt"), Path("out.txt")}, cli::ExitFileError, "missing.txt"},
        {{"unpack", Path("short.txt")},
         cli::ExitFileError,
         "short.txt' is not a Torvale program file\n"},
        {{"unpack", Path("picture.png")},
         cli::ExitFileError,
         "picture.png' is not a Torvale program file\n"},
        {{"unpack", Path("missing.txt")}, cli::ExitFileError, "no such file"},
        {{"unpack"}, cli::ExitUsage, "usage"},
        {{"unpack", "a", "b"}, cli::ExitUsage, "usage"},
        {{"pack", "a", "b", "--frobnicate"}, cli::ExitUsage, "--frobnicate"},
        {{"frobnicate"}, cli::ExitUsage, "unknown command"},
        {{}, cli::ExitUsage, "usage"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(Path("out.txt")));
}

TEST_F(CliTest, HelpListsEveryCommand) {
    EXPECT_EQ(Run({"image", "--help"}), cli::ExitOk);
    EXPECT_EQ(
        out.str().rfind(
            "usage: torvale-cli image PROGRAM CORE OUT [--baud N] [--clock 12t|6t] [--force]", 0),
        0u);
    EXPECT_EQ(Run({"--help"}), cli::ExitOk);
    for (const char* command : {"unpack PROGRAM", "pack ROWS OUT", "render PROGRAM OUT.png",
                                "build PROGRAM", "list PROGRAM"})
        EXPECT_NE(out.str().find(command), std::string::npos) << command;
}

TEST_F(CliTest, VersionPrintsTheReleaseAndSucceeds) {
    EXPECT_EQ(Run({"--version"}), cli::ExitOk);
    EXPECT_EQ(out.str(), "Torvale 0.11\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(CliTest, RenderWritesTheWholeSurface) {
    WriteProgramFile(Path("p.txt"), {EmptyRow(), EmptyRow(), EmptyRow()});
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("p.png")}), cli::ExitOk) << err.str();
    QImage image(QString::fromStdString(Path("p.png")));
    EXPECT_EQ(image.size(), QSize(708, 4 * 41));
    EXPECT_EQ(image.pixel(25, 0) | 0xFF000000, 0xFF0F0F0Fu); // the cursor at 0,0 by default

    EXPECT_EQ(Run({"render", Path("p.txt"), Path("c.png"), "--cursor", "11,3"}), cli::ExitOk);
    image = QImage(QString::fromStdString(Path("c.png")));
    EXPECT_EQ(image.pixel(25, 0) | 0xFF000000, 0xFFF0F0F0u);
    EXPECT_EQ(image.pixel(686, 3 * 41) | 0xFF000000, 0xFF0F0F0Fu);

    for (const char* bad : {"12,0", "0,4", "x", "1;2"}) {
        EXPECT_EQ(Run({"render", Path("p.txt"), Path("bad.png"), "--cursor", bad}), cli::ExitUsage)
            << bad;
    }
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("bad.png"), "--cursor"}), cli::ExitUsage);
    EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(CliTest, BuildAndListPrintTheirLines) {
    WriteProgramFile(Path("a.txt"),
                     test::Ladder({"X0 X1 - - - - - - - - - (Y0)", "|X2 . . . . . . . . . . ."}));
    EXPECT_EQ(Run({"build", Path("a.txt")}), cli::ExitOk);
    EXPECT_EQ(out.str(), "Build target PLC...\nLadder count:2(s)\ncmd-list count:5(s)\n"
                         "Translation to cmd-list successful...\n");
    EXPECT_EQ(Run({"list", Path("a.txt")}), cli::ExitOk);
    EXPECT_EQ(out.str(), "0 LD X0\n1 OR X2\n2 AND X1\n3 OUT Y0\n4 END\n");

    WriteProgramFile(Path("bad.txt"),
                     test::Ladder({"X0 X1 - - - . - - - - - (Y0)", "|X2 . . . . . . . . . . ."}));
    EXPECT_EQ(Run({"build", Path("bad.txt")}), cli::ExitFailed);
    EXPECT_EQ(out.str(), "Build target PLC...\nLadder count:2(s)\nError:#6.4.(5-0)\n");
    EXPECT_EQ(Run({"list", Path("bad.txt")}), cli::ExitFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Build target PLC...\nLadder count:2(s)\nError:#6.4.(5-0)\n");

    // --build draws the rung's step number in the margin.
    EXPECT_EQ(Run({"render", Path("a.txt"), Path("a.png"), "--build"}), cli::ExitOk);
    const QImage image(QString::fromStdString(Path("a.png")));
    int green = 0;
    for (int y = 15; y < 29; ++y)
        for (int x = 0; x < 23; ++x)
            green += (image.pixel(x, y) | 0xFF000000) == 0xFF008000;
    EXPECT_GT(green, 0);
}

TEST_F(CliTest, BytecodeAndImageCommands) {
    WriteProgramFile(Path("p.txt"), test::Ladder({"X0 - - - - - - - - - - (T2,K100)"}));
    EXPECT_EQ(Run({"bytecode", Path("p.txt")}), cli::ExitOk) << err.str();
    EXPECT_EQ(out.str(), "1 0 9 162 0 100 86\n");

    Bytes core(6000, 0x5A);
    WriteFileAtomically(Path("core.bin"), core);
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin")}), cli::ExitOk)
        << err.str();
    Bytes image = ReadWholeFile(Path("out.bin"));
    ASSERT_EQ(image.size(), 6000u);
    EXPECT_EQ(Bytes(image.begin() + 5635, image.begin() + 5642), (Bytes{1, 0, 9, 162, 0, 100, 86}));
    EXPECT_EQ(image[5642], 0x5A);
    EXPECT_EQ(ReadWholeFile(Path("core.bin")), core);

    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin")}), cli::ExitFileError);
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin"), "--force"}),
              cli::ExitOk);
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("missing.bin"), Path("x.bin")}),
              cli::ExitFileError);
    EXPECT_NE(err.str().find("missing.bin"), std::string::npos);

    WriteProgramFile(Path("bad.txt"), test::Ladder({"X20 - - - - - - - - - - (T2,K100)"}));
    EXPECT_EQ(Run({"bytecode", Path("bad.txt")}), cli::ExitFailed);
    EXPECT_NE(err.str().find("step 0, LD X20: 'X20' lies outside X0 to X15"), std::string::npos)
        << err.str();
    EXPECT_EQ(Run({"image", Path("bad.txt"), Path("core.bin"), Path("y.bin")}), cli::ExitFailed);
    EXPECT_FALSE(fs::exists(Path("y.bin")));
}

TEST_F(CliTest, AFolderIsNamedAsOne) {
    fs::create_directory(Path("folder"));
    WriteProgramFile(Path("p.txt"), StartRows());
    WriteFileAtomically(Path("core.bin"), Bytes(6000, 0));
    const std::vector<std::string> commands[] = {
        {"unpack", Path("folder")},
        {"build", Path("folder")},
        {"pack", Path("folder"), Path("out.txt")},
        {"image", Path("folder"), Path("core.bin"), Path("out.bin")},
        {"image", Path("p.txt"), Path("folder"), Path("out.bin")},
    };
    const std::string named = Path("folder") + "': is a directory";
    for (const auto& args : commands) {
        EXPECT_EQ(Run(args), cli::ExitFileError) << args[0];
        EXPECT_NE(err.str().find(named), std::string::npos) << err.str();
    }
}

TEST_F(CliTest, AnInstructionThatCannotBeEncodedWritesNoImage) {
    WriteFileAtomically(Path("core.bin"), Bytes(6000, 0));
    const struct {
        const char* rung;
        const char* message;
    } cases[] = {
        {"=D0,K5 - - - - - - - - - - (Y0)", "step 0, LD= D0 K5: the second operand 'K5'"},
        {"X0 - - - - - - - - - - {MOV,K100,D0}", "step 1, MOV K100 D0: the source 'K100'"},
        {"X0 - - - - - - - - - - (X0)", "step 1, OUT X0: OUT cannot write 'X0'"},
    };
    for (const auto& c : cases) {
        WriteProgramFile(Path("p.txt"), test::Ladder({c.rung}));
        EXPECT_EQ(Run({"bytecode", Path("p.txt")}), cli::ExitFailed) << c.rung;
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin")}),
                  cli::ExitFailed);
        EXPECT_FALSE(fs::exists(Path("out.bin")));
    }
}

TEST_F(CliTest, AnOperandThatActsOnNothingIsWarnedAbout) {
    WriteFileAtomically(Path("core.bin"), Bytes(6000, 0));
    WriteProgramFile(Path("p.txt"), test::Ladder({"X0 - - - - - - - - - - [SET,T0]"}));
    EXPECT_EQ(Run({"bytecode", Path("p.txt")}), cli::ExitOk);
    EXPECT_EQ(out.str(), "1 0 10 255 86\n");
    EXPECT_EQ(
        err.str(),
        "torvale-cli: warning: step 1, SET T0: SET cannot set T devices; it acts on nothing\n");
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin")}), cli::ExitOk);
    EXPECT_NE(err.str().find("SET cannot set T devices"), std::string::npos);
    EXPECT_TRUE(fs::exists(Path("out.bin")));
}

// CMP has no result in the byte code: a program with it encodes, with a word naming the step.
TEST_F(CliTest, CmpIsWarnedAbout) {
    WriteFileAtomically(Path("core.bin"), Bytes(6000, 0));
    WriteProgramFile(Path("p.txt"), test::Ladder({"X0 - - - - - - - - - - {CMP,D1,#5,M0}"}));
    EXPECT_EQ(Run({"bytecode", Path("p.txt")}), cli::ExitOk);
    EXPECT_EQ(out.str(), "1 0 76 1 0 5 86\n");
    EXPECT_EQ(err.str(), "torvale-cli: warning: step 1, CMP D1 #5 M0: CMP has no result in the "
                         "byte code and does nothing on the controller; use the compare contacts "
                         "(LD=, LD>, LD<, LD<>, LD<=, LD>=) instead\n");
    err.str("");
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("out.bin")}), cli::ExitOk);
    EXPECT_NE(err.str().find("step 1, CMP D1 #5 M0: CMP has no result"), std::string::npos)
        << err.str();
}

namespace {

QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000;
}

// Power reaches cell (c, r), c > 0, when one of its probe pixels is lime:
// contacts and coils look first at the left neighbour's upper line, the
// other elements (and an empty cell, as a wire would) at its lower line.
bool PowerReaches(const QImage& image, const std::string& cell, int c, int r) {
    const int X = 25 + 51 * c, Y = 41 * r;
    const int kind = std::stoi(cell.substr(0, cell.find('@')));
    auto lime = [&](int x, int y) { return Pixel(image, x, y) == 0xFF00FF00u; };
    if ((kind >= KindContactNO && kind <= KindFuncCoil))
        return lime(X - 2, Y + 21) || lime(X, Y + 23);
    return lime(X - 2, Y + 23) || lime(X - 2, Y + 21);
}

} // namespace

TEST_F(CliTest, RenderWithMonitorStatesLightsTheRungs) {
    // Per row: the ladder, power reaching columns 1 to 11, lamps lit (#) or dark (o).
    const struct {
        const char* ladder;
        const char* power;
        const char* lamps;
    } rows[] = {
        {"X0 X1 - - - - - - - - - (Y0)", "+++++++++++", "##.........#"},
        {"|X2 . . . . . . . . . . .", "+----------", "#..........."},
        {"!M0 - =D0,K5 - - - - - - - - (Y1)", "++---------", "#..........o"},
        {"X3 / - - - - - - - - - (Y2)", "-++++++++++", "o..........#"},
        {"X1A - - - - - - - - - - (Y3)", "-----------", "o..........o"},
        {"X4 X6 - - - - - - - - - (Y4)", "+++++++++++", "o#.........#"},
        {"|X5 . . . . . . . . . . .", "+----------", "#..........."},
    };
    std::vector<std::string> text;
    for (const auto& row : rows)
        text.push_back(row.ladder);
    const RowList ladder = test::Ladder(text);
    WriteProgramFile(Path("p.txt"), ladder);

    MonitorImage states;
    for (const char* device : {"X0", "X1", "X2", "X5", "X6", "X10", "M1"})
        SetDevice(states, device, true);
    const auto stateBytes = EncodeReplyStates(states);
    // Bytes after the 28 state bytes are not decoded; the monitor keeps 196 at most.
    std::string reply(stateBytes.begin(), stateBytes.end());
    reply += std::string(196 - reply.size(), '\xFF');
    WriteRaw(Path("reply.bin"), reply);

    ASSERT_EQ(Run({"render", Path("p.txt"), Path("live.png"), "--monitor", Path("reply.bin"),
                   "--cursor", "0,7"}),
              cli::ExitOk)
        << err.str();
    const QImage image(QString::fromStdString(Path("live.png")));
    ASSERT_EQ(image.size(), QSize(708, 8 * 41));
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        std::string power, lamps;
        for (int c = 0; c < ColumnCount; ++c) {
            const std::string cell = GetCell(ladder, c, r);
            if (c > 0) power += PowerReaches(image, cell, c, r) ? '+' : '-';
            const int kind = std::stoi(cell.substr(0, cell.find('@')));
            const int X = 25 + 51 * c, Y = 41 * r;
            const QRgb lamp = kind == KindOutCoil ? Pixel(image, X + 76, Y + 22)
                              : kind >= KindContactNO && kind <= KindContactFall
                                  ? Pixel(image, X + 22, Y + 21)
                                  : 0;
            lamps += lamp == 0 ? '.' : lamp == 0xFF00FF00u ? '#' : 'o';
        }
        EXPECT_EQ(power, rows[r].power) << "row " << r;
        EXPECT_EQ(lamps, rows[r].lamps) << "row " << r;
    }

    // The same states listed by name give the same picture.
    ASSERT_EQ(Run({"render", Path("p.txt"), Path("on.png"), "--on", "X0,X1,X2,X5,X6,X10,M1",
                   "--cursor", "0,7"}),
              cli::ExitOk)
        << err.str();
    EXPECT_EQ(QImage(QString::fromStdString(Path("on.png"))), image);
}

TEST_F(CliTest, RenderMonitorInputsAndTheirErrors) {
    WriteProgramFile(Path("p.txt"), test::Ladder({"X0 X15 - - - - - - - - - (Y0)"}));
    // A two-byte reply: 0x80 0x01 sets X15 and X0; the bytes it leaves out read as off.
    WriteRaw(Path("short.bin"), std::string("\x80\x01", 2));
    ASSERT_EQ(Run({"render", Path("p.txt"), Path("s.png"), "--monitor", Path("short.bin")}),
              cli::ExitOk)
        << err.str();
    const QImage image(QString::fromStdString(Path("s.png")));
    EXPECT_EQ(Pixel(image, 25 + 51 + 22, 21), 0xFF00FF00u); // X15's lamp
    EXPECT_EQ(Pixel(image, 586 + 76, 22), 0xFF00FF00u);     // Y0 lit through both

    WriteRaw(Path("empty.bin"), "");
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("e.png"), "--monitor", Path("empty.bin")}),
              cli::ExitOk);
    EXPECT_EQ(Pixel(QImage(QString::fromStdString(Path("e.png"))), 25 + 51 + 22, 21), 0xFFF0F0F0u);

    EXPECT_EQ(Run({"render", Path("p.txt"), Path("x.png"), "--on", "X0,X1A"}), cli::ExitUsage);
    EXPECT_NE(err.str().find("'X1A'"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("x.png"), "--on", "Y16"}), cli::ExitUsage);
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("x.png"), "--monitor", Path("missing.bin")}),
              cli::ExitFileError);
    EXPECT_NE(err.str().find("missing.bin"), std::string::npos) << err.str();
    // More than a reply is no reply; a reply and a list of devices do not go together.
    WriteRaw(Path("long.bin"), std::string(197, '\0'));
    EXPECT_EQ(Run({"render", Path("p.txt"), Path("x.png"), "--monitor", Path("long.bin")}),
              cli::ExitFileError);
    EXPECT_NE(err.str().find("long.bin' holds 197 bytes, more than the 196 of a monitor reply"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(
        Run({"render", Path("p.txt"), Path("x.png"), "--monitor", Path("short.bin"), "--on", "X0"}),
        cli::ExitUsage);
    EXPECT_NE(err.str().find("give --monitor or --on, not both"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(Path("x.png")));
}
