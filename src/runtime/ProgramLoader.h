// The byte code a soft controller runs, taken from a program file or from a firmware image.
#pragma once

#include "files/ProgramFile.h"
#include "runtime/ByteCodeReader.h"

#include <string>
#include <vector>

namespace torvale {

// A program file is built and encoded; any other file of more than
// UserAreaOffset bytes is a firmware image, whose user area is the code.
// Throws TorvaleError for a program that does not build or encode, a file
// that is neither, and bad byte code.
std::vector<ByteInstruction> LoadProgramForController(const Bytes& file);

// The byte code of rows that build and encode; throws TorvaleError with the
// build's message lines or the encoder's error.
Bytes ByteCodeOfRows(const RowList& rows);

} // namespace torvale
