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

// Joins items with the delimiter, the inverse of SplitFields for items that
// hold no blank, quote or delimiter.
std::string JoinFields(const FieldList& items, char delimiter);

} // namespace torvale
