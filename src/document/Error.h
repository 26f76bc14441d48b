// The one error type of the core: a message a user can act on.
#pragma once

#include <stdexcept>
#include <string>

namespace torvale {

class TorvaleError : public std::runtime_error {
  public:
    explicit TorvaleError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace torvale
