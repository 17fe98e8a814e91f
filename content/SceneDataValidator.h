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
// ranges, curve lists, rim capacity, row indices, speeds, art and clip names, distinct boss
// names, catalogue keys, particle presets. Given the assets' root folder, it also checks that every picture and
// clip named exists there. The first violation throws SceneDataError.
class SceneDataValidator {
public:
    // An empty `assetsFolder` checks the names' form only.
    explicit SceneDataValidator(std::string dataFileName, std::filesystem::path assetsFolder = {});

    void Validate(const SceneData& data) const;

    // The tuning ranges, each end of which plays (a stage of the real tables ends at it).
    // The target's rim has this many points; every item of a stage takes one.
    static constexpr std::int32_t rimPointCount = 16;
    // What the play screen can show: the page-dot row gives each dot and the boss dot 64 px of
    // the 1080 px wide canvas; a target breaks into at most one piece per rim point.
    static constexpr std::int32_t mostPageDots = 1080 / 64 - 1;
    static constexpr std::int32_t mostBrokenPieces = rimPointCount;
    // Degrees of one turn segment: ten full turns at most (0 would start segments forever).
    static constexpr std::int32_t longestTurn = 3600;
    // World units per second: below this a throw takes seconds, above it a flight is over in a
    // frame or two and the contacts it should meet are stepped over.
    static constexpr float slowestKnife = 5.0f;
    static constexpr float fastestKnife = 120.0f;
    // A knife given no time never reaches the throw position; past a second the game stalls.
    static constexpr float shortestKnifeDelay = 0.01f;
    static constexpr float longestKnifeDelay = 1.0f;
    // The play camera shows 8 world units above the middle of the screen and at least 4.5 to
    // either side; the waiting knife stands below 0.
    static constexpr float visibleHalfHeight = 8.0f;
    static constexpr float lowestTargetRim = 0.0f;
    // Knives stick on the collider's rim, but the target is drawn by its picture, whose wood
    // ends 2 world units from its centre (480 px at 120 px a unit, at every density): a rim
    // much inside that buries the knives in the wood, one outside leaves them in the air.
    // (A far smaller rim has no room for a stage's knives either: they strike each other.)
    static constexpr float smallestTargetRadius = 1.8f;
    static constexpr float largestTargetRadius = 2.0f;
    // How far off the knife's line the target's centre may stand, in radii: the knife still
    // meets the rim on the lower half of its side.
    static constexpr float farthestTargetSide = 0.5f;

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
    void ValidateSkies(const SkyTints& skies, std::size_t bandCount) const;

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
