// The scratch file a load passes the inflated program text through.
#pragma once

#include <string>
#include <sys/types.h>

namespace torvale {

// Made on the first write of a run in the temporary folder as "~co" + a
// hexadecimal part + ".tmp", created exclusively and readable by its owner
// only; later writes of the run replace its content. It is opened without
// following a link and without waiting on a pipe, and written only while it
// is a regular file of this user: anything else found under its name (a
// link, a pipe, another's file, nothing) makes a new one by the same rules.
// It is removed with the ScratchFile, so no copy of a program stays behind.
class ScratchFile {
  public:
    explicit ScratchFile(std::string folder = {});
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Throws TorvaleError when the file cannot be made or written.
    void Write(const std::string& text);

    bool ScratchFileUnset() const { return name_.empty(); }
    const std::string& Name() const { return name_; }

  private:
    void MakeName();
    // The file under name_ opened for writing when it is the user's regular
    // file, else -1.
    int OpenOwnFile();
    // Removes the file under name_ when it is still the one last written.
    void Remove();

    std::string folder_;
    std::string name_;
    dev_t device_ = 0; // of the file last written, so Remove takes nothing else
    ino_t inode_ = 0;
};

} // namespace torvale
