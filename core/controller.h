/* The controller's memory: bit devices, registers, timers and counters of the runtime core. */
#ifndef TORVALE_CORE_CONTROLLER_H
#define TORVALE_CORE_CONTROLLER_H

/* Bit devices by byte code address: byte a >> 3, bit a & 7. So bytes 0-1 are
   X, 2-3 Y, 4-11 M, 12-19 S, 20-23 T, 24-27 C. Addresses from 224 up (N0-N7
   and 255) have no bit: they read as off and take no write. The devices lie
   at the top of internal RAM, where a byte's place is a | 0xE0 with a
   rotated left by 5 (see scanloop.c), and bytes 28-31 are always 0, so the
   fast loop reads every address alike. */
#define BIT_DEVICE_BYTES 28
#define DEVICE_BYTES_ADDRESS 0xE0
#define DEVICE_BYTES 32
#define FIRST_TIMER 160
#define FIRST_COUNTER 192
#define FIRST_NO_BIT 224
#define TIMER_COUNT 32
#define COUNTER_COUNT 32
#define REGISTER_COUNT 256

extern __idata __at(DEVICE_BYTES_ADDRESS) unsigned char deviceBits[DEVICE_BYTES];
extern __xdata int registers[REGISTER_COUNT];

extern __code const unsigned char BitMask[8];

#endif
