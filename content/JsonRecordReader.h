#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the fields of one JSON object of a scene data file. Every field is required and
// must have the expected type; RejectUnknownFields catches misspelt field names, which would
// otherwise be silently ignored. Failures throw SceneDataError naming file, path and field.
class JsonRecordReader {
public:
    JsonRecordReader(const nlohmann::json& object, std::string path, const std::string& fileName);

    std::int32_t Int(const char* field);
    float Float(const char* field);
    bool Bool(const char* field);
    std::string Text(const char* field);
    std::vector<std::string> TextList(const char* field);
    std::vector<float> FloatList(const char* field, std::size_t count);
    const nlohmann::json& Array(const char* field);
    JsonRecordReader Object(const char* field);

    std::string PathOf(const char* field) const;
    const std::string& FileName() const { return fileName; }
    void RejectUnknownFields() const;

    static std::int32_t AsInt(const nlohmann::json& value, const std::string& path, const std::string& fileName);
    static float AsFloat(const nlohmann::json& value, const std::string& path, const std::string& fileName);
    static std::string AsText(const nlohmann::json& value, const std::string& path, const std::string& fileName);

private:
    const nlohmann::json& Field(const char* field);

    const nlohmann::json& object;
    std::string path;
    const std::string& fileName;
    std::set<std::string> readFields;
};
