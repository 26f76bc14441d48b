/* Inputs and outputs on the chip's pins. */
#ifndef TORVALE_CORE_PINS_H
#define TORVALE_CORE_PINS_H

void ReadInputs(void);
void WriteOutputs(void);

#endif
