/*
 * Walks a text once, decoding one UTF-8 character at a time and writing it plain or escaped. Both
 * public calls go through Show, which takes each character from Decode and asks Invisible how to
 * write it. Show also reports where it stopped, and that position alone tells Excerpt whether
 * something was cut off.
 */
#include "engine/core/VisibleText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {
bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F ||
           c == 0x1160 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB);
}

// The code point starting at `text[at]` and its length in bytes; length 0 when the bytes there
// are no well-formed UTF-8 (overlong forms and surrogates included).
char32_t Decode(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t first = byte(0);
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass 0x10FFFF, so they
    // get length 0 like a stray continuation byte.
    length = first < 0x80                    ? 1
             : first >= 0xC2 && first < 0xE0 ? 2
             : first >= 0xE0 && first < 0xF0 ? 3
             : first >= 0xF0 && first < 0xF5 ? 4
                                             : 0;
    if (length == 0 || at + length > text.size()) return length = 0;
    // The mask keeps the lead byte's own bits: for E2 82 AC, 0xE2 & 0x0F is 2, and the two bytes
    // after it make that 0x82, then 0x20AC.
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return length = 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, and
    // is refused.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return length = 0;
    return c;
}

// The visible form of `text`'s first `characters` characters (a byte that is no UTF-8 counts
// as one); `at` ends where they end.
std::string Show(std::string_view text, size_t characters, size_t& at) {
    std::string shown;
    shown.reserve(std::min(text.size(), characters));
    at = 0;
    for (size_t shownCharacters = 0; at < text.size() && shownCharacters < characters; ++shownCharacters) {
        size_t length = 0;
        const char32_t c = Decode(text, at, length);
        char escape[16];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[at])));
            shown += escape;
            // Skips one byte only, so a good character right after a broken one is still read.
            ++at;
            continue;
        }
        if (c == '\\') shown += "\\\\";
        else if (Invisible(c)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            shown += escape;
        } else shown.append(text.substr(at, length));
        at += length;
    }
    return shown;
}
}  // namespace

std::string VisibleText::Of(std::string_view text) {
    size_t end = 0;
    // A character takes at least one byte, so the byte count as the limit never cuts the text.
    return Show(text, text.size(), end);
}

std::string VisibleText::Excerpt(std::string_view text, size_t characters) {
    size_t end = 0;
    std::string shown = Show(text, characters, end);
    return end < text.size() ? shown + "…" : shown;
}
