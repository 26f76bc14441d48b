/* The fast loop's word instructions with their condition on: MUL, DIV, WAND,
   WOR, WXOR in both forms, INC, DEC, NEG and RST D, each entered from its
   opcode's handler in scanloop.c, which steps over it while the condition is
   off. Arithmetic is on 16-bit two's complement words, as in words.c. */
#include "controller.h"

/* Above the user area, where the core has room. */
#pragma codeseg HIGHCODE

void WordHandlers(void) __naked
{
#include "fastloop.h"
    __asm
        ; A word instruction in its register form (op n m d): Dn in A (high
        ; byte) and R1, Dm in B and R0; the place of the next instruction, then d,
        ; on the stack. DPTR is free from here on.
        .macro REGISTER_OPERANDS
        mov   a,#4
        add   a,dpl
        push  acc
        clr   a
        addc  a,dph
        push  acc                   ; the next instruction
        mov   a,#3
        movc  a,@a+dptr
        push  acc                   ; d
        mov   a,#1
        movc  a,@a+dptr
        mov   r1,a                  ; n
        mov   a,#2
        movc  a,@a+dptr             ; m
        REGISTER
        movx  a,@dptr
        mov   r0,a
        inc   dptr
        movx  a,@dptr
        mov   b,a                   ; Dm
        mov   a,r1
        READ_REGISTER               ; Dn
        .endm
        ; The same in the constant form (op n kH kL d): k in B and R0.
        .macro CONSTANT_OPERANDS
        mov   a,#5
        add   a,dpl
        push  acc
        clr   a
        addc  a,dph
        push  acc                   ; the next instruction
        mov   a,#4
        movc  a,@a+dptr
        push  acc                   ; d
        mov   a,#3
        movc  a,@a+dptr
        mov   r0,a                  ; kL
        mov   a,#2
        movc  a,@a+dptr
        mov   b,a                   ; kH
        mov   a,#1
        movc  a,@a+dptr             ; n
        READ_REGISTER               ; Dn
        .endm
        ; R1 (low byte) and R0 into Dd, and on to the next instruction,
        ; both from the stack, with the condition on.
        .macro STORE_RESULT
        pop   acc
        WRITE_REGISTER
        pop   dph
        pop   dpl
        setb  c
        NEXT
        .endm
        ; The low 16 bits of A:R1 x B:R0 into R0:R1: three 8-bit products,
        ; as the high ones fall off.
        .macro MULTIPLY
        push  acc                   ; Dn, high byte
        mov   a,r1
        mul   ab                    ; its low byte x the right high byte
        xch   a,r0                  ; A: the right low byte
        mov   b,a
        pop   acc
        push  b
        mul   ab                    ; the high byte x the right low byte
        add   a,r0
        mov   r0,a                  ; the high byte of the result, so far
        pop   b
        mov   a,r1
        mul   ab                    ; both low bytes
        mov   r1,a
        mov   a,b
        add   a,r0
        mov   r0,a
        .endm
        ; A:R1 op B:R0 into R0:R1, for anl, orl and xrl.
        .macro BITWISE op
        xch   a,r1
        op    a,r0
        xch   a,r1
        op    a,b
        mov   r0,a
        .endm
        ; The steps of the long division: each shifts the next bit of the
        ; dividend (R1) into the remainder and takes the divisor off where it
        ; fits. The quotient comes in at the bottom of R1 bit by bit,
        ; inverted: C = 1 where the divisor did not fit.
        ; Remainder in A, divisor in R0 (1 to 255).
        .macro NARROW_STEP ?over, ?done
        xch   a,r1
        rlc   a                     ; in: the bit of the last step; out: the next of the dividend
        xch   a,r1
        rlc   a                     ; into the remainder, C its ninth bit
        jc    over
        subb  a,r0                  ; C was 0
        jnc   done
        add   a,r0                  ; did not fit: as it was, C = 1
        sjmp  done
over:
        clr   c                     ; 256 up is always past the divisor
        subb  a,r0
        clr   c
done:
        .endm
        ; Remainder in B and R0, divisor in DPH and DPL (256 to 32768): the
        ; remainder stays below 32768, so its double fits in 16 bits.
        .macro WIDE_STEP ?fits
        mov   a,r1
        rlc   a
        mov   r1,a
        mov   a,r0
        rlc   a
        mov   r0,a
        mov   a,b
        rlc   a
        mov   b,a                   ; C is 0
        mov   a,r0
        subb  a,dpl
        mov   r0,a
        mov   a,b
        subb  a,dph
        mov   b,a
        jnc   fits
        mov   a,r0                  ; did not fit: add it back, C = 1
        add   a,dpl
        mov   r0,a
        mov   a,b
        addc  a,dph
        mov   b,a
fits:
        .endm
        ; A register instruction of two bytes (op n): DPTR = the place of Dn,
        ; the place of the next instruction on the stack.
        .macro ONE_REGISTER
        mov   a,#1
        movc  a,@a+dptr             ; n
        inc   dptr
        inc   dptr
        push  dpl
        push  dph
        REGISTER
        .endm
        ; Its end: on to the next instruction with the condition on.
        .macro ONE_REGISTER_DONE
        pop   dph
        pop   dpl
        setb  c
        NEXT
        .endm

MultiplyRegisters::
        REGISTER_OPERANDS
        MULTIPLY
        STORE_RESULT
MultiplyConstant::
        CONSTANT_OPERANDS
        MULTIPLY
        STORE_RESULT
AndRegisters::
        REGISTER_OPERANDS
        BITWISE anl
        STORE_RESULT
AndConstant::
        CONSTANT_OPERANDS
        BITWISE anl
        STORE_RESULT
OrRegisters::
        REGISTER_OPERANDS
        BITWISE orl
        STORE_RESULT
OrConstant::
        CONSTANT_OPERANDS
        BITWISE orl
        STORE_RESULT
XorRegisters::
        REGISTER_OPERANDS
        BITWISE xrl
        STORE_RESULT
XorConstant::
        CONSTANT_OPERANDS
        BITWISE xrl
        STORE_RESULT

Increment::
        ONE_REGISTER
        movx  a,@dptr
        add   a,#1
        movx  @dptr,a
        inc   dptr
        movx  a,@dptr
        addc  a,#0
        movx  @dptr,a
        ONE_REGISTER_DONE
Decrement::
        ONE_REGISTER
        movx  a,@dptr
        add   a,#0xFF
        movx  @dptr,a
        inc   dptr
        movx  a,@dptr
        addc  a,#0xFF
        movx  @dptr,a
        ONE_REGISTER_DONE
Negate::                                ; not, plus 1: -32768 stays -32768
        ONE_REGISTER
        movx  a,@dptr
        cpl   a
        add   a,#1
        movx  @dptr,a
        inc   dptr
        movx  a,@dptr
        cpl   a
        addc  a,#0
        movx  @dptr,a
        ONE_REGISTER_DONE
ClearRegister::
        ONE_REGISTER
        clr   a
        movx  @dptr,a
        inc   dptr
        movx  @dptr,a
        ONE_REGISTER_DONE

        ; DIV: the quotient truncated toward zero, as the magnitudes divided
        ; with the sign put back; -32768 / -1 comes out as -32768, and a
        ; division by 0 leaves Dd as it was.
DivideRegisters::
        REGISTER_OPERANDS
        sjmp  Divide
DivideConstant::
        CONSTANT_OPERANDS
Divide:
        mov   dpl,a                 ; Dn, high byte (DPTR is free)
        mov   a,b
        orl   a,r0
        jnz   00001$
        pop   acc                   ; by 0: d is not needed
        pop   dph
        pop   dpl
        setb  c
        NEXT
00001$:
        mov   a,dpl
        xrl   a,b
        mov   c,acc.7
        mov   psw.5,c               ; F0: the sign of the quotient
        mov   a,dpl
        jnb   acc.7,00002$          ; |Dn| in DPL and R1
        clr   c
        clr   a
        subb  a,r1
        mov   r1,a
        clr   a
        subb  a,dpl
        mov   dpl,a
00002$:
        mov   a,b
        jnb   acc.7,00003$          ; |right side| in B and R0
        clr   c
        clr   a
        subb  a,r0
        mov   r0,a
        clr   a
        subb  a,b
        mov   b,a
00003$:
        jz    00005$
        ljmp  WideDivisor
00005$:
        ; A divisor below 256: the 8-bit division of the 8051 gives the high
        ; byte of the quotient, then eight steps the low byte, the
        ; remainder (below the divisor, so 9 bits at most) in A.
        mov   a,dpl
        mov   b,r0
        div   ab
        push  acc                   ; the quotient, high byte
        mov   a,b                   ; the remainder
        .rept 8
        NARROW_STEP
        .endm
        xch   a,r1
        rlc   a
        cpl   a
        mov   r1,a                  ; the quotient, low byte
        pop   acc
        mov   r0,a
        ljmp  SignOfQuotient
WideDivisor:
        ; From 256 up the quotient fits in a byte: the remainder starts as
        ; the high byte of the dividend, then eight steps over its low byte,
        ; the divisor in DPTR.
        mov   a,dpl
        mov   dpl,r0
        mov   dph,b
        mov   r0,a                  ; the remainder, low byte
        mov   b,#0                  ; and high byte
        .rept 8
        WIDE_STEP
        .endm
        mov   a,r1
        rlc   a
        cpl   a
        mov   r1,a                  ; the quotient, low byte
        mov   r0,#0
SignOfQuotient:
        jnb   psw.5,00004$
        clr   c
        clr   a
        subb  a,r1
        mov   r1,a
        clr   a
        subb  a,r0
        mov   r0,a
00004$:
        STORE_RESULT
    __endasm;
}
