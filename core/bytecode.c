/* The byte code in the user area: where it lies and how long each instruction is. */
#include "bytecode.h"
#include "controller.h"
#include "line.h"

/* Length of each opcode 0-86, opcode byte included; 0: in no table. */
static __code const unsigned char OpcodeLength[OPCODE_END + 1] = {
    0,                            /* 0 */
    2, 2, 2, 2, 2, 2, 2, 2,       /* 1-8 contacts */
    2, 2, 2,                      /* 9 OUT (2 or 4), 10 SET, 11 RST */
    1,                            /* 12 INV */
    2, 2, 2, 2,                   /* 13-16 edge contacts */
    2, 2,                         /* 17 PLS, 18 PLF */
    1, 1,                         /* 19 ANB, 20 ORB */
    2, 2,                         /* 21 MC, 22 MCR */
    1, 1, 1, 1,                   /* 23 MPS, 24 MRD, 25 MPP, 26 NOP */
    3, 3, 3, 3, 3, 3,             /* 27-32 LD compares, registers */
    3, 3, 3, 3, 3, 3,             /* 33-38 AND compares */
    3, 3, 3, 3, 3, 3,             /* 39-44 OR compares */
    3,                            /* 45 MOV */
    4, 4, 4, 4,                   /* 46-49 ADD SUB MUL DIV */
    2, 2, 2,                      /* 50-52 INC DEC NEG */
    4, 4, 4,                      /* 53-55 WAND WOR WXOR */
    3,                            /* 56 CMP */
    4, 4, 4, 4, 4, 4,             /* 57-62 LD compares, constants */
    4, 4, 4, 4, 4, 4,             /* 63-68 AND compares */
    4, 4, 4, 4, 4, 4,             /* 69-74 OR compares */
    4,                            /* 75 MOV constant */
    4,                            /* 76 CMP constant */
    3,                            /* 77 OUT T/C with a register preset */
    5, 5, 5, 5, 5, 5, 5,          /* 78-84 word instructions, constants */
    2,                            /* 85 RST D */
    1,                            /* 86 END */
};

unsigned char InstructionLength(__code const unsigned char *code)
{
    unsigned char opcode = code[0];
    if (opcode > OPCODE_END)
        return 0;
    if (opcode == OPCODE_OUT && code[1] >= FIRST_TIMER && code[1] < FIRST_NO_BIT)
        return 4;
    return OpcodeLength[opcode];
}

__bit ByteCodeIsGood(void)
{
    unsigned int offset = 0;
    unsigned int edges = 0;
    while (offset < USER_AREA_SIZE) {
        __code const unsigned char *code = USER_AREA + offset;
        unsigned char length;
        ServeLine(); /* the window sees zeros, never silence, while this runs */
        if (*code == OPCODE_END)
            return 1;
        /* The opcode 9 length looks at the next byte, which may lie past the
           area: then even the shorter form does not fit. */
        if (*code == OPCODE_OUT && offset + 1 >= USER_AREA_SIZE)
            return 0;
        /* LDP, LDF, ANDP, ANDF, ORP, ORF */
        if ((*code == 7 || *code == 8 || (*code >= 13 && *code <= 16)) && ++edges > MAX_EDGE_INSTRUCTIONS)
            return 0;
        length = InstructionLength(code);
        if (length == 0 || offset + length > USER_AREA_SIZE)
            return 0;
        offset += length;
    }
    return 0;
}
