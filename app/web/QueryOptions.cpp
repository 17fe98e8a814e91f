/*
 * Splits the page's query at each '&' and keeps a pair only when its decoded key is listed and its
 * form fits, flags bare and valued options with '=', while other non-empty pairs go undecoded to
 * the caller's ignored list.
 */
#include "QueryOptions.h"

#include <cctype>
#include <set>
#include <sstream>

namespace {
const std::set<std::string>& Flags() {
    static const std::set<std::string> flags = {"autoplay", "mute", "verbose"};
    return flags;
}

const std::set<std::string>& Valued() {
    static const std::set<std::string> valued = {"stages", "seed", "frames"};
    return valued;
}

// Turns '+' into a space and %41 into 'A'; a '%' without two hex digits after it stays as it is.
std::string Decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(text[i + 1]) && std::isxdigit(text[i + 2])) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else out += text[i];
    }
    return out;
}
}  // namespace

std::vector<std::string> QueryOptions::ToArguments(const std::string& query, std::vector<std::string>& ignored) {
    std::vector<std::string> arguments;
    std::stringstream pairs(query.rfind('?', 0) == 0 ? query.substr(1) : query);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        // Splitting comes before decoding, so an encoded %26 or %3D stays inside its value;
        // without '=', substr takes the whole pair.
        std::string key = Decoded(pair.substr(0, equals));
        if (Flags().count(key) && equals == std::string::npos) arguments.push_back("--" + key);
        else if (Valued().count(key) && equals != std::string::npos)
            arguments.push_back("--" + key + "=" + Decoded(pair.substr(equals + 1)));
        else ignored.push_back(pair);
    }
    return arguments;
}
