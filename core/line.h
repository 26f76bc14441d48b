/* The UART's line, 8N1 at the settings block's rate: the monitor's 204 and
   the debug frames in, the reply and the answers out. */
#ifndef TORVALE_CORE_LINE_H
#define TORVALE_CORE_LINE_H

void StartLine(void);
/* Call between scans: starts the reply to a 204 or the answer to a frame that
   came in, from the states of the scan just completed. */
void ServeLine(void);

void SerialInterrupt(void) __interrupt(4) __using(2);

#endif
