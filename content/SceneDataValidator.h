#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SceneData.h"

// Checks loaded scene data against every limit the game relies on without checking it
// itself: reachable stages served, counts the screens can show, tuning within playable
// ranges, curve lists, rim capacity, row indices, speeds, art and clip names, catalogue keys,
// particle presets. Given the assets' root folder, it also checks that every picture and
// clip named exists there. The first violation throws SceneDataError.
class SceneDataValidator {
public:
    // An empty `assetsFolder` checks the names' form only.
    explicit SceneDataValidator(std::string dataFileName, std::filesystem::path assetsFolder = {});

    void Validate(const SceneData& data) const;

private:
    void ValidateTuning(const SceneTuning& tuning) const;
    void ValidateEconomy(const EconomyTuning& economy) const;
    void RequireTargetPlace(const std::array<float, 2>& position, float radius) const;
    void ValidateNormalRow(const NormalStateConfig& row, std::size_t index, const SceneTuning& tuning) const;
    void ValidateBossTable(const std::vector<BossStateConfig>& rows) const;
    void ValidateBossRow(const BossStateConfig& row, const std::string& where) const;
    void ValidateStagesServed(const SceneData& data) const;
    void ValidateKnives(const std::vector<KnifeCatalogueEntry>& knives) const;
    void ValidateSounds(const SoundEntryClips& sounds, const SceneClips& sceneClips) const;
    void ValidateParticlePreset(const ParticlePreset& preset, const std::string& where) const;

    void RequireAtLeast(std::int32_t value, std::int32_t low, const std::string& where) const;
    void RequireRange(std::int32_t value, std::int32_t low, std::int32_t high, const std::string& where) const;
    void RequireRange(float value, float low, float high, const std::string& where) const;
    void RequireNotAbove(std::int32_t low, std::int32_t high, const std::string& where,
                         const std::string& highName) const;
    void RequireNotAbove(float low, float high, const std::string& where, const std::string& highName) const;
    void RequireRimRoom(std::int32_t items, const std::string& where) const;
    void RequireCurves(const std::vector<LerpType>& curves, const std::string& where) const;
    void RequireColor(const std::array<float, 4>& color, const std::string& where) const;
    void RequirePicture(const std::string& name, const std::string& where) const;
    void RequireClip(const std::string& name, const std::string& where) const;
    void RequirePlainName(const std::string& name, const std::string& where) const;
    void RequireHostName(const std::string& host, const std::string& where) const;
    [[noreturn]] void RefuseMissing(const std::string& name, const std::string& relative,
                                    const std::string& where) const;
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const;

    std::string fileName;
    std::filesystem::path assetsRoot;
};
