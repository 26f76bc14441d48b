/* Forces: up to 32 X, Y, M or S bits held at a value whatever the pins or the program say. */
#ifndef TORVALE_CORE_FORCES_H
#define TORVALE_CORE_FORCES_H

#define MAX_FORCES 32
#define FORCEABLE_ADDRESSES 160 /* X, Y, M and S */

/* The status of a debug answer. */
#define ANSWER_ACKNOWLEDGED 0
#define ANSWER_UNKNOWN_REQUEST 1
#define ANSWER_BAD_OPERAND 2
#define ANSWER_NO_ROOM 3

/* Changed between two scans only, so a scan sees the same forces throughout. */
extern __data unsigned char forceCount;

/* A forced device changes its value in place; a new one needs room. */
unsigned char Force(unsigned char address, __bit on);
unsigned char Release(unsigned char address);
void ReleaseAll(void);
/* The i-th force in the order they were forced, i below forceCount. */
unsigned char ForcedAddress(unsigned char i);
__bit ForcedOn(unsigned char i);

/* Every forced bit takes its value: at the start of a scan, after the inputs. */
void ApplyForces(void);
/* True for a forced bit, which no instruction writes. */
__bit IsForced(unsigned char address);

#endif
