/*
 * Loads measured facts about pictures from a JSON object keyed by picture name, then answers
 * lookups from memory. Loading checks each entry before storing it, so a lookup can fail only on
 * an unknown name. Failures here are thrown as AssetError with the file's path, which the loaded
 * object keeps for later lookups.
 */
#include "content/PictureFacts.h"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/AssetError.h"
#include "engine/platform/RegularFile.h"

namespace {
constexpr const char* kRebuild = " (rebuild the assets)";

// A list of `count` numbers, each within 0..1.
bool IsUnitList(const nlohmann::json& value, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const nlohmann::json& number : value)
        if (!number.is_number() || number.get<double>() < 0 || number.get<double>() > 1) return false;
    return true;
}
}  // namespace

PictureFacts PictureFacts::Load(const std::string& path) {
    std::string problem;
    const std::optional<std::string> text = RegularFile::Read(path, problem);
    if (!text) {
        // The error_code overload keeps a failing existence check from throwing in place of the
        // AssetError.
        std::error_code error;
        throw AssetError(path, (std::filesystem::exists(path, error) ? problem : "missing") + kRebuild);
    }
    // With exceptions off, malformed text parses to a discarded value, which the object test below
    // also rejects.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) throw AssetError(path, std::string("damaged, not a JSON object") + kRebuild);
    PictureFacts facts;
    facts.path = path;
    for (const auto& [name, entry] : root.items()) {
        // The object test must come first, since value() throws on other types. An absent key
        // becomes null and fails the list check, so the indexing below is always valid.
        if (!entry.is_object() || !IsUnitList(entry.value("coverageCentre", nlohmann::json()), 2) ||
            !IsUnitList(entry.value("meanColour", nlohmann::json()), 3))
            throw AssetError(path, "damaged entry for " + name + kRebuild);
        const nlohmann::json& centre = entry["coverageCentre"];
        const nlohmann::json& colour = entry["meanColour"];
        facts.pictures[name] = {{centre[0].get<float>(), centre[1].get<float>()},
                                {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(), 1.0f}};
    }
    return facts;
}

Vector2 PictureFacts::CoverageCentre(const std::string& picture) const { return Find(picture).coverageCentre; }

Color PictureFacts::MeanColour(const std::string& picture) const { return Find(picture).meanColour; }

const PictureFacts::Measured& PictureFacts::Find(const std::string& picture) const {
    auto found = pictures.find(picture);
    if (found == pictures.end()) throw AssetError(path, "no entry for picture " + picture + kRebuild);
    return found->second;
}
