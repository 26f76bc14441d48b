// SplitFields: the one tokenizer every text format of the system is taken apart with.
#include "document/SplitFields.h"

namespace torvale {

FieldList SplitFields(std::string_view text, char delimiter) {
    FieldList items;
    ForEachField(text, delimiter, [&](std::string_view item, bool) { items.emplace_back(item); });
    return items;
}

std::string JoinFields(const FieldList& items, char delimiter) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += delimiter;
        joined += items[i];
    }
    return joined;
}

} // namespace torvale
