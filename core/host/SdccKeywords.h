/* SDCC's memory spaces and function attributes defined away, so core C files
   build on the host too (the fuzz target of the core's frame reader). Include
   after every system header: glibc uses some of these names itself. */
#ifndef TORVALE_CORE_SDCC_KEYWORDS_H
#define TORVALE_CORE_SDCC_KEYWORDS_H

#define __data
#define __idata
#define __xdata
#define __code
#define __at(address)
#define __interrupt(vector)
#define __using(bank)
#define __naked
#ifdef __cplusplus
#define __bit bool
#else
#define __bit _Bool
#endif

#endif
