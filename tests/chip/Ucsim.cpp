// s51, the 8051 simulator that comes with SDCC, as a child process: its command
// console on one pseudo-terminal, the simulated chip's UART on another.
#include "Ucsim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace torvale::test {
namespace {

// A prompt no simulator output contains; the console number comes before it.
const std::string Prompt = "<s51-ready>";
using Clock = std::chrono::steady_clock;

std::pair<int, int> RawPty(std::string* path) {
    int controller = -1, device = -1;
    char name[128] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&controller, &device, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    if (path) *path = name;
    return {controller, device};
}

} // namespace

std::map<std::string, unsigned> MapSymbols(const std::string& map) {
    std::map<std::string, unsigned> symbols;
    const std::regex line(R"(^(?:[A-Z]:)?\s+([0-9A-F]{8})\s+(_\w+)\s)");
    std::istringstream lines(map);
    std::string text;
    std::smatch match;
    while (std::getline(lines, text))
        if (std::regex_search(text, match, line))
            symbols.emplace(match[2].str(),
                            static_cast<unsigned>(std::stoul(match[1].str(), nullptr, 16)));
    return symbols;
}

Ucsim::Ucsim(const std::string& hexPath, const std::string& crystal, UartLine line) {
    std::string serialOption = "-s", serialPath;
    if (line == UartLine::Terminal) {
        auto [serial, serialDevice] = RawPty(&serialPath);
        serial_ = serial;
        serialDevice_ = serialDevice; // kept open, so the line stays up between opens
    } else {
        std::string folder =
            (std::filesystem::temp_directory_path() / "torvale-uart-XXXXXX").string();
        if (!mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
        pipesFolder_ = folder;
        const std::string in = folder + "/in", out = folder + "/out";
        if (mkfifo(in.c_str(), 0600) != 0 || mkfifo(out.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        // Both ends held open here, so s51 opens them without waiting and never
        // reads the end of its input.
        serialDevice_ = open(in.c_str(), O_RDWR);
        serial_ = open(out.c_str(), O_RDWR);
        if (serial_ < 0 || serialDevice_ < 0) throw std::runtime_error("the UART's pipes");
        serialOption = "-S";
        serialPath = "in=" + in + ",out=" + out;
    }
    auto [console, consoleDevice] = RawPty(nullptr);
    console_ = console;
    fcntl(serial_, F_SETFL, O_NONBLOCK);
    for (int fd : {serial_, serialDevice_, console_})
        fcntl(fd, F_SETFD, FD_CLOEXEC);

    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        dup2(consoleDevice, STDIN_FILENO);
        dup2(consoleDevice, STDOUT_FILENO);
        dup2(consoleDevice, STDERR_FILENO);
#ifdef TORVALE_S51_SHORT_WAIT
        setenv("LD_PRELOAD", TORVALE_S51_SHORT_WAIT, 1);
#endif
        execlp("s51", "s51", "-X", crystal.c_str(), serialOption.c_str(), serialPath.c_str(), "-b",
               "-p", (Prompt + "\n").c_str(), hexPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(consoleDevice);
    if (pid_ < 0) throw std::runtime_error("fork failed");
    Commands({}); // the banner and the loaded file
    if (line == UartLine::Pipes) Commands({"uart0_check_often=1"});
}

Ucsim::~Ucsim() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {console_, serial_, serialDevice_})
        if (fd >= 0) close(fd);
    if (!pipesFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(pipesFolder_, ignored);
    }
}

std::vector<std::string> Ucsim::Commands(const std::vector<std::string>& lines,
                                         std::chrono::milliseconds bound) {
    // One line at a time: s51 may leave lines that arrived together unread
    // until more input comes.
    std::vector<std::string> outputs;
    const auto deadline = Clock::now() + bound;
    for (std::size_t i = 0; i < std::max<std::size_t>(lines.size(), 1); ++i) {
        if (i < lines.size()) {
            const std::string text = lines[i] + "\n";
            if (write(console_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                throw std::runtime_error("s51 console: write failed");
        }
        const std::string line = i < lines.size() ? lines[i] : "";
        while (true) {
            if (auto end = pending_.find(Prompt + "\n"); end != std::string::npos) {
                outputs.push_back(pending_.substr(0, end));
                pending_.erase(0, end + Prompt.size() + 1);
                break;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            pollfd wait{console_, POLLIN, 0};
            if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0)
                throw std::runtime_error("s51 did not answer \"" + line +
                                         "\" in time; it printed: " + pending_);
            char chunk[4096];
            const ssize_t got = read(console_, chunk, sizeof chunk);
            if (got <= 0) throw std::runtime_error("s51 ended; it printed: " + pending_);
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
        if (line.rfind("run", 0) == 0 && outputs.back().find("Breakpoint") == std::string::npos)
            throw std::runtime_error("s51 stopped for another reason: " + outputs.back());
    }
    return outputs;
}

std::vector<std::string> Ucsim::RunUntilFetch(unsigned from, unsigned address, unsigned hits) {
    char text[64];
    // A run from here to another stop address is one command.
    if (hits == 1 && from != address) {
        std::snprintf(text, sizeof text, "run 0x%04x 0x%04x", from, address);
        return {text};
    }
    std::snprintf(text, sizeof text, "tbreak 0x%04x %u", address, hits);
    return {text, "run"};
}

std::string Ucsim::SetPortPins(int port, std::uint8_t pins) {
    return "set hw port[" + std::to_string(port) + "] " + std::to_string(pins);
}

std::string Ucsim::Dump(const std::string& memory, unsigned start, unsigned count) {
    char text[96];
    std::snprintf(text, sizeof text, "dump %s 0x%x 0x%x 16", memory.c_str(), start,
                  start + count - 1);
    return text;
}

// A line is "0xADDRESS  byte byte ... characters"; lines may hold fewer than
// 16 bytes, so each line's count comes from where the next one starts.
ByteList Ucsim::DumpedBytes(const std::string& output, unsigned start, unsigned count) {
    std::vector<std::pair<unsigned, std::vector<std::string>>> rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, field;
        if (!(fields >> address) || address.rfind("0x", 0) != 0) continue;
        rows.push_back({static_cast<unsigned>(std::stoul(address, nullptr, 16)), {}});
        while (fields >> field)
            rows.back().second.push_back(field);
    }
    ByteList bytes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const unsigned end = i + 1 < rows.size() ? rows[i + 1].first : start + count;
        if (rows[i].first != start + bytes.size() || end < rows[i].first ||
            rows[i].second.size() < end - rows[i].first)
            throw std::runtime_error("unreadable dump: " + output);
        for (unsigned j = 0; j < end - rows[i].first; ++j)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(rows[i].second[j], nullptr, 16)));
    }
    if (bytes.size() != count) throw std::runtime_error("short dump: " + output);
    return bytes;
}

std::pair<std::uint8_t, std::uint8_t> Ucsim::DumpedOutputPorts(const std::string& output) {
    std::smatch p0, p2;
    if (!std::regex_search(output, p0, std::regex(R"(P0:\s+0b[01]{8} 0x([0-9a-f]{2}))")) ||
        !std::regex_search(output, p2, std::regex(R"(P2:\s+0b[01]{8} 0x([0-9a-f]{2}))")))
        throw std::runtime_error("no port latches in: " + output);
    return {static_cast<std::uint8_t>(std::stoul(p0[1].str(), nullptr, 16)),
            static_cast<std::uint8_t>(std::stoul(p2[1].str(), nullptr, 16))};
}

void Ucsim::RunFreely() {
    if (write(console_, "run\n", 4) != 4) throw std::runtime_error("s51 console: write failed");
}

void Ucsim::SendSerial(const ByteList& bytes) {
    const int line = pipesFolder_.empty() ? serial_ : serialDevice_;
    if (write(line, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("serial line: write failed");
}

ByteList Ucsim::TakeSerial() {
    ByteList bytes;
    std::uint8_t chunk[512];
    ssize_t got;
    while ((got = read(serial_, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

} // namespace torvale::test
