// The scratch file a load passes the inflated program text through.
#pragma once

#include <string>

namespace torvale {

// Made on the first write of a run in the temporary folder as "~co" + a
// hexadecimal part + ".tmp", created exclusively and readable by its owner
// only; later writes of the run replace its content, and make it again by
// the same rules when it has been removed. It is left behind.
class ScratchFile {
public:
    explicit ScratchFile(std::string folder = {});

    // Throws TorvaleError when the file cannot be made or written.
    void Write(const std::string& text);

    bool ScratchFileUnset() const { return name_.empty(); }
    const std::string& Name() const { return name_; }

private:
    void MakeName();

    std::string folder_;
    std::string name_;
};

} // namespace torvale
