/*
 * Reads typed values out of one JSON object and reports a mismatch as a SceneDataError with the
 * file and the path of the value. The named readers go through Field, which notes the name and
 * finds the value, and then check its kind; lists and nested objects extend the path.
 * RejectUnknownFields compares the record with the noted names, so it belongs after the last read:
 * called earlier, it would reject fields still to come.
 */
#include "content/JsonRecordReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include "content/SceneDataError.h"
#include "engine/core/VisibleText.h"

namespace {
// Names the JSON kinds in the words the messages use for the expected types.
std::string TypeName(const nlohmann::json& value) {
    switch (value.type()) {
        // The library parses negative whole numbers as signed and the others as unsigned, a
        // difference the messages leave out.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        case nlohmann::json::value_t::number_float: return "a number with a fraction";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "null";
    }
}

[[noreturn]] void FailType(const nlohmann::json& value, const std::string& path, const std::string& fileName,
                           const std::string& expected) {
    throw SceneDataError(fileName, path, "must be " + expected + " (is " + TypeName(value) + ")");
}
}  // namespace

JsonRecordReader::JsonRecordReader(const nlohmann::json& record, std::string recordPath,
                                   const std::string& dataFileName)
    : object(record), path(std::move(recordPath)), fileName(dataFileName) {
    if (!object.is_object()) {
        FailType(object, path.empty() ? "top level" : path, fileName, "an object");
    }
}

// At the top level the path is empty and a field "speed" stays "speed"; under the path "knife" it
// becomes "knife.speed".
std::string JsonRecordReader::PathOf(const char* field) const {
    return path.empty() ? std::string(field) : path + "." + field;
}

const nlohmann::json& JsonRecordReader::Field(const char* field) {
    // Asking for a field is what makes it known to RejectUnknownFields, so even an optional one
    // has to be read through here.
    readFields.insert(field);
    const auto found = object.find(field);
    if (found == object.end()) {
        throw SceneDataError(fileName, PathOf(field), "missing");
    }
    return *found;
}

// Throws at the first unread key. Nested objects are not searched: each needs this call on its own
// reader.
void JsonRecordReader::RejectUnknownFields() const {
    for (const auto& item : object.items()) {
        if (!readFields.contains(item.key())) {
            throw SceneDataError(fileName, PathOf(VisibleText::Excerpt(item.key()).c_str()), "unknown field");
        }
    }
}

std::int32_t JsonRecordReader::AsInt(const nlohmann::json& value, const std::string& path,
                                     const std::string& fileName) {
    // The stored kind decides, not the value, so 3.0 is refused.
    if (!value.is_number_integer()) {
        FailType(value, path, fileName, "a whole number");
    }
    // The sign is read from signed values alone, since an unsigned one beyond the 64-bit signed
    // range could look negative after conversion.
    const bool isNegative = value.is_number_unsigned() ? false : value.get<std::int64_t>() < 0;
    // Each side is compared in a type that can hold it: -2147483648 just passes the lower limit,
    // and 2147483648 fails the upper one.
    const bool fits =
        isNegative ? value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min()
                   : value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!fits) {
        throw SceneDataError(fileName, path, "is out of the 32-bit range (is " + value.dump() + ")");
    }
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

float JsonRecordReader::AsFloat(const nlohmann::json& value, const std::string& path, const std::string& fileName) {
    // Whole numbers pass as well, so 3 reads as 3.0.
    if (!value.is_number()) {
        FailType(value, path, fileName, "a number");
    }
    const float result = value.get<float>();
    // A number such as 1e39 is finite in the file's double but beyond a float's range, and turns
    // infinite in the conversion.
    if (!std::isfinite(result)) {
        throw SceneDataError(fileName, path, "is too large (is " + value.dump() + ")");
    }
    return result;
}

std::string JsonRecordReader::AsText(const nlohmann::json& value, const std::string& path,
                                     const std::string& fileName) {
    if (!value.is_string()) {
        FailType(value, path, fileName, "a text");
    }
    return value.get<std::string>();
}

std::int32_t JsonRecordReader::Int(const char* field) { return AsInt(Field(field), PathOf(field), fileName); }

float JsonRecordReader::Float(const char* field) { return AsFloat(Field(field), PathOf(field), fileName); }

bool JsonRecordReader::Bool(const char* field) {
    const nlohmann::json& value = Field(field);
    if (!value.is_boolean()) {
        FailType(value, PathOf(field), fileName, "true or false");
    }
    return value.get<bool>();
}

std::string JsonRecordReader::Text(const char* field) { return AsText(Field(field), PathOf(field), fileName); }

const nlohmann::json& JsonRecordReader::Array(const char* field) {
    const nlohmann::json& value = Field(field);
    if (!value.is_array()) {
        FailType(value, PathOf(field), fileName, "a list");
    }
    return value;
}

std::vector<std::string> JsonRecordReader::TextList(const char* field) {
    const nlohmann::json& list = Array(field);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index counts from 0, so a wrong second entry of "names" is reported as "names[1]".
        texts.push_back(AsText(list[i], PathOf(field) + "[" + std::to_string(i) + "]", fileName));
    }
    return texts;
}

std::vector<float> JsonRecordReader::FloatList(const char* field, std::size_t count) {
    const nlohmann::json& list = Array(field);
    // The length is checked before the entries, so a list of the wrong size is reported as such
    // even if an entry is wrong too.
    if (list.size() != count) {
        throw SceneDataError(
            fileName, PathOf(field),
            "must hold " + std::to_string(count) + " numbers (holds " + std::to_string(list.size()) + ")");
    }
    std::vector<float> numbers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        numbers.push_back(AsFloat(list[i], PathOf(field) + "[" + std::to_string(i) + "]", fileName));
    }
    return numbers;
}

// The new reader notes its own fields, while this one notes just the name of the nested object.
// Its constructor throws if the value is not an object.
JsonRecordReader JsonRecordReader::Object(const char* field) {
    return JsonRecordReader(Field(field), PathOf(field), fileName);
}
