/* The fast loop's common ends as assembler macros, for every file that holds
   handlers of it: included at the top of the naked function whose __asm
   holds them (each file assembles on its own, so each defines them once),
   after controller.h. */
__asm
        ; How every handler ends: the opcode at DPTR, and on to its handler.
        .macro NEXT
        clr   a
        movc  a,@a+dptr
        push  acc
        orl   a,r6
        push  acc
        ret
        .endm
        ; DPTR = the place of register A (its number); C is lost. The
        ; registers lie on a 256-byte boundary of XRAM (at 0, as linked), so
        ; 2n is the low byte and its carry the high one.
        .macro REGISTER
        add   a,acc
        mov   dpl,a
        clr   a
        addc  a,#(_registers >> 8)
        mov   dph,a
        .endm
        ; Register A into R1 (low byte) and A (high byte); DPTR at its high byte.
        .macro READ_REGISTER
        REGISTER
        movx  a,@dptr
        mov   r1,a
        inc   dptr
        movx  a,@dptr
        .endm
        ; R1 (low byte) and R0 into register A; DPTR at its high byte.
        .macro WRITE_REGISTER
        REGISTER
        mov   a,r1
        movx  @dptr,a
        inc   dptr
        mov   a,r0
        movx  @dptr,a
        .endm
        ; Register R0: DPTR at it, A its low byte.
        .macro LOW_BYTE_OF_R0
        mov   a,r0
        REGISTER
        movx  a,@dptr
        .endm
        ; A, the low byte of a result, into R1, and its high byte into R0:
        ; the high byte of the register at DPTR op the one on the stack, with
        ; the carry of the low byte; then DPTR back from the stack.
        .macro HIGH_BYTE op
        mov   r1,a
        inc   dptr
        movx  a,@dptr
        mov   r0,a
        pop   acc
        xch   a,r0
        op    a,r0
        mov   r0,a
        pop   dph
        pop   dpl
        .endm
        ; R1 (low byte) and R0 into register A, DPTR kept.
        .macro PUT_RESULT
        push  dpl
        push  dph
        WRITE_REGISTER
        pop   dph
        pop   dpl
        .endm
        ; A = a bit address: R0 -> its byte, A = its mask (bank 0 holds the
        ; masks), R1 = a & 7; C kept. From 224 up the byte is one of the four
        ; past the devices, always 0: read it, never write it.
        .macro BIT_MASK
        mov   r1,a
        swap  a
        rl    a                     ; a >> 3 in the low five bits
        orl   a,#DEVICE_BYTES_ADDRESS
        mov   r0,a
        anl   0x09,#0x07            ; R1 of bank 1
        mov   a,@r1
        .endm
        ; The masks 0x01 to 0x80 into R0-R7 while bank 0 is selected, as C
        ; code leaves them in no order.
        .macro BANK0_MASKS
        mov   r0,#0x01
        mov   r1,#0x02
        mov   r2,#0x04
        mov   r3,#0x08
        mov   r4,#0x10
        mov   r5,#0x20
        mov   r6,#0x40
        mov   r7,#0x80
        .endm
__endasm;
