// The program file: the row texts, compressed with zlib behind their length.
#pragma once

#include "document/Cell.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvale {

using Bytes = std::vector<std::uint8_t>;

// A length field above this is refused: no ladder comes near it, and a
// damaged field must not make the reader ask for gigabytes.
inline constexpr std::uint32_t MaxProgramTextLength = 64u * 1024u * 1024u;

// Every row followed by CR LF.
std::string ProgramText(const RowList& rows);

// N little-endian, then one zlib stream (level 9, 15-bit window, memory
// level 8); an empty text gives an empty file.
Bytes EncodeProgramFile(const RowList& rows);

// The program text held in a file's bytes. Throws TorvaleError for a short
// length field, an absurd length, damaged data or a stream that ends early.
std::string DecodeProgramText(const Bytes& file);

// True when the bytes begin as a program file does: a length field a program
// may have, then the start of a zlib stream that inflates without a fault.
// Cheap on any size; it says nothing about the rows.
bool LooksLikeProgramFile(const Bytes& file);

// The rows of a program text, refused with TorvaleError when a row breaks
// the cell encoding.
RowList RowsFromProgramText(const std::string& text);

} // namespace torvale
