// The line the fuzzed link code talks over: every write goes out, nothing comes back by itself.
#pragma once

#include "link/ByteLink.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace torvale::fuzz {

class ScriptedLink : public ByteLink {
  public:
    bool Open(const std::string&, int) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Write(const std::uint8_t*, std::size_t count) override { return open && count > 0; }
    std::string LastError() const override { return {}; }
    bool open = false;
};

} // namespace torvale::fuzz
