/* The loop over the byte code: each opcode a handler of its own in assembly,
   here the contacts, bit coils, stack instructions, MOV, ADD and SUB, and the
   entries of the others (scanwords.c, scancoils.c, scanedges.c); only the
   compares go through RunInstruction. */
#include "bytecode.h"
#include "controller.h"
#include "logic.h"

/* The logic state lives here, where the assembly below can address its bits. */
__bit accumulator;
/* The newest entry is bit 0. MPS shifts left with the accumulator coming in, MRD copies bit 0
   without storing anything, and MPP shifts right with 0 coming in at the top. Pushing on, off, on
   gives binary 101, or 5; MPP then yields on and leaves 2. Sixteen entries fit: one more push
   drops the oldest, and a pop from an empty stack gives off. MPS takes the accumulator back from
   bit 0 because its second rlc leaves the dropped entry in C. The assembly counts on the low byte
   coming first. */
__data unsigned int branchStack;
/* On while the fast loop may run the program itself. MasterControl clears it when a level opens
   with its condition off, and MasterControlReset sets it once the levels still open all stored on.
   RunInC looks at it after each call of RunInstruction and, when it is off, returns with DPTR at
   the next instruction. It must be on when RunProgram starts, because the OUT handler writes its
   bit without looking at it. As a bit variable it is tested by one jnb, which leaves A and C as
   they are. */
__bit mcPower;
/* The block stack is R2 (low byte) and R3 of register bank 1, the bank the
   loop works in, so a push is two shifts through A; C code reads it here. */
__data __at(0x0A) unsigned int blockStack;

/* At 11.0592 MHz an 8051 gives each instruction only some tens of cycles, so
   nothing here loops back to a common dispatch. Each opcode o has its handler
   at ((o | 0x60) << 8) + o, so opcodes o, o + 32 and o + 64 share the page
   0x60 + (o & 31), 32 bytes apart, at the top of the flash. Each handler ends
   by reading the next opcode and jumping to its handler through the stack
   (push the opcode, push it or 0x60, ret): 14 cycles from one instruction's
   opcode to the next one's, 3 more for an operand.

   While the loop runs: DPTR is the place of the instruction's opcode, C is the
   accumulator A, bank 1 holds R0 (the byte of a bit), R1, the block stack in
   R2 and R3, R4 = 0xE0, R5 = 0xFF, R6 = 0x60 and R7 = 1, and bank 0's R0-R7
   hold the masks 0x01 to 0x80. A bit address a becomes its byte with
   (a rotated left by 5) | 0xE0, which is 0xE0 + (a >> 3) as the bit devices
   lie at 0xE0, and its mask is bank 0's R(a & 7): eight cycles, no table.
   Addresses from 224 up fall on the four bytes past the devices, always 0.
   The MC power is on: once an MC opens a level with its condition off, C
   runs what follows, where OUT looks at it, and hands the next MCR back
   (scanedges.c). A word instruction whose condition is off is stepped over
   here. */
__code const unsigned char *RunProgram(void) __naked
{
#include "fastloop.h"
    /* The area lines reserve bank 1, so the linker puts no variable over the loop's registers.
       Opcode 0x4D has its entry at 0x6D4D, and the next entry in a page is 32 bytes on, so longer
       handlers continue at 0x80 of their page or in another file. Bit address 100 rotates to 0x8C,
       and with 0xE0 becomes 0xEC, which is 0xE0 + 12. The loop keeps no end address: it stops only
       at END, returning 0, or when the MC power goes off, returning the next instruction. Hence
       the program must have an END that is reached. */
    __asm
        .area REG_BANK_1 (REL,OVR,DATA)
        .ds   8
        .area CSEG (CODE)
        orl   psw,#0x08                 ; register bank 1 (s51 misses a setb of the bank bits)
        mov   r4,#0xE0
        mov   r5,#0xFF
        mov   r6,#0x60
        mov   r7,#1
        mov   0x00,#0x01
        mov   0x01,#0x02
        mov   0x02,#0x04
        mov   0x03,#0x08
        mov   0x04,#0x10
        mov   0x05,#0x20
        mov   0x06,#0x40
        mov   0x07,#0x80
        mov   c,_accumulator
        mov   dptr,#USER_AREA_ADDRESS
        NEXT

        .area CABS (ABS,CODE)
        .org  0x6080
RunInC:                                 ; the instruction at DPTR, in C
        mov   _accumulator,c
        anl   psw,#0xF7                 ; C code works in bank 0
        lcall _RunInstruction           ; DPTR: the next instruction
        BANK0_MASKS                     ; the masks again
        orl   psw,#0x08
        mov   c,_accumulator
        jnb   _mcPower,00001$
        NEXT
00001$:                                 ; the MC power is off: C runs the rest
        anl   psw,#0xF7
        ret
RunEnd:                                 ; END: nothing is left
        mov   dptr,#0
        anl   psw,#0xF7
        ret

        .org  0x6020
        ljmp  RunInC
        .org  0x6040
        ljmp  RunInC
        .org  0x6101
                                      ; LD: push A, A = bit
        mov   a,r2                  ; push A onto the block stack
        rlc   a
        mov   r2,a
        mov   a,r3
        rlc   a
        mov   r3,a
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0
        add   a,r5                  ; C = any bit of the mask set
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6121
        ljmp  RunInC
        .org  0x6141
        ljmp  RunInC
        .org  0x6202
                                      ; LDI: push A, A = not bit
        mov   a,r2                  ; push A onto the block stack
        rlc   a
        mov   r2,a
        mov   a,r3
        rlc   a
        mov   r3,a
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0
        add   a,r5
        cpl   c
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6222
        ljmp  RunInC
        .org  0x6242
        ljmp  RunInC
        .org  0x6303
                                      ; AND
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0
        xrl   a,@r1                 ; 0 while the bit is on
        subb  a,#0                  ; C = C and A is 0
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6323
        ljmp  RunInC
        .org  0x6343
        ljmp  RunInC
        .org  0x6404
                                      ; ANI
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0                 ; 0 while the bit is off
        subb  a,#0                  ; C = C and A is 0
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6424
        ljmp  RunInC
        .org  0x6444
        ljmp  RunInC
        .org  0x6505
                                      ; OR
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0                 ; 0 while the bit is off
        addc  a,#0xFF               ; C = C or A is not 0
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6525
        ljmp  RunInC
        .org  0x6545
        ljmp  RunInC
        .org  0x6606
                                      ; ORI
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        anl   a,@r0
        xrl   a,@r1                 ; 0 while the bit is on
        addc  a,#0xFF               ; C = C or A is not 0
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6626
        ljmp  RunInC
        .org  0x6646
        ljmp  RunInC
        .org  0x6707
        ljmp  RisingLoad
        .org  0x6727
        ljmp  RunInC
        .org  0x6747
        ljmp  RunInC
        .org  0x6808
        ljmp  FallingLoad
        .org  0x6828
        ljmp  RunInC
        .org  0x6848
        ljmp  RunInC
        .org  0x6909
                                      ; OUT: bit = A (the MC power is on)
        mov   a,r7                  ; 1: the operand follows the opcode
        movc  a,@a+dptr
        jb    acc.7,00903$          ; S32-S63, or no bit
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        jnc   00902$
        orl   a,@r0
        mov   @r0,a
        inc   dptr
        inc   dptr
        NEXT
        .org  0x692C
00902$:
        cpl   a
        anl   a,@r0
        mov   @r0,a
        inc   dptr
        inc   dptr
        NEXT
        .org  0x694C
00903$:
        jb    acc.6,00904$          ; 192 up: a counter, N or 255
        jb    acc.5,00904$          ; 160-191: a timer
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,r4                  ; | 0xE0: R0 -> the byte of bit a
        mov   r0,a
        anl   0x09,#0x07            ; R1 = a & 7
        mov   a,@r1                 ; A = its mask, from R0-R7 of bank 0
        jnc   00902$
        orl   a,@r0
        mov   @r0,a
        inc   dptr
        inc   dptr
        NEXT
00904$:
        ljmp  TimerOrCounterOut
        .org  0x6929
        ljmp  RunInC
        .org  0x6949
        ljmp  RunInC
        .org  0x6A0A
        ljmp  SetBit
        .org  0x6A2A
        ljmp  RunInC
        .org  0x6A4A
        ljmp  RunInC
        .org  0x6B0B
        ljmp  ResetBit
        .org  0x6B2B
        ljmp  RunInC
        .org  0x6B4B
                                      ; MOV, ADD or SUB, 4 bytes
        jc    07503$
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6B80
        07503$:                              ; Dm = k
        mov   a,r7
        movc  a,@a+dptr             ; kH
        mov   r1,a
        mov   a,#2
        movc  a,@a+dptr             ; kL
        mov   r0,a
        mov   a,#3
        movc  a,@a+dptr             ; m
        push  dpl
        push  dph
        REGISTER
        mov   a,r0
        movx  @dptr,a
        inc   dptr
        mov   a,r1
        movx  @dptr,a
        pop   dph
        pop   dpl
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6C0C
                                      ; INV
        cpl   c
        inc   dptr
        NEXT
        .org  0x6C2C
        ljmp  RunInC
        .org  0x6C4C
                                      ; CMP n kH kL: nothing at all
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6D0D
        ljmp  RisingAnd
        .org  0x6D2D
                                      ; MOV, ADD or SUB, 3 bytes
        jc    04503$
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6D80
        04503$:                              ; Dm = Dn
        mov   a,r7
        movc  a,@a+dptr             ; n
        mov   r0,a
        mov   a,#2
        movc  a,@a+dptr             ; m
        mov   r1,a
        push  dpl
        push  dph
        mov   a,r0
        REGISTER
        movx  a,@dptr
        mov   r0,a                  ; Dn, low byte
        inc   dptr
        movx  a,@dptr
        xch   a,r1                  ; R1: its high byte, A: m
        REGISTER
        mov   a,r0
        movx  @dptr,a
        inc   dptr
        mov   a,r1
        movx  @dptr,a
        pop   dph
        pop   dpl
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6D4D
        ljmp  TimerOrCounterFromRegister
        .org  0x6E0E
        ljmp  FallingAnd
        .org  0x6E2E
                                      ; MOV, ADD or SUB, 4 bytes
        jc    04603$
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6E80
        04603$:                              ; Dd = Dn + Dm
        mov   a,r7
        movc  a,@a+dptr             ; n
        mov   r0,a
        mov   a,#2
        movc  a,@a+dptr             ; m
        push  dpl
        push  dph
        READ_REGISTER               ; Dm
        push  acc                   ; its high byte
        LOW_BYTE_OF_R0
        add   a,r1
        HIGH_BYTE addc
        mov   a,#3
        movc  a,@a+dptr             ; d
        PUT_RESULT
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6E4E
                                      ; ADD or SUB, 5 bytes
        jnc   07802$
        ljmp  AddConstant
07802$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6F0F
        ljmp  RisingOr
        .org  0x6F2F
                                      ; MOV, ADD or SUB, 4 bytes
        jc    04703$
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6F80
        04703$:                              ; Dd = Dn - Dm
        mov   a,r7
        movc  a,@a+dptr             ; n
        mov   r0,a
        mov   a,#2
        movc  a,@a+dptr             ; m
        push  dpl
        push  dph
        READ_REGISTER               ; Dm
        push  acc                   ; its high byte
        LOW_BYTE_OF_R0
        clr   c
        subb  a,r1
        HIGH_BYTE subb
        mov   a,#3
        movc  a,@a+dptr             ; d
        PUT_RESULT
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x6F4F
                                      ; ADD or SUB, 5 bytes
        jnc   07902$
        ljmp  SubtractConstant
07902$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7010
        ljmp  FallingOr
        .org  0x7030
                                      ; word instruction, 4 bytes: nothing while the condition is off
        jnc   04801$
        ljmp  MultiplyRegisters
04801$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7050
                                      ; word instruction, 5 bytes: nothing while the condition is off
        jnc   08001$
        ljmp  MultiplyConstant
08001$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7111
        ljmp  Pulse
        .org  0x7131
                                      ; word instruction, 4 bytes: nothing while the condition is off
        jnc   04901$
        ljmp  DivideRegisters
04901$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7151
                                      ; word instruction, 5 bytes: nothing while the condition is off
        jnc   08101$
        ljmp  DivideConstant
08101$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7212
        ljmp  FallingPulse
        .org  0x7232
                                      ; word instruction, 2 bytes: nothing while the condition is off
        jnc   05001$
        ljmp  Increment
05001$:
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7252
                                      ; word instruction, 5 bytes: nothing while the condition is off
        jnc   08201$
        ljmp  AndConstant
08201$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7313
                                      ; ANB: A = (pop block stack) and A
        jc    01901$
        mov   a,r3
        rrc   a                     ; C is 0: the oldest entry becomes off
        mov   r3,a
        mov   a,r2
        rrc   a
        mov   r2,a
        clr   c
        sjmp  01902$
01901$:
        mov   a,r3
        clr   c
        rrc   a
        mov   r3,a
        mov   a,r2
        rrc   a                     ; C = the entry popped
        mov   r2,a
01902$:
        inc   dptr
        NEXT
        .org  0x7333
                                      ; word instruction, 2 bytes: nothing while the condition is off
        jnc   05101$
        ljmp  Decrement
05101$:
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7353
                                      ; word instruction, 5 bytes: nothing while the condition is off
        jnc   08301$
        ljmp  OrConstant
08301$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7414
                                      ; ORB: A = (pop block stack) or A
        mov   a,r3
        jc    02001$
        rrc   a                     ; C is 0: the oldest entry becomes off
        mov   r3,a
        mov   a,r2
        rrc   a                     ; C = the entry popped
        mov   r2,a
        sjmp  02002$
02001$:
        clr   c
        rrc   a
        mov   r3,a
        mov   a,r2
        rrc   a
        mov   r2,a
        setb  c
02002$:
        inc   dptr
        NEXT
        .org  0x7434
                                      ; word instruction, 2 bytes: nothing while the condition is off
        jnc   05201$
        ljmp  Negate
05201$:
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7454
                                      ; word instruction, 5 bytes: nothing while the condition is off
        jnc   08401$
        ljmp  XorConstant
08401$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7515
        ljmp  MasterControl
        .org  0x7535
                                      ; word instruction, 4 bytes: nothing while the condition is off
        jnc   05301$
        ljmp  AndRegisters
05301$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7555
                                      ; word instruction, 2 bytes: nothing while the condition is off
        jnc   08501$
        ljmp  ClearRegister
08501$:
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7616
        ljmp  MasterControlReset
        .org  0x7636
                                      ; word instruction, 4 bytes: nothing while the condition is off
        jnc   05401$
        ljmp  OrRegisters
05401$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7656
        ljmp  RunEnd                ; END
        .org  0x7717
                                      ; MPS: push A onto the branch stack
        mov   a,_branchStack
        rlc   a
        mov   _branchStack,a
        mov   a,(_branchStack + 1)
        rlc   a
        mov   (_branchStack + 1),a
        mov   a,_branchStack
        mov   c,acc.0                ; A again
        inc   dptr
        NEXT
        .org  0x7737
                                      ; word instruction, 4 bytes: nothing while the condition is off
        jnc   05501$
        ljmp  XorRegisters
05501$:
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7818
                                      ; MRD: A = top of the branch stack
        mov   a,_branchStack
        rrc   a
        inc   dptr
        NEXT
        .org  0x7838
                                      ; CMP n m: nothing at all
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7919
                                      ; MPP: A = pop the branch stack
        mov   a,(_branchStack + 1)
        clr   c
        rrc   a
        mov   (_branchStack + 1),a
        mov   a,_branchStack
        rrc   a
        mov   _branchStack,a
        inc   dptr
        NEXT
        .org  0x7939
        ljmp  RunInC
        .org  0x7A1A
                                      ; NOP
        inc   dptr
        NEXT
        .org  0x7A3A
        ljmp  RunInC
        .org  0x7B1B
        ljmp  RunInC
        .org  0x7B3B
        ljmp  RunInC
        .org  0x7C1C
        ljmp  RunInC
        .org  0x7C3C
        ljmp  RunInC
        .org  0x7D1D
        ljmp  RunInC
        .org  0x7D3D
        ljmp  RunInC
        .org  0x7E1E
        ljmp  RunInC
        .org  0x7E3E
        ljmp  RunInC
        .org  0x7F1F
        ljmp  RunInC
        .org  0x7F3F
        ljmp  RunInC
        .org  0x7080
AddConstant:
        /* Entered from opcode 0x4E only with the condition on; the bytes are opcode, n, kH, kL, d.
           The handler is too long for the 32 bytes between two entries, so it sits in the free
           upper half of a page. The low bytes are added first, and addc takes their carry into the
           high bytes: 300 + 500 is 0x2C + 0xF4 = 0x20 with a carry, then 1 + 1 + 1 = 3, giving
           0x0320, or 800. The operand d is read after the sum, so DPTR must be back at the opcode
           by then. The sum uses up C, hence the setb before NEXT. */
        mov   a,#3
        movc  a,@a+dptr             ; kL
        mov   r1,a
        mov   a,#2
        movc  a,@a+dptr             ; kH
        mov   r0,a
        mov   a,r7
        movc  a,@a+dptr             ; n
        push  dpl
        push  dph
        xch   a,r0                  ; R0: n
        push  acc                   ; the right side, high byte
        LOW_BYTE_OF_R0
        add   a,r1
        HIGH_BYTE addc
        mov   a,#4
        movc  a,@a+dptr             ; d
        PUT_RESULT
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT
        .org  0x7180
SubtractConstant:
        /* Entered from opcode 0x4F with the same operand layout as AddConstant. The constant is
           the right side, so the result is Dn minus k. The clr c is needed because subb also takes
           off C, and a handler entered with the condition on starts with C at 1. For 300 - 45,
           0x2C - 0x2D gives 0xFF and a borrow, then 1 - 0 - 1 = 0, so the result is 255; a C left
           at 1 would make it 254. The last area line leaves the fixed addresses of CABS, so code
           that follows is placed by the linker again. */
        mov   a,#3
        movc  a,@a+dptr             ; kL
        mov   r1,a
        mov   a,#2
        movc  a,@a+dptr             ; kH
        mov   r0,a
        mov   a,r7
        movc  a,@a+dptr             ; n
        push  dpl
        push  dph
        xch   a,r0                  ; R0: n
        push  acc                   ; the right side, high byte
        LOW_BYTE_OF_R0
        clr   c
        subb  a,r1
        HIGH_BYTE subb
        mov   a,#4
        movc  a,@a+dptr             ; d
        PUT_RESULT
        setb  c                     ; the condition was on
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        inc   dptr
        NEXT

        .area CSEG (CODE)
    __endasm;
}
