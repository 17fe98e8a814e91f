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
}  // namespace
