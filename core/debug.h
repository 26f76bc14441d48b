/* The debug requests our own cores answer: identify, forces, register writes and reads. */
#ifndef TORVALE_CORE_DEBUG_H
#define TORVALE_CORE_DEBUG_H

/* Answers the whole good frame in the line buffer between two scans, so a
   write or a force is what the next scan sees; the answer's length there. */
unsigned char PutDebugAnswer(void);

#endif
