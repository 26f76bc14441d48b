/* The debug requests our own cores answer, by the table of docs/runtime.md. */
#ifdef __SDCC
/* Above the user area, where the room is (see core/CMakeLists.txt). */
#pragma codeseg HIGHCODE
#pragma constseg HIGHCODE
#endif
#include "bytecode.h"
#include "controller.h"
#include "debug.h"
#include "forces.h"
#include "frames.h"
#include "settings.h"
#include "timers.h"

#define IDENTIFY 1
#define FORCE 2
#define RELEASE 3
#define RELEASE_ALL 4
#define LIST_FORCES 5
#define WRITE_REGISTER 6
#define READ_REGISTERS 7

#define PROTOCOL_VERSION 1
#define NAME_LENGTH 12
#define MAX_READ_ITEMS 32
#define READ_DATA 0
#define READ_ELAPSED 1
#define READ_COUNT 2

static __code const unsigned char CoreName[NAME_LENGTH] = {
    'T', 'o', 'r', 'v', 'a', 'l', 'e', ' ', 'c', 'o', 'r', 'e'};

/* Where the acknowledgement's data goes: after start, length, code and status. */
static __xdata unsigned char *data;

static void Put(unsigned char byte)
{
    *data++ = byte;
}

static void PutValue(unsigned long value)
{
    Put(value >> 24);
    Put(value >> 16);
    Put(value >> 8);
    Put(value);
}

static unsigned char Identify(void)
{
    unsigned char i;
    for (i = 0; i != NAME_LENGTH; ++i)
        Put(CoreName[i]);
    Put(PROTOCOL_VERSION);
    Put(USER_AREA_SIZE >> 8);
    Put(USER_AREA_SIZE & 0xFF);
    for (i = SETTING_CLOCKS; i != SETTING_BAUD + 4; ++i)
        Put(coreSettings[i]); /* clocks a machine cycle, then the baud rate */
    Put(forceCount);
    return ANSWER_ACKNOWLEDGED;
}

static unsigned char ListForces(void)
{
    unsigned char i;
    Put(forceCount);
    for (i = 0; i != forceCount; ++i) {
        Put(ForcedAddress(i));
        Put(ForcedOn(i));
    }
    return ANSWER_ACKNOWLEDGED;
}

/* Each pair's four bytes land behind the pairs still to read (see FRAME_AT). */
static unsigned char ReadRegisters(__xdata const unsigned char *pairs, unsigned char count)
{
    if (count < 2 || (count & 1) || count > 2 * MAX_READ_ITEMS)
        return ANSWER_BAD_OPERAND;
    for (; count; count -= 2, pairs += 2) {
        unsigned char kind = pairs[0], number = pairs[1];
        if (kind == READ_DATA)
            PutValue((long)registers[number]);
        else if (kind == READ_ELAPSED && number < TIMER_COUNT)
            PutValue(ElapsedMilliseconds(number));
        else if (kind == READ_COUNT && number < COUNTER_COUNT)
            PutValue((long)Count(number));
        else
            return ANSWER_BAD_OPERAND;
    }
    return ANSWER_ACKNOWLEDGED;
}

/* Forces answer how many are held. */
static unsigned char Held(unsigned char status)
{
    if (status == ANSWER_ACKNOWLEDGED)
        Put(forceCount);
    return status;
}

static unsigned char Answer(unsigned char code, __xdata const unsigned char *operands, unsigned char count)
{
    switch (code) {
    case IDENTIFY:
        return count ? ANSWER_BAD_OPERAND : Identify();
    case FORCE:
        return count != 2 || operands[1] > 1 ? ANSWER_BAD_OPERAND : Held(Force(operands[0], operands[1]));
    case RELEASE:
        return count != 1 ? ANSWER_BAD_OPERAND : Held(Release(operands[0]));
    case RELEASE_ALL:
        if (count)
            return ANSWER_BAD_OPERAND;
        ReleaseAll();
        return Held(ANSWER_ACKNOWLEDGED);
    case LIST_FORCES:
        return count ? ANSWER_BAD_OPERAND : ListForces();
    case WRITE_REGISTER:
        if (count != 3)
            return ANSWER_BAD_OPERAND;
        /* short: 16 bits also where a host build's int is wider */
        registers[operands[0]] = (short)(((unsigned int)operands[1] << 8) | operands[2]);
        return ANSWER_ACKNOWLEDGED;
    case READ_REGISTERS:
        return ReadRegisters(operands, count);
    default:
        return ANSWER_UNKNOWN_REQUEST;
    }
}

unsigned char PutDebugAnswer(void)
{
    unsigned char code = frameBody[0];
    unsigned char status;
    data = lineBuffer + 4;
    status = Answer(code, frameBody + 1, frameLength - 1);
    lineBuffer[2] = code;
    lineBuffer[3] = status;
    /* A refusal carries no data. */
    return CloseAnswer(status == ANSWER_ACKNOWLEDGED ? data - lineBuffer - 2 : 2);
}
