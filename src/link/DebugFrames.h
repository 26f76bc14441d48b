// The debug requests' frames: start, length, request code, operands and a CRC-16/MODBUS,
// escaped on the way to the controller so no request holds the monitor's 204.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvale {

inline constexpr std::uint8_t FrameStart = 165;
inline constexpr std::uint8_t FrameEscape = 219;
inline constexpr std::uint8_t EscapeFlip = 32; // an escaped byte goes out XOR this
inline constexpr int MaxRequestLength = 65;    // request code and operands
inline constexpr int MaxAnswerLength = 130;    // request code, status and data
inline constexpr int DebugProtocolVersion = 1;
inline constexpr int MaxForces = 32;
inline constexpr int ForceableAddresses = 160; // X, Y, M and S: bit addresses 0 to 159
inline constexpr int MaxReadItems = 32;
inline constexpr const char* CoreName = "Torvale core"; // 12 bytes, the identify answer's start

enum class DebugCode : std::uint8_t {
    Identify = 1,
    Force = 2,
    Release = 3,
    ReleaseAll = 4,
    ListForces = 5,
    WriteRegister = 6,
    ReadRegisters = 7,
};

enum class DebugStatus : std::uint8_t {
    Acknowledged = 0,
    UnknownRequest = 1,
    BadOperand = 2,
    NoRoom = 3,
};

// What a read request names: Dn, the elapsed time of Tn, the count of Cn.
enum class RegisterKind : std::uint8_t { Data = 0, Elapsed = 1, Count = 2 };

struct RegisterRef {
    RegisterKind kind = RegisterKind::Data;
    int number = 0;
    bool operator==(const RegisterRef&) const = default;
};

struct DebugRequest {
    DebugCode code = DebugCode::Identify;
    std::vector<std::uint8_t> operands;
};

struct DebugAnswer {
    std::uint8_t code = 0;
    DebugStatus status = DebugStatus::Acknowledged;
    std::vector<std::uint8_t> data;
    bool Acknowledged() const { return status == DebugStatus::Acknowledged; }
};

// The request as it goes out on the line, escaped. At most MaxRequestLength
// bytes of code and operands are framed; callers never build more.
std::vector<std::uint8_t> RequestFrame(const DebugRequest& request);
// The answer as the controller writes it, not escaped; data beyond what fits is cut.
std::vector<std::uint8_t> AnswerFrame(std::uint8_t code, DebugStatus status,
                                      const std::vector<std::uint8_t>& data);

// The controller's side of the line: one byte at a time, a 204 or a whole good frame.
class RequestReader {
  public:
    enum class Event { None, Monitor, Request };

    Event Take(std::uint8_t byte);
    // Valid after Take gave Request: the frame's code and operands.
    std::uint8_t Code() const { return body_[0]; }
    const std::uint8_t* Operands() const { return body_ + 1; }
    int OperandCount() const { return length_ - 1; }

  private:
    enum class Place { Idle, Length, Body, CheckLow, CheckHigh };
    Place place_ = Place::Idle;
    bool escaped_ = false;
    int length_ = 0;
    int filled_ = 0;
    std::uint8_t checkLow_ = 0;
    std::uint8_t body_[MaxRequestLength]{};
};

// The tool's side: collects one answer, whose length it learns from byte 1.
class AnswerReader {
  public:
    enum class Result { More, Complete, Bad };

    void Reset() { bytes_.clear(); }
    bool Started() const { return !bytes_.empty(); }
    // Complete: Answer() holds a checked answer. Bad: no start, a length out of range
    // or a wrong check; the bytes are dropped and the answer counts as not given.
    Result Take(std::uint8_t byte);
    const DebugAnswer& Answer() const { return answer_; }

  private:
    std::vector<std::uint8_t> bytes_;
    DebugAnswer answer_;
};

// Requests by their meaning.
DebugRequest IdentifyRequest();
DebugRequest ForceRequest(int bitAddress, bool on);
DebugRequest ReleaseRequest(int bitAddress);
DebugRequest ReleaseAllRequest();
DebugRequest ListForcesRequest();
DebugRequest WriteRegisterRequest(int number, std::int16_t value);
// At most MaxReadItems of the references are asked for.
DebugRequest ReadRegistersRequest(const std::vector<RegisterRef>& items);

// What an identify acknowledgement says; nullopt-like false when its data is not ours.
struct CoreIdentity {
    int protocolVersion = 0;
    int userAreaSize = 0;
    int clockMode = 0; // 0 the soft controller, 12 or 6 clocks a machine cycle on the chip
    int baudRate = 0;
    int forcesHeld = 0;
};
bool ReadIdentity(const DebugAnswer& answer, CoreIdentity& identity);
std::vector<std::uint8_t> IdentityData(const CoreIdentity& identity);

struct ForceEntry {
    int address = 0;
    bool on = false;
    bool operator==(const ForceEntry&) const = default;
};
// The list-forces acknowledgement's pairs; false when the data does not add up.
bool ReadForceList(const DebugAnswer& answer, std::vector<ForceEntry>& forces);
// The read acknowledgement's values, one per item asked for; false when the count differs.
bool ReadRegisterValues(const DebugAnswer& answer, std::size_t itemCount,
                        std::vector<std::int32_t>& values);

} // namespace torvale
