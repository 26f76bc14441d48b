// TextList: many short texts kept end to end in one buffer, as a build keeps its raw stream and
// instruction list.
#include "compiler/TextList.h"

#include "document/Error.h"

#include <limits>

namespace torvale {

TextList::TextList(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        push_back(text);
}

TextList::TextList(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        push_back(text);
}

std::string_view TextList::operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(chars_).substr(start, ends_[i] - start);
}

void TextList::push_back(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - chars_.size())
        throw TorvaleError("the program is too large to build");
    chars_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
}

void TextList::clear() {
    chars_.clear();
    ends_.clear();
}

} // namespace torvale
