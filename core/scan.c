/* One scan: inputs in, the byte code from its first byte to END, outputs out. */
#include "bytecode.h"
#include "controller.h"
#include "forces.h"
#include "logic.h"
#include "pins.h"
#include "scan.h"
#include "timebase.h"
#include "timers.h"
#include "words.h"

/* The MC levels, the pulse and the edge memories are global, as the fast
   loop's handlers in scanedges.c keep them too. */
__data unsigned char mcOpen;   /* bit n: level Nn is open */
__data unsigned char mcStored; /* bit n: the condition level Nn stored */

__data unsigned int scanCount;
__data unsigned int scanStartTime;

/* PLS and PLF each keep one bit per device address: their condition at the last run. */
__xdata unsigned char plsMemory[BIT_DEVICE_BYTES];
__xdata unsigned char plfMemory[BIT_DEVICE_BYTES];

/* Each edge instruction keeps one bit: its operand at its last run. As there
   are no jumps, the k-th edge instruction of every scan is the same one, so
   bit k is its memory; the check before the first scan lets no more edge
   instructions through than there are bits. */
__xdata unsigned char edgeMemory[MAX_EDGE_INSTRUCTIONS / 8];
__data unsigned char edgeByte;
__data unsigned char edgeMask;

#define CONDITION (accumulator & mcPower)

static __bit BitState(unsigned char address)
{
    if (address >= FIRST_NO_BIT)
        return 0;
    return (deviceBits[address >> 3] & BitMask[address & 7]) != 0;
}

static void WriteBit(unsigned char address, __bit on)
{
    unsigned char mask;
    if (address >= FIRST_NO_BIT || (forceCount && IsForced(address)))
        return;
    mask = BitMask[address & 7];
    if (on)
        deviceBits[address >> 3] |= mask;
    else
        deviceBits[address >> 3] &= ~mask;
}

static void PushBlock(void)
{
    blockStack = (blockStack << 1) | accumulator;
}

static __bit PopBlock(void)
{
    __bit top = blockStack & 1;
    blockStack >>= 1;
    return top;
}

/* The next edge instruction's memory: reads its last operand, stores this one. */
static __bit SwapEdgeMemory(__bit now)
{
    __xdata unsigned char *byte = edgeMemory + edgeByte;
    __bit last = (*byte & edgeMask) != 0;
    if (now)
        *byte |= edgeMask;
    else
        *byte &= ~edgeMask;
    edgeMask <<= 1;
    if (!edgeMask) {
        edgeMask = 1;
        ++edgeByte;
    }
    return last;
}

static __bit RisingEdge(unsigned char address)
{
    __bit now = BitState(address);
    return !SwapEdgeMemory(now) && now;
}

static __bit FallingEdge(unsigned char address)
{
    __bit now = BitState(address);
    return SwapEdgeMemory(now) && !now;
}

/* Bit a of one of the pulse memories: reads the last condition, stores this one. */
static __bit SwapPulseMemory(__xdata unsigned char *memory, unsigned char address, __bit condition)
{
    unsigned char mask = BitMask[address & 7];
    __xdata unsigned char *byte = memory + (address >> 3);
    __bit last = (*byte & mask) != 0;
    if (condition)
        *byte |= mask;
    else
        *byte &= ~mask;
    return last;
}

static void MasterControl(unsigned char address, __bit open)
{
    unsigned char level;
    if (address < FIRST_NO_BIT || address >= FIRST_NO_BIT + 8)
        return;
    level = BitMask[address - FIRST_NO_BIT];
    /* MCR Nn closes level n and every level above it; MC Nn does so too,
       then opens level n with the condition under the levels still open. */
    mcOpen &= level - 1;
    mcPower = (mcStored & mcOpen) == mcOpen;
    if (!open)
        return;
    if (CONDITION)
        mcStored |= level;
    else
        mcStored &= ~level;
    mcOpen |= level;
    mcPower = (mcStored & mcOpen) == mcOpen;
}

static int Constant(__code const unsigned char *bytes)
{
    return (bytes[0] << 8) | bytes[1];
}

/* Each compare opcode from 27 (register form) or 57 (constant form): its
   kind (= > < <> <= >=) in bits 0-2, then LD (0), AND (1) or OR (2) in bits
   4-5. A table, as the 8051 divides slowly. */
static __code const unsigned char CompareForm[18] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, /* LD */
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, /* AND */
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, /* OR */
};

static void RunCompare(unsigned char form, int left, int right)
{
    __bit holds = CompareHolds(form & 0x07, left, right);
    if (form < 0x10) {
        PushBlock();
        accumulator = holds;
    } else if (form < 0x20) {
        accumulator &= holds;
    } else {
        accumulator |= holds;
    }
}

/* The register form of each constant-form word opcode 78-84. */
static __code const unsigned char WordRegisterForm[7] = {46, 47, 48, 49, 53, 54, 55};

/* Every opcode has its case here, also those the assembly loop in scanloop.c
   runs itself, so this alone is a whole interpreter of one instruction. */
__code const unsigned char *RunInstruction(__code const unsigned char *pc)
{
    {
        unsigned char opcode = pc[0];
        unsigned char a = pc[1];
        switch (opcode) {
        case 1: PushBlock(); accumulator = BitState(a); break;
        case 2: PushBlock(); accumulator = !BitState(a); break;
        case 3: accumulator &= BitState(a); break;
        case 4: accumulator &= !BitState(a); break;
        case 5: accumulator |= BitState(a); break;
        case 6: accumulator |= !BitState(a); break;
        case 7: PushBlock(); accumulator = RisingEdge(a); break;
        case 8: PushBlock(); accumulator = FallingEdge(a); break;
        case 13: accumulator &= RisingEdge(a); break;
        case 14: accumulator &= FallingEdge(a); break;
        case 15: accumulator |= RisingEdge(a); break;
        case 16: accumulator |= FallingEdge(a); break;
        case 9:
            if (a >= FIRST_TIMER && a < FIRST_NO_BIT) {
                RunTimerOrCounter(a, Constant(pc + 2), CONDITION);
                pc += 2;
            } else {
                WriteBit(a, CONDITION);
            }
            break;
        case 77:
            if (a >= FIRST_TIMER && a < FIRST_NO_BIT)
                RunTimerOrCounter(a, registers[pc[2]], CONDITION);
            pc += 1;
            break;
        case 10:
            if (CONDITION)
                WriteBit(a, 1);
            break;
        case 11:
            if (CONDITION) {
                WriteBit(a, 0);
                if (a >= FIRST_TIMER && a < FIRST_NO_BIT)
                    ClearTimerOrCounter(a);
            }
            break;
        case 85:
            if (CONDITION)
                registers[a] = 0;
            break;
        case 17:
            if (a < FIRST_NO_BIT) {
                __bit wasOn = SwapPulseMemory(plsMemory, a, CONDITION);
                WriteBit(a, CONDITION && !wasOn);
            }
            break;
        case 18:
            if (a < FIRST_NO_BIT) {
                __bit wasOn = SwapPulseMemory(plfMemory, a, CONDITION);
                WriteBit(a, !CONDITION && wasOn);
            }
            break;
        case 21: MasterControl(a, 1); break;
        case 22: MasterControl(a, 0); break;
        case 12: accumulator = !accumulator; pc -= 1; break;
        case 19: accumulator &= PopBlock(); pc -= 1; break;
        case 20: accumulator |= PopBlock(); pc -= 1; break;
        case 23: branchStack = (branchStack << 1) | accumulator; pc -= 1; break;
        case 24: accumulator = branchStack & 1; pc -= 1; break;
        case 25: accumulator = branchStack & 1; branchStack >>= 1; pc -= 1; break;
        case 26: pc -= 1; break;
        case 27: case 28: case 29: case 30: case 31: case 32:
        case 33: case 34: case 35: case 36: case 37: case 38:
        case 39: case 40: case 41: case 42: case 43: case 44:
            RunCompare(CompareForm[opcode - 27], registers[a], registers[pc[2]]);
            pc += 1;
            break;
        case 57: case 58: case 59: case 60: case 61: case 62:
        case 63: case 64: case 65: case 66: case 67: case 68:
        case 69: case 70: case 71: case 72: case 73: case 74:
            RunCompare(CompareForm[opcode - 57], registers[a], Constant(pc + 2));
            pc += 2;
            break;
        case 56: pc += 1; break; /* CMP: no place for a result, nothing happens */
        case 76: pc += 2; break;
        case 45:
            if (CONDITION)
                registers[pc[2]] = registers[a];
            pc += 1;
            break;
        case 75:
            if (CONDITION)
                registers[pc[3]] = Constant(pc + 1);
            pc += 2;
            break;
        case 46: case 47: case 48: case 49: case 53: case 54: case 55:
            if (CONDITION)
                RunWordInstruction(opcode, a, registers[pc[2]], pc[3]);
            pc += 2;
            break;
        case 78: case 79: case 80: case 81: case 82: case 83: case 84:
            if (CONDITION)
                RunWordInstruction(WordRegisterForm[opcode - 78], a, Constant(pc + 2), pc[4]);
            pc += 3;
            break;
        case 50:
            if (CONDITION)
                ++registers[a];
            break;
        case 51:
            if (CONDITION)
                --registers[a];
            break;
        case 52:
            if (CONDITION)
                registers[a] = -registers[a];
            break;
        default: /* END: the check before the first scan let nothing else through */
            return 0;
        }
        return pc + 2;
    }
}

/* The rest of the byte code, instruction by instruction, up to END. While a
   force is held the whole scan runs here, where each write of a bit looks at
   the forces, and the fast loop stays as it is. Otherwise this runs what an
   MC level whose condition is off holds, up to an MCR, which the fast loop
   runs: it goes on from there once the MC power is back. */
static void RunFrom(__code const unsigned char *pc)
{
    while (pc) {
        if (!forceCount && (mcPower || *pc == OPCODE_MCR))
            pc = ResumeProgram(pc);
        else
            pc = RunInstruction(pc);
    }
}

void Scan(void)
{
    unsigned int now = Milliseconds();
    SetScanTime(now - scanStartTime);
    scanStartTime = now;

    ReadInputs();
    if (forceCount)
        ApplyForces();
    accumulator = 0;
    blockStack = 0;
    branchStack = 0;
    mcOpen = 0;
    mcStored = 0;
    mcPower = 1;
    edgeByte = 0;
    edgeMask = 1;
    if (forceCount)
        RunFrom(USER_AREA);
    else
        RunFrom(RunProgram());
    WriteOutputs();
    ++scanCount;
}
