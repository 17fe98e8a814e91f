/*
 * Converts text by decoding one character at a time, mapping it and encoding it again, with the
 * thread's locale switched for the duration and put back afterwards. If the UTF-8 locale cannot be
 * made, only ASCII letters are mapped.
 */
#include "game/collection/UnicodeUpperCase.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <utility>

#include "engine/core/Log.h"

namespace {
// Made once and kept for the whole process.
locale_t Utf8Locale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return utf8;
}

std::string AsciiUpperCase(std::string text) {
    // Taking the byte as unsigned matters: std::toupper is undefined for negative values other
    // than EOF, which bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Runs in the thread's current locale, which must be a UTF-8 one: the multibyte conversions
// follow it.
std::string UpperCaseCodePoints(const std::string& text, locale_t utf8) {
    std::string upper;
    upper.reserve(text.size());
    std::mbstate_t reading{};
    for (size_t at = 0; at < text.size();) {
        wchar_t code = 0;
        const size_t length = std::mbrtowc(&code, text.data() + at, text.size() - at, &reading);
        // mbrtowc reports invalid or cut-off input as (size_t)-1 or -2, both far larger than the
        // bytes left, so one comparison catches them. The byte is copied and decoding restarts at
        // the next one with a fresh state.
        if (length == 0 || length > text.size() - at) {  // a NUL, or bytes that are not UTF-8
            upper += text[at++];
            reading = {};
            continue;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t writing{};
        const size_t written = std::wcrtomb(bytes, static_cast<wchar_t>(towupper_l(code, utf8)), &writing);
        // If the mapped character cannot be encoded, the original bytes are kept.
        if (written == static_cast<size_t>(-1)) upper.append(text, at, length);
        else upper.append(bytes, written);
        at += length;
    }
    return upper;
}
}  // namespace

std::string UnicodeUpperCase::Of(const std::string& text) {
    const locale_t utf8 = Utf8Locale();
    if (!utf8) {
        static bool warned = false;
        if (!std::exchange(warned, true)) Log::Warning("no C.UTF-8 locale: only ASCII letters are upper-cased");
        return AsciiUpperCase(text);
    }
    // uselocale affects the calling thread only, so other threads keep their locale.
    const locale_t previous = uselocale(utf8);
    std::string upper = UpperCaseCodePoints(text, utf8);
    uselocale(previous);
    return upper;
}
