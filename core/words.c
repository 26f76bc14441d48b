/* Compare contacts and word instructions over the signed 16-bit registers. */
#include "controller.h"
#include "words.h"

/* Above the user area, where the core has room. */
#pragma codeseg HIGHCODE

__bit CompareHolds(unsigned char kind, int left, int right)
{
    switch (kind) {
    case 0: return left == right;
    case 1: return left > right;
    case 2: return left < right;
    case 3: return left != right;
    case 4: return left <= right;
    default: return left >= right;
    }
}

/* Arithmetic goes through unsigned words: two's complement wrap-around. */
void RunWordInstruction(unsigned char opcode, unsigned char n, int value, unsigned char d)
{
    unsigned int left = registers[n];
    unsigned int right = value;
    unsigned int result;
    switch (opcode) {
    case 46: result = left + right; break;
    case 47: result = left - right; break;
    case 48: result = left * right; break;
    case 49:
        if (right == 0)
            return; /* division by zero leaves Dd as it was */
        /* -32768 / -1 does not fit: it wraps to -32768. */
        if (left == 0x8000 && right == 0xFFFF)
            result = 0x8000;
        else
            result = (int)left / (int)right;
        break;
    case 53: result = left & right; break;
    case 54: result = left | right; break;
    default: result = left ^ right; break;
    }
    registers[d] = result;
}
