// torvale-sim serving the monitor on a pseudo-terminal, driven as a user would: a process,
// commands on its standard input, requests on the printed line.
#include "files/ProgramFile.h"
#include "link/MonitorImage.h"

#include "LadderText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace torvale;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto Bound = std::chrono::seconds(10);

int MillisecondsLeft(Clock::time_point deadline) {
    return static_cast<int>(std::max<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0));
}

// A program as a child process with pipes on its standard input, output and error.
class ChildProcess {
  public:
    ChildProcess(const char* program, const std::vector<std::string>& args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            close(err[0]);
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const auto& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(stdin_);
        close(stdout_);
        close(stderr_);
    }

    void Send(const std::string& line) {
        ASSERT_EQ(write(stdin_, line.data(), line.size()), (ssize_t)line.size());
    }

    // The next line of its standard output, or "" when none comes in time.
    std::string ReadLine() {
        const auto deadline = Clock::now() + Bound;
        while (true) {
            if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            pollfd wait{stdout_, POLLIN, 0};
            if (poll(&wait, 1, MillisecondsLeft(deadline)) <= 0) return "";
            char chunk[256];
            const ssize_t count = read(stdout_, chunk, sizeof chunk);
            if (count <= 0) return "";
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
    }

    void Signal(int number) { kill(pid_, number); }

    // What it wrote on its standard error, once it has ended.
    std::string ErrorText() {
        std::string text;
        char chunk[256];
        for (ssize_t count; (count = read(stderr_, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(count));
        return text;
    }

    // The exit status, or -1 when it does not end in time.
    int Wait() {
        const auto deadline = Clock::now() + Bound;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            poll(nullptr, 0, 10);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

// One monitor request on the line; the bytes that come back until 50 ms of quiet.
std::vector<std::uint8_t> Poll(int line) {
    const std::uint8_t request = 204;
    EXPECT_EQ(write(line, &request, 1), 1);
    std::vector<std::uint8_t> reply;
    const auto deadline = Clock::now() + Bound;
    while (Clock::now() < deadline) {
        pollfd wait{line, POLLIN, 0};
        if (poll(&wait, 1, reply.empty() ? MillisecondsLeft(deadline) : 50) <= 0) break;
        std::uint8_t chunk[256];
        const ssize_t count = read(line, chunk, sizeof chunk);
        if (count <= 0) break;
        reply.insert(reply.end(), chunk, chunk + count);
    }
    return reply;
}

void WriteProgram(const std::string& path, const RowList& rows) {
    const Bytes file = EncodeProgramFile(rows);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

int OpenRaw(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (fd >= 0 && tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

} // namespace

TEST(Serve, AnswersTheMonitorWithTheStatesItsInputsSet) {
    test::TempFolder temp;
    const std::string program = temp.Path("p.txt");
    WriteProgram(program, test::Ladder({"X3 - - - - - - - - - - (Y2)",
                                        "X3 - - - - - - - - - - {MOV,#-300,D5}"}));

    ChildProcess sim(TORVALE_SIM_PATH, {program, "--pty", "--scan-ms", "5"});
    const std::string first = sim.ReadLine();
    ASSERT_EQ(first.rfind("serving on /dev/", 0), 0u) << first;
    const int line = OpenRaw(first.substr(std::string("serving on ").size()));
    ASSERT_GE(line, 0);

    auto reply = Poll(line);
    ASSERT_EQ(reply.size(), 196u);
    MonitorImage image;
    DecodeReply(reply.data(), image);
    EXPECT_FALSE(DeviceOn(image, "Y2"));

    sim.Send("X3 on\n");
    const auto deadline = Clock::now() + Bound;
    do { // the input reaches the devices at the next scan
        reply = Poll(line);
        ASSERT_EQ(reply.size(), 196u);
        DecodeReply(reply.data(), image);
    } while (!DeviceOn(image, "X3") && Clock::now() < deadline);
    EXPECT_TRUE(DeviceOn(image, "X3"));
    EXPECT_TRUE(DeviceOn(image, "Y2"));
    EXPECT_EQ(reply[28 + 10], 0xFE); // D5 = -300, high byte first
    EXPECT_EQ(reply[28 + 11], 0xD4);

    sim.Send("show\nD5\nquit\n");
    EXPECT_EQ(sim.ReadLine(), "X3 Y2");
    EXPECT_EQ(sim.ReadLine(), "D5 = -300");
    EXPECT_EQ(sim.Wait(), 0);
    close(line);
}

// The monitor command of torvale-cli, a client of its own, reads what the console set.
TEST(Serve, TorvaleCliMonitorSeesTheDevicesTheConsoleSet) {
    test::TempFolder temp;
    const std::string program = temp.Path("p.txt");
    WriteProgram(program,
                 test::Ladder({"X0 !X1 - - - - - - - - - (Y0)", "|Y0 . . . . . . . . . . .",
                               "Y0 - - - - - - - - - - (M5)"}));
    ChildProcess sim(TORVALE_SIM_PATH, {program, "--pty"});
    const std::string first = sim.ReadLine();
    ASSERT_EQ(first.rfind("serving on /dev/", 0), 0u) << first;
    const std::string path = first.substr(std::string("serving on ").size());

    sim.Send("X0 on\n");
    const auto deadline = Clock::now() + Bound;
    std::string shown;
    while (shown != "X0 Y0 M5" && Clock::now() < deadline) {
        sim.Send("show\n");
        shown = sim.ReadLine();
    }
    ASSERT_EQ(shown, "X0 Y0 M5");
    sim.Send("X0 off\n"); // Y0 holds itself
    poll(nullptr, 0, 50);

    // Through a link of the test's own: the serial library locks the port by its name in
    // a folder every program on the machine shares, and /dev/pts/N is not unique there.
    const std::string line = temp.Path("line");
    ASSERT_EQ(symlink(path.c_str(), line.c_str()), 0);
    ChildProcess monitor(TORVALE_CLI_PATH, {"monitor", line, "--cycles", "2"});
    EXPECT_EQ(monitor.ReadLine(), "Y0 M5");
    EXPECT_EQ(monitor.ReadLine(), "Y0 M5");
    EXPECT_EQ(monitor.Wait(), 0);
    sim.Send("quit\n");
    EXPECT_EQ(sim.Wait(), 0);
}

// Pause, breakpoints and steps on the console, with a plant answering the outputs.
TEST(Serve, TheConsoleStepsToABreakpointAndThePlantAnswers) {
    test::TempFolder temp;
    const std::string program = temp.Path("p.txt"), plant = temp.Path("plant.txt");
    WriteProgram(program,
                 test::Ladder({"X0 - - - - - - - - - - (Y0)", "X3 - - - - - - - - - - (Y1)"}));
    std::ofstream(plant) << "when Y0 on after 30ms set X3 on\n";
    ChildProcess sim(TORVALE_SIM_PATH, {program, "--pty", "--plant", plant});
    ASSERT_EQ(sim.ReadLine().rfind("serving on /dev/", 0), 0u);

    sim.Send("pause\n");
    EXPECT_EQ(sim.ReadLine().rfind("paused, ", 0), 0u);
    sim.Send("break Y1 on\nX0 on\nstep 10\n");
    EXPECT_EQ(sim.ReadLine(), "breakpoint 1: Y1 on");
    // Y0 on at the first step, the switch set 30 ms later, Y1 on at the scan after.
    const std::string stopped = sim.ReadLine();
    EXPECT_EQ(stopped.rfind("stopped at breakpoint 1 (Y1 on), ", 0), 0u) << stopped;
    sim.Send("show\nstep 2\nshow\nrun\n");
    EXPECT_EQ(sim.ReadLine(), "X0 X3 Y0 Y1");
    EXPECT_EQ(sim.ReadLine().rfind("paused, ", 0), 0u);
    EXPECT_EQ(sim.ReadLine(), "X0 X3 Y0 Y1");
    EXPECT_EQ(sim.ReadLine().rfind("running, ", 0), 0u);
    sim.Send("quit\n");
    EXPECT_EQ(sim.Wait(), 0);
}

// A monitor that sends requests and never reads: the scans, the console and SIGINT go on
// as before, and the dropped replies are told of once.
TEST(Serve, AMonitorThatDoesNotReadHoldsNothingUp) {
    test::TempFolder temp;
    const std::string program = temp.Path("p.txt");
    WriteProgram(program, test::Ladder({"X3 - - - - - - - - - - (Y2)"}));
    ChildProcess sim(TORVALE_SIM_PATH, {program, "--pty"});
    const std::string first = sim.ReadLine();
    ASSERT_EQ(first.rfind("serving on /dev/", 0), 0u) << first;
    const int line = OpenRaw(first.substr(std::string("serving on ").size()));
    ASSERT_GE(line, 0);
    const std::vector<std::uint8_t> requests(2000, 204); // 392 000 bytes of replies asked for
    ASSERT_EQ(write(line, requests.data(), requests.size()), static_cast<ssize_t>(requests.size()));

    sim.Send("X3 on\n");
    const auto deadline = Clock::now() + Bound;
    std::string shown;
    while (shown != "X3 Y2" && Clock::now() < deadline) { // the input counts from the next scan
        sim.Send("show\n");
        shown = sim.ReadLine();
    }
    EXPECT_EQ(shown, "X3 Y2");
    sim.Send(std::string(5000, 'x') + "\nshow\n");
    EXPECT_EQ(sim.ReadLine(), "a console line longer than 4096 bytes is refused");
    EXPECT_EQ(sim.ReadLine(), "X3 Y2");
    sim.Signal(SIGINT);
    EXPECT_EQ(sim.Wait(), 0);
    const std::string told = sim.ErrorText();
    EXPECT_EQ(told, first.substr(std::string("serving on ").size()).insert(0, "torvale-sim: ") +
                        ": the monitor does not read the line; replies that cannot go out are "
                        "dropped\n");
    close(line);
}

// torvale-cli's debug requests against torvale-sim: a forced input drives the program
// whatever the console says, a write is what the program reads next.
TEST(Serve, TorvaleCliForcesAndWritesTheRunningController) {
    test::TempFolder temp;
    const std::string program = temp.Path("p.txt");
    WriteProgram(program, test::Ladder({"X0 - - - - - - - - - - (Y0)",
                                        "M0 - - - - - - - - - - {ADD,D100,#1,D101}"}));
    ChildProcess sim(TORVALE_SIM_PATH, {program, "--pty"});
    const std::string first = sim.ReadLine();
    ASSERT_EQ(first.rfind("serving on /dev/", 0), 0u) << first;
    const std::string path = first.substr(std::string("serving on ").size());

    auto cli = [&](const std::vector<std::string>& args) {
        ChildProcess command(TORVALE_CLI_PATH, args);
        std::string out = command.ReadLine();
        return std::pair{command.Wait(), out};
    };
    EXPECT_EQ(cli({"identify", path}), (std::pair{0, std::string("Torvale core")}));
    EXPECT_EQ(cli({"force", path, "X0", "on"}), (std::pair{0, std::string("1 force held")}));
    EXPECT_EQ(cli({"force", path, "M0", "on"}), (std::pair{0, std::string("2 forces held")}));
    EXPECT_EQ(cli({"write", path, "D100", "41"}), (std::pair{0, std::string("D100 = 41")}));
    sim.Send("X0 off\n");
    const auto deadline = Clock::now() + Bound;
    std::string shown;
    while (shown != "X0 Y0 M0" && Clock::now() < deadline) {
        sim.Send("show\n");
        shown = sim.ReadLine();
    }
    EXPECT_EQ(shown, "X0 Y0 M0");
    EXPECT_EQ(cli({"read", path, "D101"}), (std::pair{0, std::string("D101 = 42")}));
    EXPECT_EQ(cli({"release", path}), (std::pair{0, std::string("no forces held")}));
    sim.Send("quit\n");
    EXPECT_EQ(sim.Wait(), 0);
}
