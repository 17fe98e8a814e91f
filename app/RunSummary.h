#pragma once
#include <string>
#include <utility>
#include <vector>

// The one-line key=value summary printed when a run ends. Keys keep the order they were first
// set in; setting a key again replaces its value.
class RunSummary {
public:
    void Set(const std::string& key, const std::string& value);
    void Set(const std::string& key, long long value) { Set(key, std::to_string(value)); }
    // Seconds and other measures, with two decimals.
    void SetDecimal(const std::string& key, double value);
    std::string ToString() const;

private:
    std::vector<std::pair<std::string, std::string>> pairs;
};
