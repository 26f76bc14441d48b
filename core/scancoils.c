/* The fast loop's coils beyond OUT on a bit: SET, RST (also on a timer or a
   counter), and OUT on a timer or a counter with its preset in the byte code
   or in a register, by the rules of timers.c, whose state they share. */
#include "controller.h"

/* Above the user area, where the core has room. */
#pragma codeseg HIGHCODE

void CoilHandlers(void) __naked
{
#include "fastloop.h"
    /* The labels with two colons are entered by ljmp from the loop in scanloop.c, with DPTR at the
       opcode, C as the condition and bank 1 selected, and each path ends in NEXT. Each cjne
       followed by a jump to the very next line is there for C alone, which becomes 1 when A is
       below the limit. RST on a timer or counter clears the contact first, then the value, but
       keeps bit 7 of the ms byte or bit 15 of the count. Without that bit, a condition still on
       would look like a new turn-on. Address 165 is timer 5, 197 is counter 5. */
    __asm
        ; DPTR = the place of the count of the counter in the low five bits of A.
        .macro COUNT_PLACE
        anl   a,#0x1F
        rl    a
        add   a,#_counts
        mov   dpl,a
        clr   a
        addc  a,#(_counts >> 8)
        mov   dph,a
        .endm
        ; The elapsed units of the timer in the low five bits of B to 0; A = 0.
        .macro CLEAR_UNITS
        mov   a,b
        anl   a,#0x1F
        rl    a
        add   a,#_elapsedUnits
        mov   r0,a
        clr   a
        mov   @r0,a
        inc   r0
        mov   @r0,a
        .endm
        ; A = the address of a timer or counter contact, C = whether it is
        ; on: so it is, and on to the next instruction (DPTR) with the
        ; condition, which F0 kept.
        .macro CONTACT_AND_NEXT ?off, ?done
        BIT_MASK
        jnc   off
        orl   a,@r0
        sjmp  done
off:
        /* C has done its work at the jnc, so BIT_MASK must leave it alone. The inverted mask
           clears this one contact and keeps its seven neighbours: for address 165 the byte is 0xE0
           + 20 = 0xF4 and the mask 0x20, so a byte of 0x2C is ANDed with 0xDF and becomes 0x0C. */
        cpl   a
        anl   a,@r0
done:
        /* Both branches store here. C still says whether the contact is on, which is not what the
           next instruction needs, so the condition comes back from F0. A timer that is running but
           not yet due has its contact off and its condition on, and a coil after it must see on. */
        mov   @r0,a
        mov   c,psw.5
        NEXT
        .endm

SetBit::                                ; SET a
        jnc   00002$
        mov   a,#1
        movc  a,@a+dptr
        cjne  a,#FIRST_NO_BIT,00001$
00001$:
        jnc   00003$                ; 224 up: no bit
        BIT_MASK
        orl   a,@r0
        mov   @r0,a                 ; C is still 1
00002$:
        inc   dptr
        inc   dptr
        NEXT
00003$:
        setb  c
        sjmp  00002$

ResetBit::                              ; RST a
        jnc   00012$
        mov   a,#1
        movc  a,@a+dptr
        cjne  a,#FIRST_TIMER,00011$
00011$:
        jnc   00013$                ; a timer, a counter or no bit
        BIT_MASK
        cpl   a
        anl   a,@r0
        mov   @r0,a                 ; C is still 1
00012$:
        inc   dptr
        inc   dptr
        NEXT
00013$:
        cjne  a,#FIRST_NO_BIT,00014$
00014$:
        jnc   00016$                ; 224 up: no bit
        mov   b,a
        BIT_MASK
        cpl   a
        anl   a,@r0
        mov   @r0,a                 ; the contact off
        mov   a,b
        jb    acc.6,00015$
        anl   a,#0x1F               ; a timer: elapsed 0, counting on if it was
        add   a,#_elapsedMs
        mov   r0,a
        mov   a,@r0
        anl   a,#0x80
        mov   @r0,a
        CLEAR_UNITS
        sjmp  00016$
00015$:
        push  dpl                   ; a counter: count 0, its last condition kept
        push  dph
        COUNT_PLACE
        clr   a
        movx  @dptr,a
        inc   dptr
        movx  a,@dptr
        anl   a,#0x80
        movx  @dptr,a
        pop   dph
        pop   dpl
00016$:
        setb  c
        sjmp  00012$

TimerOrCounterOut::                     ; OUT on 160 up, A = the address
        jnb   acc.6,00021$          ; 160-191: a timer
        jnb   acc.5,00021$          ; 192-223: a counter
        inc   dptr                  ; 224 up: nothing, 2 bytes
        inc   dptr
        NEXT
00021$:
        mov   psw.5,c               ; F0: the condition
        mov   r1,a
        mov   a,#3
        movc  a,@a+dptr
        mov   r0,a
        mov   a,#2
        movc  a,@a+dptr
        mov   b,a                   ; the preset
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        mov   a,r1
        ljmp  TimerOrCounter

TimerOrCounterFromRegister::            ; OUT a Dm (77 a m)
        mov   psw.5,c               ; F0: the condition
        mov   a,#1
        movc  a,@a+dptr
        mov   r1,a
        jnb   acc.7,00031$
        jb    acc.6,00032$
        jb    acc.5,00033$          ; 160-191: a timer
        sjmp  00031$
00032$:
        jnb   acc.5,00033$          ; 192-223: a counter
00031$:
        inc   dptr                  ; no timer or counter: nothing
        inc   dptr
        inc   dptr
        NEXT
00033$:
        mov   a,#2
        movc  a,@a+dptr             ; m
        inc   dptr
        inc   dptr
        inc   dptr
        push  dpl
        push  dph
        REGISTER
        movx  a,@dptr
        mov   r0,a
        inc   dptr
        movx  a,@dptr
        mov   b,a                   ; the preset, Dm
        pop   dph
        pop   dpl
        mov   a,r1
        mov   c,psw.5

        ; A = a timer or counter address, B:R0 = its preset, C = F0 = the
        ; condition, DPTR = the next instruction.
TimerOrCounter:
        /* Bit 6 parts counters (192-223) from timers (160-191). The conditional jump reaches only
           about 128 bytes, so it skips a ljmp. Both entries must arrive with C equal to F0, as the
           jc tests C and CONTACT_AND_NEXT reads F0. In the off branch the preset is not needed, so
           B and R0 are reused. Writing 0 to the whole ms byte also drops its timing bit, which
           makes the next scan with the condition on a turn-on scan again. */
        jnb   acc.6,00041$
        ljmp  Counter
00041$:
        jc    TimerOn
        ; A timer whose condition is off: elapsed 0 and the contact off.
        mov   b,a
        anl   a,#0x1F
        add   a,#_elapsedMs
        mov   r0,a
        mov   @r0,#0
        CLEAR_UNITS
        mov   a,b
        clr   c
        CONTACT_AND_NEXT
TimerOn:
        /* Bit 7 of the ms byte tells the turn-on scan from later ones. With 70 ms held and
           _scanRest 45, the sum 115 is not below 100, so C becomes 1, adding 156 leaves 15 and
           carries again, and the addc chain adds that one unit to _scanUnits. A sum of 99 leaves C
           at 0. The sum fits a byte as long as _scanRest is below 100. Each path must reach the
           comparison with R0 at the low byte of the units, hence the dec r0 steps. The preset
           waits on the stack, high byte on top. */
        ; Time counts from the scan the condition turns on, which adds
        ; nothing; each later scan adds its time, up to 32767 units of 100
        ; ms (then no ms over). The contact: preset below 1, or units at
        ; least the preset.
        push  acc                   ; a, for its contact
        anl   a,#0x1F
        mov   r1,a
        add   a,#_elapsedMs
        xch   a,r1                  ; R1 -> its ms (TIMING in bit 7)
        rl    a
        add   a,#_elapsedUnits
        xch   a,r0                  ; R0 -> its units, A = the preset, low byte
        push  acc
        push  b
        mov   a,@r1
        jb    acc.7,00042$
        mov   @r1,#0x80             ; the turn-on scan: from 0, timing
        clr   a
        mov   @r0,a
        inc   r0
        mov   @r0,a
        dec   r0
        sjmp  00046$
00042$:
        anl   a,#0x7F
        add   a,_scanRest
        cjne  a,#100,00043$
00043$:
        cpl   c                     ; C = 100 ms or more
        jnc   00044$
        add   a,#(256 - 100)        ; one unit more, C = 1
00044$:
        mov   b,a                   ; ms
        mov   a,@r0
        addc  a,_scanUnits
        mov   @r0,a
        inc   r0
        mov   a,@r0
        addc  a,(_scanUnits + 1)
        mov   @r0,a
        jb    acc.7,00045$          ; past 32767
        cjne  a,#0x7F,00047$
        dec   r0
        cjne  @r0,#0xFF,00048$
        inc   r0                    ; 32767 exactly
00045$:
        mov   @r0,#0x7F             ; it stops at 32767, with no ms
        dec   r0
        mov   @r0,#0xFF
        mov   b,#0
        sjmp  00048$
00047$:
        dec   r0
00048$:
        mov   a,b
        orl   a,#0x80
        mov   @r1,a                 ; ms, timing
00046$:
        ; R0 -> units: the contact is on when preset <= 0 or units >= preset
        pop   b
        pop   acc
        mov   r1,a                  ; the preset in B:R1
        mov   a,b
        jb    acc.7,00049$          ; below 0
        orl   a,r1
        jz    00049$                ; 0
        mov   a,@r0
        clr   c
        subb  a,r1
        inc   r0
        mov   a,@r0
        subb  a,b
        cpl   c
        sjmp  00050$
00049$:
        setb  c
00050$:
        pop   acc
        CONTACT_AND_NEXT

        ; A counter: counts[n] holds its count and, in bit 15, its condition
        ; at its last OUT. A rising edge counts 1, up to 32767; the contact
        ; is on when the count is at least the preset, 1 if below.
Counter:
        /* DPTR is needed for the count, so the next instruction's place waits on the stack under
           the address. The high byte is stored with its condition bit first, then the low byte is
           raised, and a carry writes the high byte again: 0x00FF on a rising edge goes to 0x80FF,
           then 0x8000, then 0x8100, which is count 256 with the condition on. The test for 0xFFFF
           before it keeps a carry from running out of bit 15. In the comparison, adding 0xFF sets
           C for any count but 0, and otherwise the inverted borrow of count minus preset is the
           contact. */
        push  dpl
        push  dph
        push  acc                   ; a, for its contact
        COUNT_PLACE
        movx  a,@dptr
        mov   r1,a                  ; the count, low byte
        inc   dptr
        movx  a,@dptr               ; and high byte with the last condition
        jb    psw.5,00051$
        anl   a,#0x7F               ; off now
        movx  @dptr,a
        sjmp  00054$
00051$:
        jb    acc.7,00054$          ; on at its last run too: no edge
        orl   a,#0x80
        movx  @dptr,a               ; on now
        cjne  a,#0xFF,00052$
        cjne  r1,#0xFF,00052$
        sjmp  00054$                ; 32767 stays
00052$:
        push  acc
        mov   a,dpl                 ; back to the low byte
        jnz   00053$
        dec   dph
00053$:
        dec   dpl
        inc   r1
        mov   a,r1
        movx  @dptr,a
        pop   acc
        cjne  r1,#0,00054$
        inc   a                     ; a carry into the high byte
        inc   dptr
        movx  @dptr,a
00054$:
        anl   a,#0x7F               ; the count: R1 and A
        xch   a,b                   ; B: the count, A: the preset, high byte
        jb    acc.7,00055$          ; below 0: as 1
        jnz   00056$
        cjne  r0,#0,00056$
00055$:
        mov   a,b                   ; as 1: on when the count is not 0
        orl   a,r1
        add   a,#0xFF
        sjmp  00057$
00056$:
        xch   a,r1                  ; R1: the preset, high byte
        clr   c
        subb  a,r0
        mov   a,b
        subb  a,r1
        cpl   c
00057$:
        pop   acc
        pop   dph
        pop   dpl
        CONTACT_AND_NEXT
    __endasm;
}
