#pragma once
#include <stdexcept>
#include <string>

// No window can be opened (no display, no video driver).
class DisplayError : public std::runtime_error {
public:
    explicit DisplayError(const std::string& reason) : std::runtime_error(reason) {}
};
