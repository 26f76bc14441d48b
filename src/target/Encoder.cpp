// The instruction encoder: the instruction list of a build as controller byte code.
#include "target/Encoder.h"

#include "document/Error.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "target/RuntimeCore.h"

#include <map>

namespace torvale {
namespace {

struct Device {
    char letter;
    int base;
    int count;
};

constexpr Device Devices[] = {{'X', BaseX, 16}, {'Y', BaseY, 16}, {'M', BaseM, 64},
                              {'S', BaseS, 64}, {'T', BaseT, 32}, {'C', BaseC, 32},
                              {'N', BaseN, 8}};

// The number after an operand's first character.
int NumberOf(const std::string& operand) {
    if (auto value = TryStrToInt(std::string_view(operand).substr(1))) return *value;
    throw TorvaleError(Quoted(operand) + " is not a valid integer value");
}

int RegisterOf(const std::string& operand) {
    if (operand.empty() || operand[0] != 'D')
        throw TorvaleError(Quoted(operand) + " is not a register D0 to D255");
    const int number = NumberOf(operand);
    if (number < 0 || number > 255)
        throw TorvaleError(Quoted(operand) + " lies outside the registers D0 to D255");
    return number;
}

void PushConstant(ByteCode& out, const std::string& operand) {
    const int value = NumberOf(operand) & 0xFFFF;
    out.push_back(value >> 8);
    out.push_back(value & 0xFF);
}

char Marker(const std::string& operand) {
    return operand.empty() ? '\0' : operand[0];
}

// A selecting operand decides the form of the whole instruction; one of no
// known kind must stop the encoding, or the controller would run a program
// without that instruction.
[[noreturn]] void RefuseSelecting(const std::string& role, const std::string& operand,
                                  const char* markers) {
    throw TorvaleError("the " + role + " " + Quoted(operand) +
                       " is neither a register D0 to D255 nor a constant with " + markers);
}

// What an instruction does to its bit operand, for the warning about one it
// does not accept.
const char* ActionOf(const std::string& mnemonic) {
    if (mnemonic == "SET") return "set";
    if (mnemonic == "RST") return "reset";
    if (mnemonic == "PLS" || mnemonic == "PLF") return "pulse";
    if (mnemonic == "MC" || mnemonic == "MCR") return "use";
    return "read";
}

// Encodes one instruction; throws TorvaleError for what cannot be encoded.
class InstructionEncoder {
  public:
    InstructionEncoder(const Instruction& instruction, ByteCode& out,
                       std::optional<std::string>& warning)
        : instruction_(instruction), out_(out), warning_(warning) {}

    void Encode() {
        const std::string& mnemonic = instruction_[0];
        static const std::map<std::string, int> contacts = {
            {"LD", 1},  {"LDI", 2}, {"AND", 3},   {"ANI", 4},   {"OR", 5},   {"ORI", 6},
            {"LDP", 7}, {"LDF", 8}, {"ANDP", 13}, {"ANDF", 14}, {"ORP", 15}, {"ORF", 16}};
        static const std::map<std::string, int> bare = {{"INV", 12}, {"ANB", 19}, {"ORB", 20},
                                                        {"MPS", 23}, {"MRD", 24}, {"MPP", 25},
                                                        {"NOP", 26}, {"END", 86}};
        static const std::map<std::string, std::pair<int, int>> compares = {
            {"LD=", {27, 57}},  {"LD>", {28, 58}},   {"LD<", {29, 59}},   {"LD<>", {30, 60}},
            {"LD<=", {31, 61}}, {"LD>=", {32, 62}},  {"AND=", {33, 63}},  {"AND>", {34, 64}},
            {"AND<", {35, 65}}, {"AND<>", {36, 66}}, {"AND<=", {37, 67}}, {"AND>=", {38, 68}},
            {"OR=", {39, 69}},  {"OR>", {40, 70}},   {"OR<", {41, 71}},   {"OR<>", {42, 72}},
            {"OR<=", {43, 73}}, {"OR>=", {44, 74}},  {"CMP", {56, 76}}};
        static const std::map<std::string, std::pair<int, int>> arithmetic = {
            {"ADD", {46, 78}},  {"SUB", {47, 79}}, {"MUL", {48, 80}}, {"DIV", {49, 81}},
            {"WAND", {53, 82}}, {"WOR", {54, 83}}, {"WXOR", {55, 84}}};
        static const std::map<std::string, int> single = {{"INC", 50}, {"DEC", 51}, {"NEG", 52}};
        static const std::map<std::string, std::pair<int, const char*>> bits = {
            {"SET", {10, "YMS"}},
            {"PLS", {17, "YM"}},
            {"PLF", {18, "YM"}},
            {"MC", {21, "N"}},
            {"MCR", {22, "N"}}};

        if (auto found = contacts.find(mnemonic); found != contacts.end())
            return Bit(found->second, "XYMSTC");
        if (auto found = bare.find(mnemonic); found != bare.end())
            return out_.push_back(found->second);
        if (auto found = bits.find(mnemonic); found != bits.end())
            return Bit(found->second.first, found->second.second);
        if (auto found = compares.find(mnemonic); found != compares.end())
            return Compare(found->second);
        if (auto found = arithmetic.find(mnemonic); found != arithmetic.end())
            return Arithmetic(found->second);
        if (auto found = single.find(mnemonic); found != single.end()) {
            out_.push_back(found->second);
            return out_.push_back(RegisterOf(Operand(1)));
        }
        if (mnemonic == "OUT") return Out();
        if (mnemonic == "RST") {
            if (Marker(Operand(1)) == 'D') {
                out_.push_back(85);
                return out_.push_back(RegisterOf(Operand(1)));
            }
            return Bit(11, "YMSTC");
        }
        if (mnemonic == "MOV") return Move();
        throw TorvaleError(mnemonic + " has no byte code");
    }

  private:
    // The operand at field n, which the instruction needs.
    const std::string& Operand(std::size_t n) const {
        if (n >= instruction_.size() || instruction_[n].empty())
            throw TorvaleError("operand " + std::to_string(n) + " is missing");
        return instruction_[n];
    }

    void Bit(int opcode, const std::string& letters) {
        const std::string& operand = Operand(1);
        const int address = BitAddress(operand, letters);
        if (address == NoDevice) {
            const std::string& mnemonic = instruction_[0];
            const char letter = Marker(operand);
            const std::string what = letter >= 'A' && letter <= 'Z'
                                         ? std::string(1, letter) + " devices"
                                         : Quoted(operand) + ", which is no device";
            warning_ =
                mnemonic + " cannot " + ActionOf(mnemonic) + " " + what + "; it acts on nothing";
        }
        out_.push_back(opcode);
        out_.push_back(address);
    }

    void Out() {
        const std::string& device = Operand(1);
        const char letter = Marker(device);
        if (letter == 'Y' || letter == 'M' || letter == 'S') return Bit(9, "YMS");
        if (letter != 'T' && letter != 'C')
            throw TorvaleError("OUT cannot write " + Quoted(device) +
                               ": its device is none of Y, M, S, T and C");
        const int address = BitAddress(device, "TC");
        const std::string& preset = Operand(2);
        if (Marker(preset) == 'D') {
            const int m = RegisterOf(preset);
            out_.insert(out_.end(), {77, address, m});
        } else if (Marker(preset) == '#' || Marker(preset) == 'K') {
            out_.insert(out_.end(), {9, address});
            PushConstant(out_, preset);
        } else {
            RefuseSelecting("preset", preset, "'#' or 'K'");
        }
    }

    void Compare(std::pair<int, int> opcodes) {
        // The core's CMP reads and writes nothing: its result has no place in the byte code.
        if (instruction_[0] == "CMP")
            warning_ = "CMP has no result in the byte code and does nothing on the controller; "
                       "use the compare contacts (LD=, LD>, LD<, LD<>, LD<=, LD>=) instead";
        const std::string& selecting = Operand(2);
        if (Marker(selecting) == 'D') {
            const int m = RegisterOf(selecting);
            out_.push_back(opcodes.first);
            out_.push_back(RegisterOf(Operand(1)));
            out_.push_back(m);
        } else if (Marker(selecting) == '#') {
            ByteCode constant;
            PushConstant(constant, selecting);
            out_.push_back(opcodes.second);
            out_.push_back(RegisterOf(Operand(1)));
            out_.insert(out_.end(), constant.begin(), constant.end());
        } else {
            RefuseSelecting("second operand", selecting, "'#'");
        }
    }

    void Arithmetic(std::pair<int, int> opcodes) {
        const std::string& selecting = Operand(2);
        if (Marker(selecting) == 'D') {
            const int m = RegisterOf(selecting);
            const int n = RegisterOf(Operand(1)), d = RegisterOf(Operand(3));
            out_.insert(out_.end(), {opcodes.first, n, m, d});
        } else if (Marker(selecting) == '#') {
            ByteCode constant;
            PushConstant(constant, selecting);
            const int n = RegisterOf(Operand(1)), d = RegisterOf(Operand(3));
            out_.insert(out_.end(), {opcodes.second, n, constant[0], constant[1], d});
        } else {
            RefuseSelecting("second operand", selecting, "'#'");
        }
    }

    void Move() {
        const std::string& source = Operand(1);
        if (Marker(source) == 'D') {
            const int n = RegisterOf(source), m = RegisterOf(Operand(2));
            out_.insert(out_.end(), {45, n, m});
        } else if (Marker(source) == '#') {
            ByteCode constant;
            PushConstant(constant, source);
            const int m = RegisterOf(Operand(2));
            out_.insert(out_.end(), {75, constant[0], constant[1], m});
        } else {
            RefuseSelecting("source", source, "'#'");
        }
    }

    const Instruction& instruction_;
    ByteCode& out_;
    std::optional<std::string>& warning_;
};

std::string Describe(std::size_t step, const Instruction& instruction) {
    return "step " + std::to_string(step) + ", " + InstructionWords(instruction);
}

} // namespace

int BitAddress(const std::string& operand, const std::string& acceptedLetters) {
    const char letter = Marker(operand);
    if (letter == '\0' || acceptedLetters.find(letter) == std::string::npos) return NoDevice;
    for (const Device& device : Devices) {
        if (device.letter != letter) continue;
        const int number = NumberOf(operand);
        if (number < 0 || number >= device.count)
            throw TorvaleError(Quoted(operand) + " lies outside " + letter + "0 to " + letter +
                               std::to_string(device.count - 1));
        return device.base + number;
    }
    return NoDevice;
}

Encoding EncodeInstructionList(const InstructionList& list) {
    Encoding encoding;
    for (std::size_t step = 0; step < list.size(); ++step) {
        const Instruction& instruction = list[step];
        if (instruction.empty()) continue;
        // Each instruction lands whole or not at all.
        ByteCode bytes;
        std::optional<std::string> warning;
        try {
            InstructionEncoder(instruction, bytes, warning).Encode();
        } catch (const TorvaleError& error) {
            encoding.error = Describe(step, instruction) + ": " + error.what();
            return encoding;
        }
        if (warning) encoding.warnings.push_back(Describe(step, instruction) + ": " + *warning);
        encoding.byteCode.insert(encoding.byteCode.end(), bytes.begin(), bytes.end());
    }
    return encoding;
}

} // namespace torvale
