/* The debug requests' frames on the line: the reader's state and the check value. */
#ifdef __SDCC
/* Above the user area, where the room is (see core/CMakeLists.txt). */
#pragma codeseg HIGHCODE
#pragma constseg HIGHCODE
#endif
#include "frames.h"

__xdata unsigned char lineBuffer[LINE_BUFFER_SIZE];
volatile __data unsigned char framePlace;
__data unsigned char frameLength;
__data unsigned char frameFilled;
__bit frameEscaped;

static __data unsigned int check;

/* CRC-16/MODBUS, a bit at a time: a table would cost 512 bytes of code for a
   few hundred cycles an answer. */
static void AddToCheck(unsigned char byte)
{
    unsigned char bit;
    check ^= byte;
    for (bit = 0; bit != 8; ++bit) {
        if (check & 1)
            check = (check >> 1) ^ 0xA001;
        else
            check >>= 1;
    }
}

static void CheckBytes(__xdata const unsigned char *bytes, unsigned char count)
{
    while (count--)
        AddToCheck(*bytes++);
}

__bit FrameIsGood(void)
{
    check = 0xFFFF;
    AddToCheck(FRAME_START);
    AddToCheck(frameLength);
    CheckBytes(frameBody, frameLength);
    return frameBody[frameLength] == (unsigned char)check && frameBody[frameLength + 1] == (unsigned char)(check >> 8);
}

unsigned char CloseAnswer(unsigned char length)
{
    lineBuffer[0] = FRAME_START;
    lineBuffer[1] = length;
    check = 0xFFFF;
    CheckBytes(lineBuffer, length + 2);
    lineBuffer[length + 2] = (unsigned char)check;
    lineBuffer[length + 3] = (unsigned char)(check >> 8);
    return length + 4;
}
