/* The runtime core for the STC89C58RD+ at 11.0592 MHz: reset, then scans back to back. */
#include <8051.h>

#include "bytecode.h"
#include "controller.h"
#include "line.h"
#include "pins.h"
#include "scan.h"
#include "timebase.h"

/* The interrupt handlers must be seen where main is, so their vectors are linked. */
void main(void)
{
    unsigned char i;
    /* The bit devices lie above the internal RAM the start-up code clears. */
    for (i = 0; i != DEVICE_BYTES; ++i)
        deviceBits[i] = 0;
    WriteOutputs(); /* every output off before anything else */
    StartTimeBase();
    StartLine();
    EA = 1;
    /* The check of a full user area takes most of half a second; the
       controller's time starts when it ends, with the first scan. */
    if (!ByteCodeIsGood()) {
        /* Bad byte code never runs: outputs stay off, the line still answers. */
        for (;;)
            ServeLine();
    }
    scanStartTime = Milliseconds();
    for (;;) {
        Scan();
        ServeLine();
    }
}
