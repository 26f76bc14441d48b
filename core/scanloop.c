/* The loop over the byte code: contacts, bit coils and the stack instructions
   run here in assembly, every other instruction through RunInstruction. */
#include "bytecode.h"
#include "controller.h"
#include "logic.h"

/* The logic state lives here, where the assembly below can address its bits. */
__bit accumulator;
__data unsigned int blockStack;
__data unsigned int branchStack;
__bit mcPower;

/* They make up most of a ladder program, and an 8051 at 11.0592 MHz gives
   each instruction only some tens of cycles: the compiled switch costs more
   than the work. The byte code pointer stays in DPTR; the logic state is the
   same as RunInstruction's. The edges, SET, RST, PLS, PLF, MC, MCR, OUT on a
   timer or counter, opcodes 27 and up and END go to RunInstruction. */
void RunProgram(void) __naked
{
    __asm
        mov   dptr,#USER_AREA_ADDRESS
00001$:                                 ; next instruction: opcode at DPTR
        clr   a
        movc  a,@a+dptr                 ; 0-86: the check before the first scan saw to it
        mov   r7,a
        add   a,#(00040$ - 00004$)
        movc  a,@a+pc
00004$:
        push  acc
        mov   a,r7
        add   a,#(00041$ - 00005$)
        movc  a,@a+pc
00005$:
        push  acc
        ret                             ; to the handler of the opcode
00040$:                                 ; handlers of opcodes 0-86, low bytes
        .db   00003$, 00010$, 00009$, 00012$, 00013$, 00014$, 00015$, 00003$, 00003$, 00016$
        .db   00003$, 00003$, 00020$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00021$
        .db   00021$, 00003$, 00003$, 00023$, 00024$, 00025$, 00026$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
        .db   00003$, 00003$, 00003$, 00003$, 00003$, 00003$, 00003$
00041$:                                 ; and high bytes
        .db   00003$>>8, 00010$>>8, 00009$>>8, 00012$>>8, 00013$>>8, 00014$>>8, 00015$>>8, 00003$>>8, 00003$>>8, 00016$>>8
        .db   00003$>>8, 00003$>>8, 00020$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00021$>>8
        .db   00021$>>8, 00003$>>8, 00003$>>8, 00023$>>8, 00024$>>8, 00025$>>8, 00026$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
        .db   00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8, 00003$>>8
00003$:                                 ; any other instruction, END included
        lcall _RunInstruction
        mov   a,dpl
        orl   a,dph
        jz    00006$
        ljmp  00001$
00006$:
        ret

00010$:                                 ; LD: push A, A = bit
        mov   c,_accumulator
        mov   a,_blockStack
        rlc   a
        mov   _blockStack,a
        mov   a,(_blockStack + 1)
        rlc   a
        mov   (_blockStack + 1),a
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        mov   _accumulator,c
        ljmp  00030$
00009$:                                 ; LDI: push A, A = not bit
        mov   c,_accumulator
        mov   a,_blockStack
        rlc   a
        mov   _blockStack,a
        mov   a,(_blockStack + 1)
        rlc   a
        mov   (_blockStack + 1),a
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        cpl   c
        mov   _accumulator,c
        ljmp  00030$
00012$:                                 ; AND
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        anl   c,_accumulator
        mov   _accumulator,c
        ljmp  00030$
00013$:                                 ; ANI
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        cpl   c
        anl   c,_accumulator
        mov   _accumulator,c
        ljmp  00030$
00014$:                                 ; OR
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        orl   c,_accumulator
        mov   _accumulator,c
        ljmp  00030$
00015$:                                 ; ORI
        mov   a,#1
        movc  a,@a+dptr
        lcall 00060$
        cpl   c
        orl   c,_accumulator
        mov   _accumulator,c
        ljmp  00030$
00016$:                                 ; OUT: a bit here, a timer or counter there
        mov   a,#1
        movc  a,@a+dptr
        cjne  a,#FIRST_TIMER,00017$
00017$:
        jc    00018$
        cjne  a,#FIRST_NO_BIT,00019$
00019$:
        jc    00003$
00018$:
        mov   c,_accumulator
        anl   c,_mcPower
        lcall 00070$
        ljmp  00030$
00020$:                                 ; INV
        cpl   _accumulator
        ljmp  00031$
00021$:                                 ; ANB, ORB: pop the block stack
        mov   a,(_blockStack + 1)
        clr   c
        rrc   a
        mov   (_blockStack + 1),a
        mov   a,_blockStack
        rrc   a
        mov   _blockStack,a
        clr   a
        movc  a,@a+dptr
        jb    acc.0,00022$              ; ANB is 19, ORB 20
        orl   c,_accumulator
        mov   _accumulator,c
        ljmp  00031$
00022$:
        anl   c,_accumulator
        mov   _accumulator,c
        ljmp  00031$
00023$:                                 ; MPS
        mov   c,_accumulator
        mov   a,_branchStack
        rlc   a
        mov   _branchStack,a
        mov   a,(_branchStack + 1)
        rlc   a
        mov   (_branchStack + 1),a
        ljmp  00031$
00024$:                                 ; MRD
        mov   a,_branchStack
        rrc   a
        mov   _accumulator,c
        ljmp  00031$
00025$:                                 ; MPP
        mov   a,(_branchStack + 1)
        clr   c
        rrc   a
        mov   (_branchStack + 1),a
        mov   a,_branchStack
        rrc   a
        mov   _branchStack,a
        mov   _accumulator,c
        ljmp  00031$
00026$:                                 ; NOP
        ljmp  00031$

00030$:                                 ; past a two-byte instruction
        inc   dptr
00031$:                                 ; past a one-byte instruction
        inc   dptr
        ljmp  00001$

00060$:                                 ; C = the bit at address A; off from 224 up
        cjne  a,#FIRST_NO_BIT,00061$
00061$:
        jnc   00062$
        mov   b,a
        anl   a,#7
        add   a,#(00080$ - 00063$)
        movc  a,@a+pc
00063$:
        xch   a,b
        rr    a
        rr    a
        rr    a
        anl   a,#0x1F
        add   a,#_deviceBits
        mov   r0,a
        mov   a,@r0
        anl   a,b
        add   a,#0xFF                   ; carry when any bit of the mask is set
00062$:
        ret

00070$:                                 ; the bit at address A = C; nothing from 224 up
        mov   psw.5,c                   ; F0 keeps the value: the compare takes C
        cjne  a,#FIRST_NO_BIT,00071$
00071$:
        jnc   00072$
        mov   b,a
        anl   a,#7
        add   a,#(00080$ - 00073$)
        movc  a,@a+pc
00073$:
        xch   a,b
        rr    a
        rr    a
        rr    a
        anl   a,#0x1F
        add   a,#_deviceBits
        mov   r0,a
        mov   a,b
        jnb   psw.5,00074$
        orl   a,@r0
        mov   @r0,a
        ret
00074$:
        cpl   a
        anl   a,@r0
        mov   @r0,a
00072$:
        ret

00080$:                                 ; the mask of bit 0-7 of a byte
        .db   0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80
    __endasm;
}
