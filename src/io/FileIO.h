// Reading and writing whole files at the edge of the core; every write is atomic.
#pragma once

#include "files/ProgramFile.h"

#include <QtGlobal>

#include <optional>
#include <string>

namespace torvale {

class ScratchFile;

// True for an existing regular file (a folder is no file here).
bool FileExists(const std::string& path);

// Why FileExists is false, for a message: "is a directory", "is not a
// regular file" or "no such file".
std::string NoFileReason(const std::string& path);

// True when both names reach one existing file (the same device and inode),
// through links or hard links alike: a save must never write over its input.
bool IsSameFile(const std::string& a, const std::string& b);

// No file Torvale reads comes near this; a larger one (a dropped video, say)
// is refused before it is read.
inline constexpr qint64 MaxFileSize = 128ll * 1024 * 1024;

// Throws TorvaleError naming the file and the reason.
Bytes ReadWholeFile(const std::string& path);

// Writes a temporary file beside the target, syncs it to disk and renames it
// over the target, so a failed write or sync leaves the old file whole.
// Throws TorvaleError with the reason (SaveFileAtomically).
void WriteFileAtomically(const std::string& path, const Bytes& content);

// The rows of a program file, or nothing when no file has that name.
// The text passes through the scratch file when one is given (a scratch file
// that cannot be written costs nothing: the rows come from memory). Throws
// TorvaleError naming the file and the reason.
std::optional<RowList> ReadProgramFile(const std::string& path, ScratchFile* scratch);

// Throws TorvaleError naming the file and the reason.
void WriteProgramFile(const std::string& path, const RowList& rows);

} // namespace torvale
