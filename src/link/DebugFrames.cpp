// The debug requests' frames, built and read byte for byte as docs/runtime.md lays them out.
#include "link/DebugFrames.h"

#include "link/ModbusCrc.h"

#include <algorithm>
#include <cstring>

namespace torvale {
namespace {

bool NeedsEscape(std::uint8_t byte) {
    return byte == 204 || byte == FrameStart || byte == FrameEscape;
}

void AppendCheck(std::vector<std::uint8_t>& frame) {
    const std::uint16_t crc = ModbusCrc(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetBig(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

std::vector<std::uint8_t> RequestFrame(const DebugRequest& request) {
    const std::size_t operands =
        std::min<std::size_t>(request.operands.size(), MaxRequestLength - 1);
    std::vector<std::uint8_t> plain;
    plain.reserve(operands + 5);
    plain.push_back(FrameStart);
    plain.push_back(static_cast<std::uint8_t>(operands + 1));
    plain.push_back(static_cast<std::uint8_t>(request.code));
    for (std::size_t i = 0; i < operands; ++i)
        plain.push_back(request.operands[i]);
    AppendCheck(plain);
    std::vector<std::uint8_t> wire{FrameStart};
    for (std::size_t i = 1; i < plain.size(); ++i) {
        if (NeedsEscape(plain[i])) {
            wire.push_back(FrameEscape);
            wire.push_back(plain[i] ^ EscapeFlip);
        } else {
            wire.push_back(plain[i]);
        }
    }
    return wire;
}

std::vector<std::uint8_t> AnswerFrame(std::uint8_t code, DebugStatus status,
                                      const std::vector<std::uint8_t>& data) {
    const std::size_t kept = std::min<std::size_t>(data.size(), MaxAnswerLength - 2);
    std::vector<std::uint8_t> frame;
    frame.reserve(kept + 6);
    frame.push_back(FrameStart);
    frame.push_back(static_cast<std::uint8_t>(kept + 2));
    frame.push_back(code);
    frame.push_back(static_cast<std::uint8_t>(status));
    for (std::size_t i = 0; i < kept; ++i)
        frame.push_back(data[i]);
    AppendCheck(frame);
    return frame;
}

RequestReader::Event RequestReader::Take(std::uint8_t byte) {
    if (byte == 204) {
        place_ = Place::Idle;
        return Event::Monitor;
    }
    if (byte == FrameStart) {
        place_ = Place::Length;
        escaped_ = false;
        return Event::None;
    }
    if (place_ == Place::Idle) return Event::None;
    if (byte == FrameEscape && !escaped_) {
        escaped_ = true;
        return Event::None;
    }
    if (escaped_) {
        byte ^= EscapeFlip;
        escaped_ = false;
    }
    switch (place_) {
    case Place::Length:
        length_ = byte;
        filled_ = 0;
        place_ = (length_ >= 1 && length_ <= MaxRequestLength) ? Place::Body : Place::Idle;
        break;
    case Place::Body:
        body_[filled_++] = byte;
        if (filled_ == length_) place_ = Place::CheckLow;
        break;
    case Place::CheckLow:
        checkLow_ = byte;
        place_ = Place::CheckHigh;
        break;
    case Place::CheckHigh: {
        place_ = Place::Idle;
        std::uint8_t framed[MaxRequestLength + 2] = {FrameStart,
                                                     static_cast<std::uint8_t>(length_)};
        std::memcpy(framed + 2, body_, static_cast<std::size_t>(length_));
        const std::uint16_t crc = ModbusCrc(framed, static_cast<std::size_t>(length_) + 2);
        if (crc == (static_cast<std::uint16_t>(byte << 8) | checkLow_)) return Event::Request;
        break;
    }
    case Place::Idle:
        break;
    }
    return Event::None;
}

AnswerReader::Result AnswerReader::Take(std::uint8_t byte) {
    bytes_.push_back(byte);
    if (bytes_[0] != FrameStart) {
        bytes_.clear();
        return Result::Bad;
    }
    if (bytes_.size() < 2) return Result::More;
    const int length = bytes_[1];
    if (length < 2 || length > MaxAnswerLength) {
        bytes_.clear();
        return Result::Bad;
    }
    if (bytes_.size() < static_cast<std::size_t>(length) + 4) return Result::More;
    const std::uint16_t crc = ModbusCrc(bytes_.data(), static_cast<std::size_t>(length) + 2);
    const bool good = crc == (bytes_[length + 2] | bytes_[length + 3] << 8);
    if (good) {
        answer_.code = bytes_[2];
        answer_.status = static_cast<DebugStatus>(bytes_[3]);
        answer_.data.assign(bytes_.begin() + 4, bytes_.begin() + length + 2);
    }
    bytes_.clear();
    return good ? Result::Complete : Result::Bad;
}

DebugRequest IdentifyRequest() {
    return {DebugCode::Identify, {}};
}

DebugRequest ForceRequest(int bitAddress, bool on) {
    return {DebugCode::Force,
            {static_cast<std::uint8_t>(bitAddress), static_cast<std::uint8_t>(on)}};
}

DebugRequest ReleaseRequest(int bitAddress) {
    return {DebugCode::Release, {static_cast<std::uint8_t>(bitAddress)}};
}

DebugRequest ReleaseAllRequest() {
    return {DebugCode::ReleaseAll, {}};
}

DebugRequest ListForcesRequest() {
    return {DebugCode::ListForces, {}};
}

DebugRequest WriteRegisterRequest(int number, std::int16_t value) {
    DebugRequest request{DebugCode::WriteRegister, {static_cast<std::uint8_t>(number)}};
    PutBig(request.operands, static_cast<std::uint16_t>(value), 2);
    return request;
}

DebugRequest ReadRegistersRequest(const std::vector<RegisterRef>& items) {
    DebugRequest request{DebugCode::ReadRegisters, {}};
    for (std::size_t i = 0; i < items.size() && i < MaxReadItems; ++i) {
        request.operands.push_back(static_cast<std::uint8_t>(items[i].kind));
        request.operands.push_back(static_cast<std::uint8_t>(items[i].number));
    }
    return request;
}

std::vector<std::uint8_t> IdentityData(const CoreIdentity& identity) {
    std::vector<std::uint8_t> data(CoreName, CoreName + std::strlen(CoreName));
    data.push_back(static_cast<std::uint8_t>(identity.protocolVersion));
    PutBig(data, static_cast<std::uint32_t>(identity.userAreaSize), 2);
    data.push_back(static_cast<std::uint8_t>(identity.clockMode));
    PutBig(data, static_cast<std::uint32_t>(identity.baudRate), 4);
    data.push_back(static_cast<std::uint8_t>(identity.forcesHeld));
    return data;
}

bool ReadIdentity(const DebugAnswer& answer, CoreIdentity& identity) {
    const std::size_t nameLength = std::strlen(CoreName);
    const auto& d = answer.data;
    if (answer.code != static_cast<std::uint8_t>(DebugCode::Identify) || !answer.Acknowledged() ||
        d.size() < nameLength + 9 || !std::equal(CoreName, CoreName + nameLength, d.begin()))
        return false;
    const std::uint8_t* p = d.data() + nameLength;
    identity.protocolVersion = p[0];
    identity.userAreaSize = static_cast<int>(GetBig(p + 1, 2));
    identity.clockMode = p[3];
    identity.baudRate = static_cast<int>(GetBig(p + 4, 4));
    identity.forcesHeld = p[8];
    return true;
}

bool ReadForceList(const DebugAnswer& answer, std::vector<ForceEntry>& forces) {
    const auto& d = answer.data;
    if (!answer.Acknowledged() || d.empty() || d.size() != 1 + 2u * d[0]) return false;
    forces.clear();
    for (std::size_t i = 0; i < d[0]; ++i)
        forces.push_back({d[1 + 2 * i], d[2 + 2 * i] != 0});
    return true;
}

bool ReadRegisterValues(const DebugAnswer& answer, std::size_t itemCount,
                        std::vector<std::int32_t>& values) {
    if (!answer.Acknowledged() || answer.data.size() != 4 * itemCount) return false;
    values.clear();
    for (std::size_t i = 0; i < itemCount; ++i)
        values.push_back(static_cast<std::int32_t>(GetBig(answer.data.data() + 4 * i, 4)));
    return true;
}

} // namespace torvale
