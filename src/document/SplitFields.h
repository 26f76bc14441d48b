// SplitFields: the one tokenizer every text format of the system is taken apart with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvale {

using FieldList = std::vector<std::string>;

// Splits at the delimiter and at every character with a code from 1 to 32,
// honours double-quoted items ("" inside stands for one quote) and gives a
// final empty item after a trailing delimiter. An unterminated quote takes
// the rest of the text as its item, so no character of the input is dropped.
FieldList SplitFields(std::string_view text, char delimiter);

// The same items as SplitFields, in order, handed to onItem(item, inText)
// without copying them. inText is false for a quoted item: its view points
// into a buffer that the next item overwrites.
template <typename OnItem>
void ForEachField(std::string_view text, char delimiter, OnItem&& onItem);

// Joins items with the delimiter, the inverse of SplitFields for items that
// hold no blank, quote or delimiter.
std::string JoinFields(const FieldList& items, char delimiter);

namespace fields_detail {

inline bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

} // namespace fields_detail

template <typename OnItem>
void ForEachField(std::string_view text, char delimiter, OnItem&& onItem) {
    using fields_detail::IsBlank;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    std::string quoted;
    auto skipBlanks = [&] {
        while (pos < size && IsBlank(text[pos]))
            ++pos;
    };

    skipBlanks();
    while (pos < size) {
        if (text[pos] == '"') {
            quoted.clear();
            ++pos;
            while (pos < size) {
                if (text[pos] == '"') {
                    if (pos + 1 < size && text[pos + 1] == '"') {
                        quoted += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos; // past the closing quote
                    break;
                }
                quoted += text[pos++];
            }
            onItem(std::string_view(quoted), false);
        } else {
            const std::size_t start = pos;
            while (pos < size && !IsBlank(text[pos]) && text[pos] != delimiter)
                ++pos;
            onItem(text.substr(start, pos - start), true);
        }
        skipBlanks();
        if (pos < size && text[pos] == delimiter) {
            if (pos + 1 == size) onItem(std::string_view(), true);
            ++pos;
            skipBlanks();
        }
    }
}

} // namespace torvale
