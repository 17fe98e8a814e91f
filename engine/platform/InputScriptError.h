#pragma once
#include <stdexcept>
#include <string>

// A press script that cannot be read or has a bad line; the message names the source and,
// for a bad line, its number: "presses.txt:3: expected 'tap X Y' or 'key NAME'".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
