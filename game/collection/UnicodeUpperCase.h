#pragma once
#include <string>

// Upper-cases UTF-8 text by the C library's Unicode case mapping under the C.UTF-8 locale,
// one code point at a time ("épée" gives "ÉPÉE", "нож" gives "НОЖ"). The result does not
// depend on the device's language, so a key made from it reads the same everywhere, and ASCII
// text comes out as the plain ASCII upper case. Bytes that are not UTF-8 are kept as they are.
class UnicodeUpperCase {
public:
    static std::string Of(const std::string& text);
};
