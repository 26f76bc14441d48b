/* The controller's memory: bit devices, registers, timers and counters of the runtime core. */
#include "controller.h"

/* Everything starts off and 0 at reset: the C start-up clears these. */
__idata __at(DEVICE_BYTES_ADDRESS) unsigned char deviceBits[DEVICE_BYTES];
__xdata int registers[REGISTER_COUNT];

__code const unsigned char BitMask[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
