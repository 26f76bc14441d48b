/* The logic state of a scan, shared by the fast loop over the byte code and the
   instructions it hands on. */
#ifndef TORVALE_CORE_LOGIC_H
#define TORVALE_CORE_LOGIC_H

/* Cleared at the start of every scan. Both stacks are 16-entry shift
   registers: a push onto a full one drops the oldest entry and a pop from an
   empty one gives off, with no check on either. */
extern __bit accumulator;
extern __data __at(0x0A) unsigned int blockStack; /* R2 and R3 of register bank 1 */
extern __data unsigned int branchStack;
extern __bit mcPower; /* on while every open MC level stored an on condition */

/* Runs the instruction at pc; the next instruction's place, or 0 after END. */
__code const unsigned char *RunInstruction(__code const unsigned char *pc);

/* Runs the byte code from the start of the user area up to END, or up to an
   instruction to be run in C from there on (the place handed back; 0 after
   END). */
__code const unsigned char *RunProgram(void) __naked;
/* The same from pc, where the C code meets an MCR or the MC power is on. */
__code const unsigned char *ResumeProgram(__code const unsigned char *pc) __naked;

#endif
