// SplitFields: the one tokenizer every text format of the system is taken apart with.
#include "document/SplitFields.h"

namespace torvale {
namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

} // namespace

FieldList SplitFields(std::string_view text, char delimiter) {
    FieldList items;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    auto skipBlanks = [&] {
        while (pos < size && IsBlank(text[pos]))
            ++pos;
    };

    skipBlanks();
    while (pos < size) {
        std::string item;
        if (text[pos] == '"') {
            ++pos;
            while (pos < size) {
                if (text[pos] == '"') {
                    if (pos + 1 < size && text[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos; // past the closing quote
                    break;
                }
                item += text[pos++];
            }
        } else {
            const std::size_t start = pos;
            while (pos < size && !IsBlank(text[pos]) && text[pos] != delimiter)
                ++pos;
            item.assign(text.substr(start, pos - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (pos < size && text[pos] == delimiter) {
            if (pos + 1 == size)
                items.emplace_back();
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

std::string JoinFields(const FieldList& items, char delimiter) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += delimiter;
        joined += items[i];
    }
    return joined;
}

} // namespace torvale
