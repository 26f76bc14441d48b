// The controller's register values as the last replies and answers gave them.
#include "link/LiveValues.h"

#include "document/Cell.h"
#include "document/Integer.h"

#include <cctype>
#include <string>

namespace torvale {
namespace {

int TableSize(RegisterKind kind) {
    return kind == RegisterKind::Data ? 256 : 32;
}

bool Inside(RegisterRef ref) {
    return ref.number >= 0 && ref.number < TableSize(ref.kind);
}

} // namespace

std::optional<std::int32_t> LiveValues::Value(RegisterRef ref) const {
    if (!Inside(ref)) return std::nullopt;
    switch (ref.kind) {
    case RegisterKind::Data:
        if (dataKnown[ref.number]) return data[ref.number];
        break;
    case RegisterKind::Elapsed:
        if (elapsedKnown[ref.number]) return elapsed[ref.number];
        break;
    case RegisterKind::Count:
        if (countKnown[ref.number]) return counts[ref.number];
        break;
    }
    return std::nullopt;
}

void LiveValues::Set(RegisterRef ref, std::int32_t value) {
    if (!Inside(ref)) return;
    switch (ref.kind) {
    case RegisterKind::Data:
        data[ref.number] = value;
        dataKnown[ref.number] = true;
        break;
    case RegisterKind::Elapsed:
        elapsed[ref.number] = value;
        elapsedKnown[ref.number] = true;
        break;
    case RegisterKind::Count:
        counts[ref.number] = value;
        countKnown[ref.number] = true;
        break;
    }
}

std::optional<RegisterRef> ParseRegisterRef(const std::string& text) {
    if (text.size() < 2 || text.size() > 4) return std::nullopt;
    RegisterRef ref;
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'D':
        ref.kind = RegisterKind::Data;
        break;
    case 'T':
        ref.kind = RegisterKind::Elapsed;
        break;
    case 'C':
        ref.kind = RegisterKind::Count;
        break;
    default:
        return std::nullopt;
    }
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    ref.number = std::stoi(text.substr(1));
    if (!Inside(ref)) return std::nullopt;
    return ref;
}

std::string RegisterName(RegisterRef ref) {
    const char letter = ref.kind == RegisterKind::Data      ? 'D'
                        : ref.kind == RegisterKind::Elapsed ? 'T'
                                                            : 'C';
    return letter + std::to_string(ref.number);
}

std::optional<std::int16_t> ParseRegisterValue(const std::string& text) {
    const auto value = TryStrToInt(text);
    if (!value || *value < -32768 || *value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int16_t> OperandValue(std::string_view operand, const LiveValues& values) {
    if (operand.size() < 2) return std::nullopt;
    const auto number = TryStrToInt(operand.substr(1));
    if (!number) return std::nullopt;
    if (operand[0] == '#') // a constant is encoded as its low 16 bits
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(*number & 0xFFFF));
    if (operand[0] != 'D') return std::nullopt;
    const auto value = values.Value({RegisterKind::Data, *number});
    if (!value) return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<bool> CompareHolds(int kind, std::string_view first, std::string_view second,
                                 const LiveValues& values) {
    const auto left = OperandValue(first, values), right = OperandValue(second, values);
    if (!left || !right || kind < KindCmpEq || kind > KindCmpGe) return std::nullopt;
    switch (kind - KindCmpEq) {
    case 0:
        return *left == *right;
    case 1:
        return *left > *right;
    case 2:
        return *left < *right;
    case 3:
        return *left != *right;
    case 4:
        return *left <= *right;
    default:
        return *left >= *right;
    }
}

} // namespace torvale
