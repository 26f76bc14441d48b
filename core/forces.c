/* Forces: up to 32 X, Y, M or S bits held at a value whatever the pins or the program say. */
#ifdef __SDCC
/* Above the user area, where the room is (see core/CMakeLists.txt). */
#pragma codeseg HIGHCODE
#pragma constseg HIGHCODE
#endif
#include "controller.h"
#include "forces.h"

__data unsigned char forceCount;
/* The list in the order forced, which list forces tells; and a bit for each
   address, so a write finds out at once whether its bit is forced. */
static __xdata unsigned char forcedAddress[MAX_FORCES];
static __xdata unsigned char forcedOn[MAX_FORCES / 8]; /* bit i: force i holds its bit on */
static __xdata unsigned char forcedBits[FORCEABLE_ADDRESSES / 8];

static void PutBit(__xdata unsigned char *bits, unsigned char i, __bit on)
{
    if (on)
        bits[i >> 3] |= BitMask[i & 7];
    else
        bits[i >> 3] &= ~BitMask[i & 7];
}

static __bit GetBit(__xdata const unsigned char *bits, unsigned char i)
{
    return (bits[i >> 3] & BitMask[i & 7]) != 0;
}

/* Where the address stands in the list; forceCount when it is not forced. */
static unsigned char Place(unsigned char address)
{
    unsigned char i;
    for (i = 0; i != forceCount && forcedAddress[i] != address; ++i)
        ;
    return i;
}

unsigned char Force(unsigned char address, __bit on)
{
    unsigned char i;
    if (address >= FORCEABLE_ADDRESSES)
        return ANSWER_BAD_OPERAND;
    i = Place(address);
    if (i == forceCount) {
        if (forceCount == MAX_FORCES)
            return ANSWER_NO_ROOM;
        forcedAddress[forceCount++] = address;
        PutBit(forcedBits, address, 1);
    }
    PutBit(forcedOn, i, on);
    return ANSWER_ACKNOWLEDGED;
}

unsigned char Release(unsigned char address)
{
    unsigned char i;
    if (address >= FORCEABLE_ADDRESSES)
        return ANSWER_BAD_OPERAND;
    i = Place(address);
    if (i != forceCount) {
        /* The later ones move up a place and keep their order. */
        for (--forceCount; i != forceCount; ++i) {
            forcedAddress[i] = forcedAddress[i + 1];
            PutBit(forcedOn, i, GetBit(forcedOn, i + 1));
        }
        PutBit(forcedBits, address, 0);
    }
    return ANSWER_ACKNOWLEDGED;
}

void ReleaseAll(void)
{
    unsigned char i;
    forceCount = 0;
    for (i = 0; i != sizeof forcedBits; ++i)
        forcedBits[i] = 0;
}

unsigned char ForcedAddress(unsigned char i)
{
    return forcedAddress[i];
}

__bit ForcedOn(unsigned char i)
{
    return GetBit(forcedOn, i);
}

void ApplyForces(void)
{
    unsigned char i;
    for (i = 0; i != forceCount; ++i) {
        unsigned char address = forcedAddress[i];
        unsigned char mask = BitMask[address & 7];
        if (GetBit(forcedOn, i))
            deviceBits[address >> 3] |= mask;
        else
            deviceBits[address >> 3] &= ~mask;
    }
}

__bit IsForced(unsigned char address)
{
    return address < FORCEABLE_ADDRESSES && GetBit(forcedBits, address);
}
