/* The monitor's reply: the 196 bytes the request 204 gets. */
#ifndef TORVALE_CORE_MONITOR_H
#define TORVALE_CORE_MONITOR_H

#define REPLY_LENGTH 196

/* Copies the states of the scan just completed into the line buffer, whole
   between two scans, so the reply shows one scan while it goes out. */
void PutMonitorReply(void);

#endif
