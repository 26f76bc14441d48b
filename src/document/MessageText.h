// Pieces of the messages a user reads: quoted texts that show every byte, counted nouns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvale {

// The text in single quotes. Printable ASCII and whole UTF-8 sequences of
// visible characters stay as they are; every other byte (a control character,
// a byte order mark, a lone 8-bit byte) is written as \xNN, so an invisible
// byte in a cell or a name shows where it is.
std::string Quoted(std::string_view text);

// The reason for a failed system call, in the words a user reads: "disk
// full" for ENOSPC, "input/output error" for EIO, else the system's text.
std::string ReasonOfError(int errorNumber);

// "1 cell", "13 cells"; plural defaults to singular + "s".
std::string CountOf(std::size_t n, std::string_view singular, std::string_view plural = {});

} // namespace torvale
