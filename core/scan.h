/* One scan: inputs in, the byte code from its first byte to END, outputs out. */
#ifndef TORVALE_CORE_SCAN_H
#define TORVALE_CORE_SCAN_H

/* Scans since reset, wrapping at 65536; global so a debugger or the
   simulator finds it by its map symbol. */
extern __data unsigned int scanCount;
/* The controller clock at the start of the latest scan. */
extern __data unsigned int scanStartTime;

/* Runs one scan over a program that ByteCodeIsGood accepted. */
void Scan(void);

#endif
