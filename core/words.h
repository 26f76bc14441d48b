/* Compare contacts and word instructions over the signed 16-bit registers. */
#ifndef TORVALE_CORE_WORDS_H
#define TORVALE_CORE_WORDS_H

/* The compare of an opcode 27-44 or 57-74 between left and right. */
__bit CompareHolds(unsigned char opcode, int left, int right);
/* Dd = Dn op value for a word opcode in its register form (46-49, 53-55). */
void RunWordInstruction(unsigned char opcode, unsigned char n, int value, unsigned char d);

#endif
