// What pack, image and render may write: never an input, never a device, pipe or link to
// nothing, "-" for standard output; and image's core must be a core.
#include "LadderText.h"

#include "cli/Cli.h"
#include "document/MessageText.h"
#include "io/FileIO.h"

#include "CommandFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace torvale;
namespace fs = std::filesystem;

namespace {

class CommandOutput : public test::CommandFixture<&cli::RunCli> {
  protected:
    void SetUp() override {
        rows = EmptyRow() + "\n";
        WriteFileAtomically(Path("rows.txt"), Bytes(rows.begin(), rows.end()));
        WriteProgramFile(Path("p.txt"), test::Ladder({"X0 - - - - - - - - - - (Y0)"}));
        WriteFileAtomically(Path("core.bin"), Bytes(6000, 0x5A));
        WriteFileAtomically(Path("reply.png"), Bytes(196, 0));
    }
    std::string Text(const char* name) const {
        const Bytes content = ReadWholeFile(Path(name));
        return std::string(content.begin(), content.end());
    }

    std::string rows;
};

} // namespace

TEST_F(CommandOutput, AnInputIsNeverOverwrittenEvenWithForce) {
    fs::create_symlink(Path("p.txt"), Path("link-to-p.png"));
    fs::create_hard_link(Path("core.bin"), Path("core-too.bin"));
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"pack", Path("rows.txt"), Path("rows.txt")}, "is the rows file itself"},
        {{"image", Path("p.txt"), Path("core.bin"), Path("p.txt")}, "is the program itself"},
        {{"image", Path("p.txt"), Path("core.bin"), Path("core.bin")}, "is the core image itself"},
        {{"image", Path("p.txt"), Path("core.bin"), Path("core-too.bin")},
         "is the core image itself"},
        {{"render", Path("p.txt"), Path("link-to-p.png")}, "is the program itself"},
        {{"render", Path("p.txt"), Path("reply.png"), "--monitor", Path("reply.png")},
         "is the reply file itself"},
    };
    const std::string program = Text("p.txt");
    for (const auto& c : cases) {
        auto args = c.args;
        args.push_back("--force");
        EXPECT_EQ(Run(args), cli::ExitFileError) << args[0] << " " << args[2];
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(Text("rows.txt"), rows);
        EXPECT_EQ(Text("p.txt"), program);
        EXPECT_EQ(ReadWholeFile(Path("core.bin")), Bytes(6000, 0x5A));
        EXPECT_EQ(ReadWholeFile(Path("reply.png")), Bytes(196, 0));
    }
}

TEST_F(CommandOutput, DevicesPipesAndLinksToNothingAreRefusedWithTheirReason) {
    ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
    fs::create_symlink(Path("pipe.png"), Path("to-pipe.png"));
    fs::create_symlink(Path("nothing.png"), Path("dangling.png"));
    const bool device = ::mknod(Path("null.png").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        const char* target;
        const char* says;
    } cases[] = {
        {"pipe.png", "is a pipe, not a regular file"},
        {"to-pipe.png", "is a link to a pipe, not to a regular file"},
        {"dangling.png", "is a link to '"},
        {"null.png", "is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        if (std::string(c.target) == "null.png" && !device) continue; // a device node needs root
        const auto before = fs::symlink_status(Path(c.target)).type();
        for (const char* command : {"pack", "image", "render"})
            for (bool force : {false, true}) {
                std::vector<std::string> args{command};
                if (std::string(command) == "pack")
                    args.push_back(Path("rows.txt"));
                else
                    args.push_back(Path("p.txt"));
                if (std::string(command) == "image") args.push_back(Path("core.bin"));
                args.push_back(Path(c.target));
                if (force) args.push_back("--force");
                EXPECT_EQ(Run(args), cli::ExitFileError) << command << " " << c.target;
                EXPECT_NE(err.str().find("cannot write '" + Path(c.target) + "': " + c.says),
                          std::string::npos)
                    << err.str();
                EXPECT_EQ(fs::symlink_status(Path(c.target)).type(), before) << c.target;
            }
    }
    EXPECT_FALSE(fs::exists(Path("nothing.png")));

    // A link to a regular file writes that file, and the link stays.
    WriteFileAtomically(Path("old.bin"), Bytes{1});
    fs::create_symlink(Path("old.bin"), Path("to-old.bin"));
    EXPECT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("to-old.bin"), "--force"}),
              cli::ExitOk)
        << err.str();
    EXPECT_TRUE(fs::is_symlink(Path("to-old.bin")));
    EXPECT_EQ(ReadWholeFile(Path("old.bin")).size(), 6000u);
}

TEST_F(CommandOutput, ADashIsStandardOutput) {
    ASSERT_EQ(Run({"pack", Path("rows.txt"), "-"}), cli::ExitOk) << err.str();
    const Bytes packed = EncodeProgramFile(StartRows());
    EXPECT_EQ(out.str(), std::string(packed.begin(), packed.end()));

    ASSERT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), Path("image.bin")}), cli::ExitOk);
    ASSERT_EQ(Run({"image", Path("p.txt"), Path("core.bin"), "-"}), cli::ExitOk) << err.str();
    EXPECT_EQ(out.str(), Text("image.bin"));

    ASSERT_EQ(Run({"render", Path("p.txt"), Path("p.png")}), cli::ExitOk);
    ASSERT_EQ(Run({"render", Path("p.txt"), "-"}), cli::ExitOk) << err.str();
    EXPECT_EQ(out.str(), Text("p.png"));
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(CommandOutput, ACoreMustBeACore) {
    WriteFileAtomically(Path("short.bin"), Bytes(100, 0x11));
    const struct {
        const char* core;
        int exit;
        std::string says;
    } cases[] = {
        {"p.txt", cli::ExitFileError,
         "torvale-cli: " + Quoted(Path("p.txt")) +
             " is a Torvale program file, not a runtime core image"},
        {"short.bin", cli::ExitOk,
         "torvale-cli: warning: the core image " + Quoted(Path("short.bin")) +
             " has 100 bytes, fewer than the 5635 before the user area"},
        {"core.bin", cli::ExitOk, ""},
    };
    for (const auto& c : cases) {
        fs::remove(Path("out.bin"));
        EXPECT_EQ(Run({"image", Path("p.txt"), Path(c.core), Path("out.bin")}), c.exit) << c.core;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(fs::exists(Path("out.bin")), c.exit == cli::ExitOk) << c.core;
        if (c.says.empty()) {
            EXPECT_EQ(err.str(), "");
        }
    }
}
