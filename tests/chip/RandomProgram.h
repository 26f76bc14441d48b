// Seeded random byte code over every opcode, for the chip against the soft controller.
#pragma once

#include "files/ProgramFile.h"

#include <cstdint>

namespace torvale::test {

// A program of about `instructions` instructions ending with END: every
// opcode may come, with operands mostly on the devices and registers a short
// run of input changes can stir (X0-X7, a few of each other kind), now and
// then anything else, addresses from 224 up included. The same seed gives
// the same program.
Bytes RandomProgram(std::uint32_t seed, int instructions = 48);

} // namespace torvale::test
