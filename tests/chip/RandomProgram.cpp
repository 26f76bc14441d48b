// Seeded random byte code over every opcode, for the chip against the soft controller.
#include "RandomProgram.h"

#include <random>

namespace torvale::test {
namespace {

class Maker {
  public:
    explicit Maker(std::uint32_t seed) : random_(seed) {}

    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // A bit operand: mostly the inputs and a few devices of each kind.
    std::uint8_t Bit() {
        if (Chance(8)) return static_cast<std::uint8_t>(Below(256));
        static const std::uint8_t pool[] = {0,  1,   2,   3,   4,   5,   6,   7,   0,   1,  2,  3,
                                            15, 16,  17,  18,  19,  32,  33,  34,  35,  36, 37, 96,
                                            97, 160, 161, 162, 192, 193, 194, 224, 225, 255};
        return pool[Below(sizeof pool)];
    }
    // Where a bit instruction writes: outputs and relays, now and then an input.
    std::uint8_t Coil() {
        static const std::uint8_t pool[] = {16, 17, 18, 19, 32, 33,  34, 35,
                                            36, 37, 96, 97, 4,  224, 255};
        return Chance(6) ? static_cast<std::uint8_t>(Below(224)) : pool[Below(sizeof pool)];
    }
    std::uint8_t Register() {
        if (Chance(6)) return static_cast<std::uint8_t>(Below(256));
        static const std::uint8_t pool[] = {0, 1, 2, 3, 4, 5, 6, 7, 83, 84};
        return pool[Below(sizeof pool)];
    }
    void Constant(Bytes& code) {
        static const int pool[] = {0, 1, 2, 3, 5, 7, -1, -2, 300, -32768, 32767, 255, 256};
        const int value =
            Chance(20) ? Below(65536) - 32768 : pool[Below(sizeof pool / sizeof pool[0])];
        code.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
        code.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    // A preset of a few 100 ms units or counts, now and then none or below 0.
    void Preset(Bytes& code) {
        const int value = Chance(10) ? -Below(3) : Below(6);
        code.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
        code.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }

    void Instruction(Bytes& code) {
        // Contacts come as often as all the rest, as in a ladder.
        const int opcode = Chance(45) ? 1 + Below(6) : 1 + Below(85);
        code.push_back(static_cast<std::uint8_t>(opcode));
        switch (opcode) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 13:
        case 14:
        case 15:
        case 16:
            code.push_back(Bit());
            break;
        case 9:
            if (Chance(30)) { // a timer or counter with its preset
                code.push_back(static_cast<std::uint8_t>((Chance(50) ? 160 : 192) + Below(3)));
                Preset(code);
            } else { // a timer or counter the coil picked still needs its preset
                const std::uint8_t coil = Coil();
                code.push_back(coil);
                if (coil >= 160 && coil < 224) Preset(code);
            }
            break;
        case 10:
        case 11:
        case 17:
        case 18:
            code.push_back(Chance(20)
                               ? static_cast<std::uint8_t>((Chance(50) ? 160 : 192) + Below(3))
                               : Coil());
            break;
        case 21:
        case 22:
            code.push_back(static_cast<std::uint8_t>(Chance(85) ? 224 + Below(4) : Below(256)));
            break;
        case 12:
        case 19:
        case 20:
        case 23:
        case 24:
        case 25:
        case 26:
            break;
        case 50:
        case 51:
        case 52:
        case 85:
            code.push_back(Register());
            break;
        case 77:
            code.push_back(static_cast<std::uint8_t>(
                Chance(90) ? (Chance(50) ? 160 : 192) + Below(3) : Below(256)));
            code.push_back(Register());
            break;
        case 75:
            Constant(code);
            code.push_back(Register());
            break;
        case 46:
        case 47:
        case 48:
        case 49:
        case 53:
        case 54:
        case 55:
            code.insert(code.end(), {Register(), Register(), Register()});
            break;
        case 78:
        case 79:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
            code.push_back(Register());
            Constant(code);
            code.push_back(Register());
            break;
        default:
            if (opcode <= 45 || opcode == 56) { // compares, MOV, CMP between registers
                code.insert(code.end(), {Register(), Register()});
            } else { // 57-74 and 76: a register and a constant
                code.push_back(Register());
                Constant(code);
            }
            break;
        }
    }

  private:
    std::mt19937 random_;
};

} // namespace

Bytes RandomProgram(std::uint32_t seed, int instructions) {
    Maker maker(seed);
    Bytes code;
    const int count = instructions / 2 + maker.Below(instructions + 1);
    for (int i = 0; i < count; ++i)
        maker.Instruction(code);
    code.push_back(86);
    return code;
}

} // namespace torvale::test
