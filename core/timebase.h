/* The controller clock: milliseconds since reset from a 1 ms hardware timer tick. */
#ifndef TORVALE_CORE_TIMEBASE_H
#define TORVALE_CORE_TIMEBASE_H

/* Global so a debugger or the simulator finds it by its map symbol. */
extern volatile __data unsigned int millisecondCount;

void StartTimeBase(void);
/* Wraps after 65.5 s; callers take differences. */
unsigned int Milliseconds(void);

void TimeBaseTick(void) __interrupt(1) __naked;

#endif
