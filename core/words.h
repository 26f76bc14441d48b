/* Compare contacts and word instructions over the signed 16-bit registers. */
#ifndef TORVALE_CORE_WORDS_H
#define TORVALE_CORE_WORDS_H

/* Compare kind 0-5 (= > < <> <= >=) between left and right. */
__bit CompareHolds(unsigned char kind, int left, int right);
/* Dd = Dn op value for a word opcode in its register form (46-49, 53-55). */
void RunWordInstruction(unsigned char opcode, unsigned char n, int value, unsigned char d);

#endif
