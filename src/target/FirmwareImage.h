// The firmware image: a copy of the runtime core with the byte code in its user area.
#pragma once

#include "files/ProgramFile.h"
#include "target/Encoder.h"
#include "target/RuntimeCore.h"

#include <optional>
#include <string>

namespace torvale {

// An image is built around a runtime core only: a program file given in its
// place is refused with TorvaleError, as its image would run nothing. The
// name is the core's, for the message.
void RequireCoreImage(const Bytes& core, const std::string& name);

// A warning for a core that ends before the user area: whatever it is, the
// image holds erased flash up to the program. Nothing for a core of full length.
std::optional<std::string> ShortCoreWarning(const Bytes& core, const std::string& name);

// The program bytes: the low 8 bits of each value.
Bytes ProgramBytes(const ByteCode& byteCode);

// The core image with the program written from offset. A core shorter than
// the offset is filled with 0xFF, erased flash, up to it; a program reaching
// past the core's end makes the image longer. Nothing when the program is
// larger than the user area.
std::optional<Bytes> PlaceUserProgram(Bytes core, const Bytes& program,
                                      int offset = UserAreaOffset);

} // namespace torvale
