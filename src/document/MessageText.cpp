// Pieces of the messages a user reads: quoted texts that show every byte, counted nouns.
#include "document/MessageText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace torvale {
namespace {

// The length of a well-formed UTF-8 sequence at text[pos] and its code point,
// or 0 when the bytes there are no such sequence.
std::size_t Utf8Sequence(std::string_view text, std::size_t pos, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Code points that print as nothing or steer the text instead of showing.
bool IsInvisible(char32_t code) {
    return code < 0xA0 || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
           code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

} // namespace

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += text[pos++];
            continue;
        }
        char32_t code = 0;
        const std::size_t length = byte >= 0x80 ? Utf8Sequence(text, pos, code) : 0;
        if (length > 0 && !IsInvisible(code)) {
            quoted.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        const std::size_t end = pos + (length > 0 ? length : 1);
        for (; pos < end; ++pos) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned char>(text[pos]));
            quoted += escaped;
        }
    }
    return quoted + "'";
}

std::string ReasonOfError(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return "disk full";
    case EDQUOT:
        return "disk quota exceeded";
    case EFBIG:
        return "the file is too large for this file system";
    case EIO:
        return "input/output error";
    default: {
        std::string reason = std::strerror(errorNumber);
        if (!reason.empty())
            reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        return reason;
    }
    }
}

std::string CountOf(std::size_t n, std::string_view singular, std::string_view plural) {
    std::string noun(n == 1 ? singular : plural.empty() ? std::string(singular) + "s" : plural);
    return std::to_string(n) + " " + noun;
}

} // namespace torvale
