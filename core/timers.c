/* Timers and counters: OUT T and OUT C with their presets, and RST on them. */
#include "controller.h"
#include "timers.h"

#define UNIT_LIMIT 32767 /* elapsed time stops at 32767 units of 100 ms */
#define MILLISECONDS_PER_UNIT 100
#define COUNT_LIMIT 32767
#define TIMING 0x80 /* in elapsedMs: the condition was on at the timer's last run */
#define COUNTING 0x8000 /* in counts: the condition was on at the counter's last OUT */

__data unsigned int scanTime;
/* The scan time in whole units and the milliseconds left over, split once a
   scan. These and the arrays below are global, as the fast loop's handlers
   in scancoils.c run the timers and counters too. */
__data unsigned int scanUnits;
__data unsigned char scanRest;

/* A timer's elapsed time is elapsedUnits x 100 ms + elapsedMs (0-99), so the
   contact is a compare of units with the preset, and no timer needs a 32-bit
   sum or a division. */
__idata unsigned int elapsedUnits[TIMER_COUNT];
__idata unsigned char elapsedMs[TIMER_COUNT];
/* A count (0-32767) and, in its top bit, the counter's condition at its
   last OUT, for the rising edge it counts: one word a counter. */
__xdata unsigned int counts[COUNTER_COUNT];

void SetScanTime(unsigned int ms)
{
    scanTime = ms;
    scanUnits = ms / MILLISECONDS_PER_UNIT;
    scanRest = ms % MILLISECONDS_PER_UNIT;
}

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
    unsigned int units = 0;
    unsigned char ms = 0;
    if (!condition) {
        elapsedUnits[index] = 0;
        elapsedMs[index] = 0;
        SetContact(address, 0);
        return;
    }
    /* Time counts from the scan the condition turns on: that scan adds nothing. */
    if (elapsedMs[index] & TIMING) {
        units = elapsedUnits[index] + scanUnits;
        ms = (elapsedMs[index] & ~TIMING) + scanRest;
        if (ms >= MILLISECONDS_PER_UNIT) {
            ms -= MILLISECONDS_PER_UNIT;
            ++units;
        }
        if (units >= UNIT_LIMIT) {
            units = UNIT_LIMIT;
            ms = 0;
        }
    }
    elapsedUnits[index] = units;
    elapsedMs[index] = ms | TIMING;
    SetContact(address, preset <= 0 || units >= (unsigned int)preset);
}

static void RunCounter(unsigned char address, int preset, __bit condition)
{
    __xdata unsigned int *count = counts + (address - FIRST_COUNTER);
    if (condition) {
        if (!(*count & COUNTING) && *count < COUNT_LIMIT)
            ++*count;
        *count |= COUNTING;
    } else {
        *count &= ~COUNTING;
    }
    if (preset < 1)
        preset = 1;
    SetContact(address, (*count & ~COUNTING) >= (unsigned int)preset);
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
    unsigned char index = address - FIRST_TIMER;
    if (address < FIRST_COUNTER) {
        elapsedUnits[index] = 0;
        elapsedMs[index] &= TIMING;
    } else {
        counts[address - FIRST_COUNTER] &= COUNTING;
    }
}

unsigned long ElapsedMilliseconds(unsigned char timer)
{
    /* units x 100 as x 64 + x 32 + x 4: shifts, where a multiply would bring in a library routine */
    unsigned long units = elapsedUnits[timer];
    return (units << 6) + (units << 5) + (units << 2) + (elapsedMs[timer] & ~TIMING);
}

int Count(unsigned char counter)
{
    return counts[counter] & ~COUNTING;
}
