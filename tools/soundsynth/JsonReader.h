#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Typed, range-checked access to one JSON object of a recipe. Every failure throws a
// RecipeError naming the file and the full path of the field ("layers[2].envelope.decay"),
// so a typo in a recipe is found at build time instead of heard in the game.
class JsonReader {
public:
    JsonReader(const nlohmann::json& node, std::string file, std::string path);

    bool Has(const std::string& key) const;
    double Number(const std::string& key, double fallback, double min, double max) const;
    double RequiredNumber(const std::string& key, double min, double max) const;
    int Integer(const std::string& key, int fallback, int min, int max) const;
    bool Flag(const std::string& key, bool fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    JsonReader Child(const std::string& key) const;
    std::vector<JsonReader> Items(const std::string& key) const;
    std::vector<std::string> Keys() const;

    // Unknown fields are errors: a misspelt "cutof" must not silently fall back to a default.
    void RejectUnknownFields(const std::vector<std::string>& known) const;

    const nlohmann::json& Field(const std::string& key) const;
    std::string FieldPath(const std::string& key) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

private:
    const nlohmann::json& node;
    std::string file;
    std::string path;
};
