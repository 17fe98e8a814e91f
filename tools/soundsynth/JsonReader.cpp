/*
 * Wraps one JSON object and turns its fields into checked C++ values. The typed readers look a
 * field up through Has and Field, test its JSON type and hand problems to Fail, which adds the
 * file and path before throwing. Child and Items build further readers with a longer path, so a
 * nested error still names its full position.
 */
#include "JsonReader.h"

#include "RecipeError.h"

#include <algorithm>
#include <cmath>
#include <sstream>

// The object is held by reference, not copied, so the parsed document must outlive this reader and
// those that Child and Items make from it.
JsonReader::JsonReader(const nlohmann::json& object, std::string fileName, std::string fieldPath)
    : node(object), file(std::move(fileName)), path(std::move(fieldPath)) {
    if (!node.is_object()) {
        throw RecipeError(file + ": field '" + (path.empty() ? "(top level)" : path) + "': expected an object");
    }
}

bool JsonReader::Has(const std::string& key) const { return node.contains(key); }

const nlohmann::json& JsonReader::Field(const std::string& key) const {
    if (!Has(key)) {
        Fail(key, "is missing");
    }
    return node.at(key);
}

std::string JsonReader::FieldPath(const std::string& key) const { return path.empty() ? key : path + "." + key; }

void JsonReader::Fail(const std::string& key, const std::string& problem) const {
    throw RecipeError(file + ": field '" + FieldPath(key) + "' " + problem);
}

double JsonReader::RequiredNumber(const std::string& key, double min, double max) const {
    const nlohmann::json& value = Field(key);
    if (!value.is_number()) {
        Fail(key, "must be a number");
    }
    const double number = value.get<double>();
    // Both limits are allowed values. The isfinite test is needed because NaN compares false with
    // each bound and would otherwise pass.
    if (!std::isfinite(number) || number < min || number > max) {
        std::ostringstream range;
        range << "must be between " << min << " and " << max << " (got " << number << ")";
        Fail(key, range.str());
    }
    return number;
}

// The fallback is returned without a range check, so it may lie outside min and max; Recipe relies
// on this when it reads the duration of a recipe without voices.
double JsonReader::Number(const std::string& key, double fallback, double min, double max) const {
    return Has(key) ? RequiredNumber(key, min, max) : fallback;
}

int JsonReader::Integer(const std::string& key, int fallback, int min, int max) const {
    if (!Has(key)) {
        return fallback;
    }
    // Tests how the number is stored, so 2.0 is refused although it is whole.
    if (!Field(key).is_number_integer()) {
        Fail(key, "must be a whole number");
    }
    // The range is checked as a double first, so the cast only sees a value between two ints.
    return static_cast<int>(RequiredNumber(key, min, max));
}

bool JsonReader::Flag(const std::string& key, bool fallback) const {
    if (!Has(key)) {
        return fallback;
    }
    if (!Field(key).is_boolean()) {
        Fail(key, "must be true or false");
    }
    return Field(key).get<bool>();
}

std::string JsonReader::Text(const std::string& key, const std::string& fallback) const {
    if (!Has(key)) {
        return fallback;
    }
    if (!Field(key).is_string()) {
        Fail(key, "must be a text");
    }
    return Field(key).get<std::string>();
}

JsonReader JsonReader::Child(const std::string& key) const {
    if (!Field(key).is_object()) {
        Fail(key, "must be an object");
    }
    return JsonReader(Field(key), file, FieldPath(key));
}

std::vector<JsonReader> JsonReader::Items(const std::string& key) const {
    const nlohmann::json& list = Field(key);
    if (!list.is_array()) {
        Fail(key, "must be a list");
    }
    std::vector<JsonReader> items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Puts the zero-based index into the path, so the third entry of "layers" reports as
        // layers[2].
        const std::string itemPath = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            throw RecipeError(file + ": field '" + itemPath + "' must be an object");
        }
        items.emplace_back(list[i], file, itemPath);
    }
    return items;
}

std::vector<std::string> JsonReader::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : node.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Throws at the first unknown key, so a recipe with several misspelt fields reports them one per
// run.
void JsonReader::RejectUnknownFields(const std::vector<std::string>& known) const {
    for (const std::string& key : Keys()) {
        const bool isKnown = std::find(known.begin(), known.end(), key) != known.end();
        if (!isKnown) {
            Fail(key, "is not a known field");
        }
    }
}
