/* Inputs and outputs on the chip's pins. */
#include <8051.h>

#include "controller.h"
#include "pins.h"

/* Inputs are active low: an input switch or optocoupler pulls its pin to
   ground, an open input floats high on the port's pull-up and reads off.
   X0-X7 are P1.0-P1.7, X8-X13 are P3.2-P3.7 (P3.0 and P3.1 are the UART);
   X14 and X15 have no pin and read off. */
void ReadInputs(void)
{
    deviceBits[0] = ~P1;
    deviceBits[1] = (~P3 >> 2) & 0x3F;
}

/* Outputs are active low too: a port pin sinks the current of a relay driver
   or lamp, and after reset, before the first scan, every pin is high, so
   every output is off. Y0-Y7 are P2.0-P2.7, Y8-Y15 are P0.0-P0.7 (open drain,
   with external pull-ups). */
void WriteOutputs(void)
{
    P2 = ~deviceBits[2];
    P0 = ~deviceBits[3];
}
