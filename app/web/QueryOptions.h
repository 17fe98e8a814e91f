#pragma once
#include <string>
#include <vector>

// The page's query string (?autoplay&stages=3&seed=7) as knifegame's command-line arguments.
// Only the options that make sense in a page pass: autoplay, stages, seed, frames, mute,
// verbose; any other key is reported and left out.
class QueryOptions {
public:
    static std::vector<std::string> ToArguments(const std::string& query, std::vector<std::string>& ignored);
};
