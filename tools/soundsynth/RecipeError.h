#pragma once

#include <stdexcept>
#include <string>

// A recipe the synthesiser cannot render; the message names the file and the field.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
