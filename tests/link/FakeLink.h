// A line for tests: records what is written and hands received bytes on when told.
#pragma once

#include "link/ByteLink.h"

#include <vector>

namespace torvale::test {

class FakeLink : public ByteLink {
  public:
    bool Open(const std::string&, int) override {
        open = true;
        return true;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Write(const std::uint8_t* bytes, std::size_t count) override {
        ++writeCalls;
        if (!open || count == 0) return false;
        written.insert(written.end(), bytes, bytes + count);
        return true;
    }
    std::string LastError() const override { return {}; }

    void Receive(std::uint8_t byte) { Deliver(byte); }

    bool open = false;
    int writeCalls = 0; // attempts, written or not
    std::vector<std::uint8_t> written;
};

} // namespace torvale::test
