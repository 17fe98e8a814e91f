#pragma once
#include <cctype>
#include <cstddef>
#include <string>

// A test case name gtest accepts (letters, digits, '_') made from any text, numbered so that
// two cases with similar texts stay apart: "3_tuning_knifeUpSpeed".
inline std::string CaseName(std::size_t index, const std::string& text) {
    std::string name = std::to_string(index) + "_";
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    if (name.back() == '_') name.pop_back();
    return name;
}
