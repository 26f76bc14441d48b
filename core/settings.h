/* The settings block the image writer fills in: the monitor's baud rate and the 1 ms tick. */
#ifndef TORVALE_CORE_SETTINGS_H
#define TORVALE_CORE_SETTINGS_H

/* 20 bytes just below the user area, found by the image writer by their
   first four, "TVCS". The core itself only reads them. */
#define SETTINGS_ADDRESS 0x15EF
#define SETTINGS_SIZE 20

#define SETTING_CLOCKS 5      /* clocks a machine cycle, 12 or 6 */
#define SETTING_BAUD 6        /* the baud rate, 4 bytes, high byte first */
#define SETTING_UART_TIMER 10 /* 1: timer 1, 2: timer 2 makes the baud rate */
#define SETTING_SMOD 11       /* timer 1: PCON's SMOD, doubling its rate */
#define SETTING_RELOAD_HIGH 12 /* TH1, or RCAP2H with */
#define SETTING_RELOAD_LOW 13  /* RCAP2L */
#define SETTING_TICK_HIGH 14   /* timer 0's reload for a tick, high and low */
#define SETTING_TICK_LOW 15
#define SETTING_LONG_TICK_HIGH 16 /* and for a tick one cycle longer */
#define SETTING_LONG_TICK_LOW 17
#define SETTING_LONG_TICKS 18 /* bit i: tick i of every five is the longer one */

/* Read at its place, which the image writer may have filled in. A host
   build of core code gives a block of its own. */
#ifdef __SDCC
#define coreSettings ((__code const unsigned char *)SETTINGS_ADDRESS)
#else
extern const unsigned char coreSettings[SETTINGS_SIZE];
#endif

#endif
