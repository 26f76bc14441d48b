/* The fast loop's edges (LDP, LDF, ANDP, ANDF, ORP, ORF), pulses (PLS, PLF)
   and master control (MC, MCR), with the memories and levels of scan.c. */
#include "controller.h"

/* Above the user area, where the core has room. */
#pragma codeseg HIGHCODE

void EdgeHandlers(void) __naked
{
#include "fastloop.h"
    /* Edge memories belong to a place in the running order, not to an address, so EDGE_MEMORY must
       run and advance even when the accumulator is off; a skipped one would shift the memories of
       those after it. PUSH_BLOCK comes first because EDGE_MEMORY uses up C. For MC and MCR, adding
       32 turns 225 into 1 with a carry, and address 1 is bank 0's R1, holding 0x02. One less,
       0x01, is the mask of the levels below, so the AND closes level 1 and up. */
    __asm
        ; The edge instruction at DPTR (op a), the logic accumulator in F0:
        ; B = bit a now (not 0 when on), R1 = its memory, the bit of the
        ; k-th edge instruction of the scan (not 0 when on), which takes
        ; bit a; DPTR at the next instruction.
        .macro EDGE_MEMORY ?off, ?store, ?next
        mov   psw.5,c
        mov   a,#1
        movc  a,@a+dptr
        BIT_MASK
        anl   a,@r0
        mov   b,a
        inc   dptr
        inc   dptr
        push  dpl
        push  dph
        mov   a,_edgeByte
        add   a,#_edgeMemory
        mov   dpl,a
        clr   a
        addc  a,#(_edgeMemory >> 8)
        mov   dph,a
        movx  a,@dptr
        mov   r0,a
        anl   a,_edgeMask
        mov   r1,a
        mov   a,b
        jz    off
        mov   a,r0
        orl   a,_edgeMask
        sjmp  store
off:
        /* Only this instruction's bit goes off: a memory byte of 0x0D with mask 0x04 becomes 0x09.
           R1 took the old bit before, so RISING and FALLING still see the last run. */
        mov   a,_edgeMask
        cpl   a
        anl   a,r0
store:
        /* The rotation turns mask 0x80 into 0x01, and only then is bit 0 set, so _edgeByte moves
           on after eight edge instructions. */
        movx  @dptr,a
        pop   dph
        pop   dpl
        mov   a,_edgeMask           ; the next edge instruction: the next bit
        rl    a
        mov   _edgeMask,a
        jnb   acc.0,next
        inc   _edgeByte
next:
        .endm
        ; C = on now and off at the last run.
        .macro RISING ?done
        clr   c
        mov   a,b
        jz    done
        mov   a,r1
        jnz   done
        setb  c
done:
        .endm
        ; C = off now and on at the last run.
        .macro FALLING ?done
        clr   c
        mov   a,r1
        jz    done
        mov   a,b
        jnz   done
        setb  c
done:
        .endm
        ; Push the logic accumulator (C) onto the block stack (R2, R3).
        .macro PUSH_BLOCK
        mov   a,r2
        rlc   a
        mov   r2,a
        mov   a,r3
        rlc   a
        mov   r3,a
        .endm

RisingLoad::                            ; LDP
        PUSH_BLOCK
        EDGE_MEMORY
        RISING
        NEXT
FallingLoad::                           ; LDF
        PUSH_BLOCK
        EDGE_MEMORY
        FALLING
        NEXT
RisingAnd::                             ; ANDP
        EDGE_MEMORY
        RISING
        anl   c,psw.5
        NEXT
FallingAnd::                            ; ANDF
        EDGE_MEMORY
        FALLING
        anl   c,psw.5
        NEXT
RisingOr::                              ; ORP
        EDGE_MEMORY
        RISING
        orl   c,psw.5
        NEXT
FallingOr::                             ; ORF
        EDGE_MEMORY
        FALLING
        orl   c,psw.5
        NEXT

        ; PLS or PLF at DPTR (op a) with the condition in C: F0 = the
        ; condition, R0 -> the byte of bit a, R1 = its mask, C = the
        ; condition at the last run of this address, in memory (plsMemory
        ; or plfMemory), which takes the condition. From 224 up: nothing.
        .macro PULSE_MEMORY memory, ?below, ?bit, ?off, ?store
        mov   psw.5,c
        mov   a,#1
        movc  a,@a+dptr
        cjne  a,#FIRST_NO_BIT,below
below:
        /* C is 1 for an address below the limit. The others must leave before the pushes below,
           since PulseDone pops nothing; F0 is already set for it. */
        jc    bit
        ljmp  PulseDone
bit:
        /* The memory bit is found by address, so two PLS on one address share it. For address 100
           (0x64), swap gives 0x46, rl 0x8C and the mask 12, with bit mask 0x10. Below 224 the
           index is at most 27. */
        mov   b,a
        push  dpl
        push  dph
        swap  a
        rl    a
        anl   a,#0x1F               ; a >> 3
        add   a,#memory
        mov   dpl,a
        clr   a
        addc  a,#(memory >> 8)
        mov   dph,a
        mov   a,b
        BIT_MASK
        mov   r1,a
        movx  a,@dptr
        mov   b,a
        anl   a,r1
        add   a,#0xFF               ; C = on at the last run
        mov   a,b
        jnb   psw.5,off
        orl   a,r1
        sjmp  store
off:
        /* C holds the condition of the last run from here to the end of the macro, so both
           branches use only instructions that leave C as it is. */
        mov   a,r1
        cpl   a
        anl   a,b
store:
        /* The pops leave C alone too. PLS then takes "not last and now"; PLF keeps the last
           condition as its result only when F0 is off. */
        movx  @dptr,a
        pop   dph
        pop   dpl
        .endm

Pulse::                                 ; PLS: on for the scan its condition rises
        PULSE_MEMORY _plsMemory
        cpl   c
        anl   c,psw.5
        sjmp  PulseOut
FallingPulse::                          ; PLF: on for the scan its condition falls
        PULSE_MEMORY _plfMemory
        jnb   psw.5,PulseOut
        clr   c
PulseOut:
        /* The bit is written on each run, on or off, so a pulse ends at the next run of its
           instruction. Conditions 0, 1, 1, 0 from a cleared memory give 0, 1, 0, 0 for PLS and 0,
           0, 0, 1 for PLF. */
        mov   a,r1
        jnc   00001$
        orl   a,@r0
        sjmp  00002$
00001$:
        cpl   a
        anl   a,@r0
00002$:
        mov   @r0,a
PulseDone:
        /* What follows gets the condition, not the pulse, so further coils on the same rung act as
           after an OUT. */
        mov   c,psw.5
        inc   dptr
        inc   dptr
        NEXT

        ; MC Nn and MCR Nn (a = 224 + n; any other a: nothing). In the loop
        ; the MC power is on, so every open level stored an on condition, and
        ; the condition is C. MC closes level n and those above it, which
        ; keeps the power on, then opens level n with C; stored off, the
        ; power goes off and C runs what follows, up to an MCR, which C
        ; hands back here: it closes level n and those above it, and where
        ; every level left open stored on, the power is back and the loop
        ; goes on; otherwise C does.
MasterControl::                         ; MC
        mov   psw.5,c
        mov   a,#1
        movc  a,@a+dptr
        add   a,#(256 - FIRST_NO_BIT)
        jnc   00011$                ; below 224
        mov   r1,a
        anl   a,#0xF8
        jnz   00011$                ; 232 up
        mov   a,@r1                 ; the mask of level n, from bank 0
        mov   r0,a
        dec   a
        anl   _mcOpen,a             ; levels n up closed
        mov   a,r0
        orl   _mcOpen,a
        jnb   psw.5,00012$
        orl   _mcStored,a           ; opened, stored on
00011$:
        mov   c,psw.5
        inc   dptr
        inc   dptr
        NEXT
00012$:
        cpl   a
        anl   _mcStored,a           ; opened, stored off: no power
        clr   _mcPower
        clr   _accumulator          ; A, as it was
        inc   dptr
        inc   dptr
        anl   psw,#0xF7             ; C code works in bank 0
        ret                         ; to RunFrom, at the next instruction
MasterControlReset::                    ; MCR, also from C while the power is off
        mov   psw.5,c
        mov   a,#1
        movc  a,@a+dptr
        add   a,#(256 - FIRST_NO_BIT)
        jnc   00021$
        mov   r1,a
        anl   a,#0xF8
        jnz   00021$
        mov   a,@r1
        dec   a
        anl   _mcOpen,a             ; levels n up closed
        mov   a,_mcStored
        anl   a,_mcOpen
        cjne  a,_mcOpen,00021$      ; a level still open stored off
        setb  _mcPower
00021$:
        mov   c,psw.5
        inc   dptr
        inc   dptr
        jnb   _mcPower,00022$
        NEXT
00022$:
        mov   _accumulator,c        ; the power is still off: on in C
        anl   psw,#0xF7
        ret
    __endasm;
}

/* The fast loop again from pc, where the C code that runs the instructions
   under an MC level whose condition is off meets an MCR: the registers of
   bank 1 are as the loop left them, only the masks are new. */
__code const unsigned char *ResumeProgram(__code const unsigned char *pc) __naked
{
    /* The mention uses the parameter for the compiler; the assembly needs pc left in DPTR, where
       NEXT reads its opcode. */
    pc; /* in DPTR */
    /* R2 to R7 of bank 1 are not loaded again, so C code must leave them alone, apart from the
       block stack. No ret stands here: the one that later ends the loop returns to this function's
       caller, with the next place in DPTR. */
    __asm
        BANK0_MASKS
        orl   psw,#0x08
        mov   c,_accumulator
        NEXT
    __endasm;
}
