/* Timers and counters: OUT T and OUT C with their presets, and RST on them. */
#include "controller.h"
#include "timers.h"

#define ELAPSED_LIMIT 3276700UL /* 32767 preset units of 100 ms */
#define MILLISECONDS_PER_UNIT 100
#define COUNT_LIMIT 32767

__data unsigned int scanTime;

static __xdata unsigned long elapsed[TIMER_COUNT];
static __xdata int counts[COUNTER_COUNT];
/* Each counter's condition at its last OUT, for the rising edge it counts. */
static __idata unsigned char counterLast[COUNTER_COUNT / 8];

static void SetContact(unsigned char address, __bit on)
{
    unsigned char mask = BitMask[address & 7];
    if (on)
        deviceBits[address >> 3] |= mask;
    else
        deviceBits[address >> 3] &= ~mask;
}

static void RunTimer(unsigned char address, int preset, __bit condition)
{
    unsigned char index = address - FIRST_TIMER;
    unsigned long time;
    if (!condition) {
        elapsed[index] = 0;
        SetContact(address, 0);
        return;
    }
    time = elapsed[index] + scanTime;
    if (time > ELAPSED_LIMIT)
        time = ELAPSED_LIMIT;
    elapsed[index] = time;
    if (preset < 0)
        preset = 0;
    SetContact(address, time >= (unsigned long)preset * MILLISECONDS_PER_UNIT);
}

static void RunCounter(unsigned char address, int preset, __bit condition)
{
    unsigned char index = address - FIRST_COUNTER;
    unsigned char mask = BitMask[index & 7];
    __idata unsigned char *last = counterLast + (index >> 3);
    if (condition) {
        if (!(*last & mask) && counts[index] < COUNT_LIMIT)
            ++counts[index];
        *last |= mask;
    } else {
        *last &= ~mask;
    }
    if (preset < 1)
        preset = 1;
    SetContact(address, counts[index] >= preset);
}

void RunTimerOrCounter(unsigned char address, int preset, __bit condition)
{
    if (address < FIRST_COUNTER)
        RunTimer(address, preset, condition);
    else
        RunCounter(address, preset, condition);
}

void ClearTimerOrCounter(unsigned char address)
{
    if (address < FIRST_COUNTER)
        elapsed[address - FIRST_TIMER] = 0;
    else
        counts[address - FIRST_COUNTER] = 0;
}
