/* The monitor's reply: the 196 bytes the request 204 gets. */
#ifdef __SDCC
/* Above the user area, where the room is (see core/CMakeLists.txt). */
#pragma codeseg HIGHCODE
#pragma constseg HIGHCODE
#endif
#include "controller.h"
#include "frames.h"
#include "monitor.h"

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

void PutMonitorReply(void)
{
    unsigned char i;
    __xdata unsigned char *out = lineBuffer;
    for (i = 0; i != REPLY_STATE_BYTES; ++i)
        *out++ = deviceBits[ReplySource[i]];
    for (i = 0; i != REPLY_REGISTERS; ++i) {
        unsigned int value = registers[i];
        *out++ = value >> 8;
        *out++ = value;
    }
}
