// TextList: many short texts kept end to end in one buffer, as a build keeps its raw stream and
// instruction list.
#include "compiler/TextList.h"

#include "document/Error.h"

#include <algorithm>
#include <limits>

namespace torvale {
namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 18;

} // namespace

TextList::TextList(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        push_back(text);
}

TextList::TextList(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        push_back(text);
}

std::string_view TextList::operator[](std::size_t i) const {
    const auto after = std::upper_bound(blockFirst_.begin(), blockFirst_.end(), i);
    const auto block = static_cast<std::size_t>(after - blockFirst_.begin()) - 1;
    const std::size_t start = i == blockFirst_[block] ? 0 : ends_[i - 1];
    return std::string_view(blocks_[block]).substr(start, ends_[i] - start);
}

void TextList::push_back(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw TorvaleError("the program is too large to build");
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
        std::string block;
        block.reserve(std::max(BlockSize, text.size()));
        blocks_.push_back(std::move(block));
        blockFirst_.push_back(ends_.size());
    }
    std::string& block = blocks_.back();
    if (block.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw TorvaleError("the program is too large to build");
    block.append(text);
    ends_.push_back(static_cast<std::uint32_t>(block.size()));
}

void TextList::clear() {
    blocks_.clear();
    blockFirst_.clear();
    ends_.clear();
}

bool operator==(const TextList& a, const TextList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace torvale
