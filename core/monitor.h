/* The monitor on the UART: 9600 baud 8N1; the request 204 gets the 196-byte reply. */
#ifndef TORVALE_CORE_MONITOR_H
#define TORVALE_CORE_MONITOR_H

void StartMonitor(void);
/* Call between scans: starts the reply to a request that came in, from the
   states of the scan just completed. */
void ServeMonitor(void);

void SerialInterrupt(void) __interrupt(4) __using(2);

#endif
