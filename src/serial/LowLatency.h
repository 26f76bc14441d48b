// Asks a serial driver to pass received bytes on at once instead of in bursts.
#pragma once

namespace torvale {

// USB serial adapters often hold received bytes up to 16 ms before passing them on,
// which splits a reply at pauses longer than the quiet interval. Returns false, and
// changes nothing, where the driver does not take the request (a pseudo-terminal).
bool RequestLowLatency(int fileDescriptor);

} // namespace torvale
