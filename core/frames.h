/* The debug requests' frames on the line: 165, a length, the request code and
   operands, a CRC-16/MODBUS; escaped on the way in, answered unescaped. */
#ifndef TORVALE_CORE_FRAMES_H
#define TORVALE_CORE_FRAMES_H

#define MONITOR_REQUEST 204
#define FRAME_START 165
#define FRAME_ESCAPE 219
#define ESCAPE_FLIP 32 /* an escaped byte comes XOR this */
#define MAX_REQUEST_LENGTH 65 /* request code and operands */

/* One buffer serves the line both ways, taking turns: the monitor reply or an
   answer on its way out, or the frame being read, which lies at its end
   (code, operands, then the two check bytes) so that an answer written from
   its start stays behind the operands it reads. */
#define LINE_BUFFER_SIZE 196
#define FRAME_AT (LINE_BUFFER_SIZE - MAX_REQUEST_LENGTH - 2)
extern __xdata unsigned char lineBuffer[LINE_BUFFER_SIZE];
#define frameBody (lineBuffer + FRAME_AT)

#define FRAME_IDLE 0
#define FRAME_LENGTH 1
#define FRAME_BODY 2  /* code, operands and the check, frameFilled of them so far */
#define FRAME_WHOLE 3 /* read whole: no other frame starts until it is answered */
extern volatile __data unsigned char framePlace;
extern __data unsigned char frameLength; /* code and operands */
extern __data unsigned char frameFilled;
extern __bit frameEscaped;

/* What a byte from the line completes. */
#define LINE_NOTHING 0
#define LINE_MONITOR 1
#define LINE_FRAME 2 /* a whole frame, its check not yet looked at */

/* The reader, run in the UART's interrupt for every byte the line may store:
   inline, so the interrupt calls nothing. A 204 drops a frame in progress; a
   165 starts a new one; a length of 0 or above 65 drops it at once. */
static inline unsigned char TakeLineByte(unsigned char byte)
{
    if (byte == MONITOR_REQUEST) {
        if (framePlace != FRAME_WHOLE)
            framePlace = FRAME_IDLE;
        return LINE_MONITOR;
    }
    if (framePlace == FRAME_WHOLE)
        return LINE_NOTHING;
    if (byte == FRAME_START) {
        framePlace = FRAME_LENGTH;
        frameEscaped = 0;
        return LINE_NOTHING;
    }
    if (framePlace == FRAME_IDLE)
        return LINE_NOTHING;
    if (byte == FRAME_ESCAPE && !frameEscaped) {
        frameEscaped = 1;
        return LINE_NOTHING;
    }
    if (frameEscaped) {
        byte ^= ESCAPE_FLIP;
        frameEscaped = 0;
    }
    if (framePlace == FRAME_LENGTH) {
        frameLength = byte;
        frameFilled = 0;
        framePlace = byte != 0 && byte <= MAX_REQUEST_LENGTH ? FRAME_BODY : FRAME_IDLE;
        return LINE_NOTHING;
    }
    frameBody[frameFilled] = byte;
    if (++frameFilled != frameLength + 2)
        return LINE_NOTHING;
    framePlace = FRAME_WHOLE;
    return LINE_FRAME;
}

/* True when the whole frame's check value is right. */
__bit FrameIsGood(void);
/* Puts start, length and check around an answer whose code, status and data
   are in place from byte 2 on, `length` of them; the bytes to send. */
unsigned char CloseAnswer(unsigned char length);

#endif
