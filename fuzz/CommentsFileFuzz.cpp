// Any comments file text reads without fault, and what a save writes of it reads back to the
// same comments and is written again byte for byte.
#include "files/DeviceComments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CommentsRead read = ReadComments(text);
    const std::string written = CommentsText(read.comments);
    const CommentsRead again = ReadComments(written);
    if (!(again.comments == read.comments)) std::abort();
    if (CommentsText(again.comments) != written) std::abort();
    if (again.problems.size() != read.comments.unread.size()) std::abort();
    return 0;
}
