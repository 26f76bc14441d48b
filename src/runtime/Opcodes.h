// The opcodes of the controller byte code, as the encoder writes them.
#pragma once

namespace torvale::op {

enum : int {
    LD = 1,
    LDI = 2,
    AND = 3,
    ANI = 4,
    OR = 5,
    ORI = 6,
    LDP = 7,
    LDF = 8,
    OUT = 9,
    SET = 10,
    RST = 11,
    INV = 12,
    ANDP = 13,
    ANDF = 14,
    ORP = 15,
    ORF = 16,
    PLS = 17,
    PLF = 18,
    ANB = 19,
    ORB = 20,
    MC = 21,
    MCR = 22,
    MPS = 23,
    MRD = 24,
    MPP = 25,
    NOP = 26,
    // Compares against a register: LD= LD> LD< LD<> LD<= LD>=, then AND..., then OR...
    CompareRegFirst = 27,
    CompareRegLast = 44,
    MOV_REG = 45,
    ADD = 46,
    SUB = 47,
    MUL = 48,
    DIV = 49,
    INC = 50,
    DEC = 51,
    NEG = 52,
    WAND = 53,
    WOR = 54,
    WXOR = 55,
    CMP_REG = 56,
    // The same compares against a constant.
    CompareConstFirst = 57,
    CompareConstLast = 74,
    MOV_CONST = 75,
    CMP_CONST = 76,
    OUT_REG = 77,
    ADD_K = 78,
    SUB_K = 79,
    MUL_K = 80,
    DIV_K = 81,
    WAND_K = 82,
    WOR_K = 83,
    WXOR_K = 84,
    RST_D = 85,
    END = 86,
};

// Within each group of six compares: =, >, <, <>, <=, >=.
enum class Relation { Equal, Greater, Less, NotEqual, LessOrEqual, GreaterOrEqual };

} // namespace torvale::op
