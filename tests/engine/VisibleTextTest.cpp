#include "engine/core/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(VisibleTextTest, ShowsWhatPrintsNothingAndKeepsTheRest) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"plain words 10", "plain words 10"},
        {"\xEF\xBB\xBF"
         "10",
         "\\uFEFF10"},                             // a byte-order mark
        {"10\0 down"s, "10\\u0000 down"},          // NUL, which would end a C string
        {"tab\there\r", "tab\\u0009here\\u000D"},  // controls
        {"a\xE2\x80\x8B"
         "b",
         "a\\u200Bb"},  // zero-width space
        {"no\xC2\xA0"
         "break",
         "no\\u00A0break"},  // no-break space
        {"\xE2\x80\xAE"
         "txt",
         "\\u202Etxt"},                                            // right-to-left override
        {"caf\xC3\xA9 \xE2\x86\x92", "caf\xC3\xA9 \xE2\x86\x92"},  // letters and arrows stay
        {"\xFF\xC3", "\\xFF\\xC3"},                                // not UTF-8, a cut sequence
        {"\xC0\xAF", "\\xC0\\xAF"},                                // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                       // a surrogate
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(VisibleText::Of(text), shown);
}

// Cut after whole characters, never inside one, and only when something is left out.
TEST(VisibleTextTest, AnExcerptKeepsItsFirstCharacters) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        size_t characters;
        std::string excerpt;
    } cases[] = {
        {"short", 80, "short"},
        {"exactly", 7, "exactly"},
        {"one more", 7, "one mor…"},
        {"caf\xC3\xA9s", 4, "caf\xC3\xA9…"},  // a two-byte letter is one character
        {"a\0bc"s, 2, "a\\u0000…"},           // an escape is shown whole
        {"\xFF\xFE\xFD", 2, "\\xFF\\xFE…"},   // a byte that is no UTF-8 counts as one
        {std::string(100000, 'x'), 80, std::string(80, 'x') + "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleText::Excerpt(c.text, c.characters), c.excerpt) << c.text.size();
}
}  // namespace
