#pragma once
#include <string>
#include <string_view>

// Text from outside (a file's words, an option's value) made safe to show in a one-line
// message: every character that prints nothing or moves the cursor (controls, NUL included,
// spaces other than the plain one, joiners, marks of direction, the byte-order mark) shows as
// \uXXXX, a byte that is no UTF-8 as \xNN and a backslash as \\. Other text stays as it is.
class VisibleText {
public:
    static std::string Of(std::string_view text);
    // A value quoted in a message: Of() its first `characters` characters, and "…" in place of
    // the rest, so a file's huge value cannot make a huge message.
    static std::string Excerpt(std::string_view text, size_t characters = 80);
};
