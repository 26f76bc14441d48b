/* Timers and counters: OUT T and OUT C with their presets, and RST on them. */
#ifndef TORVALE_CORE_TIMERS_H
#define TORVALE_CORE_TIMERS_H

/* Milliseconds from the start of the previous scan to the start of this one. */
extern __data unsigned int scanTime;
/* Sets scanTime at the start of a scan. */
void SetScanTime(unsigned int ms);

/* OUT on a timer or counter address (160-223) under the rung condition. */
void RunTimerOrCounter(unsigned char address, int preset, __bit condition);
/* RST's extra on a timer or counter address: elapsed time or count back to 0. */
void ClearTimerOrCounter(unsigned char address);

/* What the debug requests read: a timer's elapsed time in ms, a counter's count. */
unsigned long ElapsedMilliseconds(unsigned char timer);
int Count(unsigned char counter);

#endif
