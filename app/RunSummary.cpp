/*
 * Keeps the pairs in a vector searched linearly, since a sorted map would lose the order in which
 * keys first appeared.
 */
#include "RunSummary.h"

#include <algorithm>
#include <cstdio>

void RunSummary::Set(const std::string& key, const std::string& value) {
    auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
    if (found != pairs.end()) found->second = value;
    else pairs.emplace_back(key, value);
}

// Formats 2.5 as "2.50" and hands it to Set, so replacing works as for text.
void RunSummary::SetDecimal(const std::string& key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    Set(key, text);
}

std::string RunSummary::ToString() const {
    std::string line;
    for (const auto& [key, value] : pairs) {
        if (!line.empty()) line += ' ';
        line += key + '=' + value;
    }
    return line;
}
