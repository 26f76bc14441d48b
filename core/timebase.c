/* The controller clock: milliseconds since reset from a 1 ms hardware timer tick. */
#include <8051.h>

#include "timebase.h"

/* At 11.0592 MHz a machine cycle is 12 clocks, so 1 ms is 921.6 cycles. Five
   ticks of 922, 921, 922, 921 and 922 cycles make exactly 5 ms (4608 cycles). */
volatile __data unsigned int millisecondCount;
static __data unsigned char tickPhase;
static volatile __bit shortTick;

void StartTimeBase(void)
{
    TMOD = (TMOD & 0xF0) | 0x01; /* timer 0: 16-bit, counts machine cycles */
    TH0 = 0xFC;                  /* 65536 - 922 = 0xFC66 */
    TL0 = 0x66;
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
   still for the 6 cycles from clr TR0 to setb TR0, which the reload adds back:
   0x10000 - 922 + 6 = 0xFC6C, and one more for a 921-cycle tick. */
void TimeBaseTick(void) __interrupt(1) __naked
{
    __asm
        push  psw
        push  acc
        push  b
        mov   a,#0x6C
        mov   b,#0xFC
        jnb   _shortTick,00001$
        inc   a
00001$:
        clr   _TR0
        add   a,_TL0
        mov   _TL0,a
        mov   a,b
        addc  a,_TH0
        mov   _TH0,a
        setb  _TR0
        inc   _millisecondCount
        mov   a,_millisecondCount
        jnz   00002$
        inc   (_millisecondCount + 1)
00002$:
        inc   _tickPhase
        mov   a,_tickPhase
        cjne  a,#5,00003$
        clr   a
        mov   _tickPhase,a
00003$:
        mov   c,acc.0
        mov   _shortTick,c
        pop   b
        pop   acc
        pop   psw
        reti
    __endasm;
}
