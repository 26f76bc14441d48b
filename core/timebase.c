/* The controller clock: milliseconds since reset from a 1 ms hardware timer tick. */
#include <8051.h>

#include "settings.h"
#include "timebase.h"

/* A millisecond is not a whole number of machine cycles (921.6 in 12-clock
   mode, 1843.2 in 6): the settings block gives the reloads of a tick and of
   one a cycle longer, and which ticks of every five are the longer ones, so
   five ticks make exactly 5 ms. */
volatile __data unsigned int millisecondCount;
/* The reload of the longer tick; a plain one is a cycle shorter, so its
   reload is one more, which the tick adds as the carry. */
static __data unsigned char longTickReload[2]; /* low, high */
static __data unsigned char plainTicks; /* bit i: tick i of every five is a plain one */
static __data unsigned char ticksLeft;  /* of the five */
static __data unsigned char tickPattern; /* the plain ones still to come, lowest first */

void StartTimeBase(void)
{
    longTickReload[0] = coreSettings[SETTING_LONG_TICK_LOW];
    longTickReload[1] = coreSettings[SETTING_LONG_TICK_HIGH];
    plainTicks = tickPattern = ~coreSettings[SETTING_LONG_TICKS];
    ticksLeft = 5;
    TMOD = (TMOD & 0xF0) | 0x01; /* timer 0: 16-bit, counts machine cycles */
    TH0 = coreSettings[SETTING_TICK_HIGH]; /* the first tick starts from nothing: near enough */
    TL0 = coreSettings[SETTING_TICK_LOW];
    ET0 = 1;
    TR0 = 1;
}

unsigned int Milliseconds(void)
{
    unsigned int now;
    /* Two bytes change in the tick: read them with the tick held off. The tick
       is not lost, only delayed, and its reload makes up for the delay. */
    ET0 = 0;
    now = millisecondCount;
    ET0 = 1;
    return now;
}

/* The period is added to the count the timer has reached since it overflowed,
   so the latency of this interrupt does not stretch the tick. The timer stands
   still for the 6 cycles from clr TR0 to setb TR0, which the reloads add back.
   Its cycles come out of every instruction the scan runs, so it is kept
   short: a plain tick's reload is the longer one's plus the carry, and no
   register but A is saved. */
void TimeBaseTick(void) __interrupt(1) __naked
{
    __asm
        push  psw
        push  acc
        mov   a,_tickPattern
        rrc   a                         ; C: the tick starting now is a plain one
        mov   _tickPattern,a
        mov   a,_longTickReload
        clr   _TR0
        addc  a,_TL0
        mov   _TL0,a
        mov   a,(_longTickReload + 1)
        addc  a,_TH0
        mov   _TH0,a
        setb  _TR0
        inc   _millisecondCount
        mov   a,_millisecondCount
        jnz   00002$
        inc   (_millisecondCount + 1)
00002$:
        djnz  _ticksLeft,00003$
        mov   _ticksLeft,#5
        mov   _tickPattern,_plainTicks
00003$:
        pop   acc
        pop   psw
        reti
    __endasm;
}
