// s51, the 8051 simulator that comes with SDCC, as a child process: its command
// console on one pseudo-terminal, the simulated chip's UART on another.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace torvale::test {

using ByteList = std::vector<std::uint8_t>;

// The global symbols of an SDCC linker map, by name ("_Scan") to address.
std::map<std::string, unsigned> MapSymbols(const std::string& map);

// How the chip's UART reaches the test. On a terminal s51 takes the byte 24
// as the key of its own menu and swallows it with the next one; a pair of
// pipes carries every byte, but only while s51 looks at its input on every
// cycle, which makes it slower.
enum class UartLine { Terminal, Pipes };

class Ucsim {
  public:
    // Runs `s51 -X CRYSTAL -s PTY` (or `-S in=PIPE,out=PIPE`) on the Intel HEX
    // file, stopped at reset. Throws std::runtime_error when it does not start.
    explicit Ucsim(const std::string& hexPath, const std::string& crystal = "11.0592M",
                   UartLine line = UartLine::Terminal);
    ~Ucsim();
    Ucsim(const Ucsim&) = delete;
    Ucsim& operator=(const Ucsim&) = delete;

    // Console commands, and what each printed up to its prompt. A simulator that does
    // not answer within the bound, or that ended, throws std::runtime_error:
    // a hung simulator fails its test.
    std::vector<std::string> Commands(const std::vector<std::string>& lines,
                                      std::chrono::milliseconds bound = std::chrono::seconds(30));
    std::string Command(const std::string& line) { return Commands({line}).front(); }

    // The commands that run until the instruction at address is fetched for
    // the hits-th time; from is where the chip stands now.
    static std::vector<std::string> RunUntilFetch(unsigned from, unsigned address, unsigned hits);
    // The command by which what lies outside drives the pins of port 0-3 (a
    // pin reads low where a bit is 0).
    static std::string SetPortPins(int port, std::uint8_t pins);
    // The output ports' latches (P0, P2) in the output of "dump sfr 0x80 0xa0".
    static std::pair<std::uint8_t, std::uint8_t> DumpedOutputPorts(const std::string& output);
    // The command that dumps count bytes of memory ("iram", "xram") from start,
    // and the bytes its output shows.
    static std::string Dump(const std::string& memory, unsigned start, unsigned count);
    static ByteList DumpedBytes(const std::string& output, unsigned start, unsigned count);

    // Starts the chip running as fast as s51 can, until a "stop" command.
    void RunFreely();

    // The line the chip's UART is wired to.
    void SendSerial(const ByteList& bytes);
    // What the chip sent since the last call, without waiting.
    ByteList TakeSerial();

  private:
    pid_t pid_ = -1;
    int console_ = -1;
    int serial_ = -1;       // the pseudo-terminal's end, or the pipe we read
    int serialDevice_ = -1; // the pseudo-terminal's device, or the pipe we write
    std::string pipesFolder_;
    std::string pending_;
};

} // namespace torvale::test
