/* The settings block the image writer fills in: the monitor's baud rate and the 1 ms tick. */
#include "settings.h"

/* As built: 9600 baud from timer 1 in the chip's 12-clock mode. At 11.0592 MHz
   a machine cycle is 12 clocks, so 1 ms is 921.6 cycles: five ticks of 922,
   921, 922, 921 and 922 cycles make exactly 5 ms. The reloads count 6
   cycles more, for the time timer 0 stands still while the tick reloads it. */
__code const unsigned char __at(SETTINGS_ADDRESS) settingsAsBuilt[SETTINGS_SIZE] = {
    'T', 'V', 'C', 'S', 1, 12,  /* magic, layout, clocks a machine cycle */
    0x00, 0x00, 0x25, 0x80,     /* 9600, for whoever reads the image */
    1, 0, 0xFD, 0x00,           /* timer 1, SMOD 0, TH1 = 256 - 3 */
    0xFC, 0x6D, 0xFC, 0x6C,     /* 65536 - 921 + 6, and one cycle longer */
    0x15, 0,                    /* ticks 0, 2 and 4 of five are 922 cycles */
};
