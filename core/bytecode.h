/* The byte code in the user area: where it lies and how long each instruction is. */
#ifndef TORVALE_CORE_BYTECODE_H
#define TORVALE_CORE_BYTECODE_H

/* The image builder writes the program here; the linker keeps the core's own
   code and constants below it. */
#define USER_AREA_ADDRESS 0x1603
#define USER_AREA_SIZE 4096
#define USER_AREA ((__code const unsigned char *)USER_AREA_ADDRESS)

#define OPCODE_OUT 9
#define OPCODE_MCR 22
#define OPCODE_END 86
/* What RAM is left has room for the memory bits of this many edge instructions. */
#define MAX_EDGE_INSTRUCTIONS 1024

/* The length in bytes of the instruction at code, opcode included; 0 for an
   opcode in no table. Opcode 9 is 4 bytes on a timer or counter, else 2. */
unsigned char InstructionLength(__code const unsigned char *code);

/* True when the user area holds a program that may run: every opcode known,
   every operand inside the area, at most MAX_EDGE_INSTRUCTIONS edge
   instructions, END within its 4096 bytes. */
__bit ByteCodeIsGood(void);

#endif
