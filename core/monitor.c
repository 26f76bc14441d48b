/* The monitor on the UART: 8N1 at the settings block's rate; the request 204 gets the 196-byte reply. */
#include <8052.h>

#include "controller.h"
#include "monitor.h"
#include "settings.h"

#define MONITOR_REQUEST 204
#define REPLY_LENGTH 196
#define REPLY_STATE_BYTES 28
#define REPLY_REGISTERS 84

/* Reply byte i holds deviceBits[ReplySource[i]]: each group's word goes high
   byte first, in the order X, Y, M0-31, T, C, S0-31, M32-63, S32-63. */
static __code const unsigned char ReplySource[REPLY_STATE_BYTES] = {
    1, 0,           /* X */
    3, 2,           /* Y */
    7, 6, 5, 4,     /* M0-M31 */
    23, 22, 21, 20, /* T */
    27, 26, 25, 24, /* C */
    15, 14, 13, 12, /* S0-S31 */
    11, 10, 9, 8,   /* M32-M63 */
    19, 18, 17, 16, /* S32-S63 */
};

/* The reply is copied whole between two scans, so it shows one completed scan
   while the interrupt sends it byte after byte. */
static __xdata unsigned char reply[REPLY_LENGTH];
static volatile __data unsigned char replyNext; /* REPLY_LENGTH: not sending */
static volatile __bit requestPending;

void StartMonitor(void)
{
    replyNext = REPLY_LENGTH;
    if (coreSettings[SETTING_UART_TIMER] == 2) {
        /* Timer 2 as the baud clock of both directions: rates timer 1 cannot make. */
        RCAP2H = TH2 = coreSettings[SETTING_RELOAD_HIGH];
        RCAP2L = TL2 = coreSettings[SETTING_RELOAD_LOW];
        T2CON = 0x34; /* RCLK, TCLK, TR2 */
    } else {
        TMOD = (TMOD & 0x0F) | 0x20; /* timer 1: 8-bit auto-reload, the baud clock */
        TH1 = TL1 = coreSettings[SETTING_RELOAD_HIGH];
        if (coreSettings[SETTING_SMOD])
            PCON |= 0x80;
        else
            PCON &= 0x7F;
        TR1 = 1;
    }
    SCON = 0x50; /* mode 1: 8 data bits, 1 stop bit; receiver on */
    ES = 1;
}

void ServeMonitor(void)
{
    unsigned char i;
    __xdata unsigned char *out;
    if (!requestPending || replyNext != REPLY_LENGTH)
        return;
    requestPending = 0;
    for (i = 0; i != REPLY_STATE_BYTES; ++i)
        reply[i] = deviceBits[ReplySource[i]];
    out = reply + REPLY_STATE_BYTES;
    for (i = 0; i != REPLY_REGISTERS; ++i) {
        unsigned int value = registers[i];
        *out++ = value >> 8;
        *out++ = value;
    }
    replyNext = 0;
    SBUF = reply[0];
}

void SerialInterrupt(void) __interrupt(4) __using(2)
{
    if (RI) {
        RI = 0;
        /* Other request bytes are not ours to answer. */
        if (SBUF == MONITOR_REQUEST)
            requestPending = 1;
    }
    if (TI) {
        TI = 0;
        /* The next byte leaves as soon as the last one is out: no pause between them. */
        if (replyNext != REPLY_LENGTH && ++replyNext != REPLY_LENGTH)
            SBUF = reply[replyNext];
    }
}
