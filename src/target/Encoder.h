// The instruction encoder: the instruction list of a build as controller byte code.
#pragma once

#include "compiler/BuildState.h"

#include <optional>
#include <string>
#include <vector>

namespace torvale {

// One value per byte; the image keeps the low 8 bits of each.
using ByteCode = std::vector<int>;

struct Encoding {
    ByteCode byteCode;                // up to the instruction that failed, if one did
    std::optional<std::string> error; // why the encoding stopped
    // "step N, INSTRUCTION: reason" for each instruction written with the
    // address NoDevice because its operand's letter is not one it accepts.
    std::vector<std::string> warnings;
};

// Encodes every instruction in order. It stops at a number that is not an
// integer, a device or register number outside its range, a missing
// operand, a register operand that is none, a selecting operand (or timer
// preset) of no known kind, an OUT on a device it cannot write, and a
// mnemonic without byte code: the byte code never leaves an instruction out.
Encoding EncodeInstructionList(const InstructionList& list);

// The bit address of a device operand for an instruction accepting these
// letters: NoDevice for any other letter. Throws TorvaleError for a number
// that is not an integer or lies outside the device's range.
int BitAddress(const std::string& operand, const std::string& acceptedLetters);

} // namespace torvale
