/* The UART's line, 8N1 at the settings block's rate: the monitor's 204 and
   the debug frames in, the reply and the answers out. */
#ifdef __SDCC
/* Above the user area, where the room is (see core/CMakeLists.txt). */
#pragma codeseg HIGHCODE
#pragma constseg HIGHCODE
#endif
#include <8052.h>

#include "debug.h"
#include "frames.h"
#include "line.h"
#include "monitor.h"
#include "settings.h"

/* The line buffer goes to one use at a time. While a reply or an answer is
   due or on its way (the tool sends nothing then), a frame is not read:
   only a 204 is taken, and answered after. */
static volatile __bit monitorRequested;
static volatile __bit lineReserved; /* the reply is being written */
static volatile __bit lineSending;
static volatile __data unsigned char sendNext;
static __data unsigned char sendLength;

void StartLine(void)
{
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

static void Send(unsigned char length)
{
    sendLength = length;
    sendNext = 0;
    lineSending = 1;
    SBUF = lineBuffer[0];
}

void ServeLine(void)
{
    if (lineSending)
        return;
    /* A frame read whole came before any 204 still waiting: the reader takes
       none while a reply is due. */
    if (framePlace == FRAME_WHOLE) {
        if (FrameIsGood())
            Send(PutDebugAnswer());
        framePlace = FRAME_IDLE;
        return;
    }
    if (monitorRequested) {
        lineReserved = 1;
        monitorRequested = 0; /* a 204 from now on asks for another reply */
        PutMonitorReply();
        Send(REPLY_LENGTH);
        lineReserved = 0;
    }
}

void SerialInterrupt(void) __interrupt(4) __using(2)
{
    if (RI) {
        unsigned char byte = SBUF;
        RI = 0;
        if ((byte == MONITOR_REQUEST || !(monitorRequested | lineReserved | lineSending)) &&
            TakeLineByte(byte) == LINE_MONITOR)
            monitorRequested = 1;
    }
    if (TI) {
        TI = 0;
        /* The next byte leaves as soon as the last one is out: no pause between them. */
        if (lineSending) {
            if (++sendNext == sendLength)
                lineSending = 0;
            else
                SBUF = lineBuffer[sendNext];
        }
    }
}
