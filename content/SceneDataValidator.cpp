#include "content/SceneDataValidator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "content/PictureFiles.h"
#include "content/SceneDataError.h"
#include "engine/core/VisibleText.h"
#include "engine/platform/AssetArrival.h"
#include "game/collection/CharacterInfo.h"

namespace {
// The knife icon column keeps a readable icon for up to 15 knives (each stage builds one
// pooled knife and one icon per knife); the stage label has room for three digits.
constexpr std::int32_t mostKnivesOfAStage = 15;
constexpr std::int32_t lastStage = 999;
// A starting balance or a gift of a million coins at most; a gift comes at least once a year.
constexpr std::int32_t mostCoins = 1000000;
constexpr std::int32_t longestGiftWaitHours = 366 * 24;

// Preference keys written in upper case: a knife whose upper-cased name equals one of them
// would overwrite it when bought.
constexpr std::array<const char*, 3> upperCasePreferenceKeys{"STATE_SAVED_POINT", "BOSS_SAVED_STATE", "HIGHESTSTATE"};

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Row(const char* table, std::size_t index) { return std::string(table) + "[" + std::to_string(index) + "]"; }

// The largest value an integer draw from [low, high) can give (low itself when equal).
std::int32_t LargestDraw(std::int32_t low, std::int32_t high) { return high > low ? high - 1 : low; }

bool IsServed(const std::vector<NormalStateConfig>& rows, std::int32_t stage) {
    return std::any_of(rows.begin(), rows.end(),
                       [stage](const NormalStateConfig& row) { return row.MinState <= stage && stage < row.MaxState; });
}

// The first stage from 1 to lastBossStage that no row serves, or 0 when all are served. Jumps
// from range end to range end, so a far boss stage costs no more than a near one.
std::int32_t FirstUnservedStage(const std::vector<NormalStateConfig>& rows, std::int32_t lastBossStage) {
    std::int32_t stage = 1;
    while (stage <= lastBossStage) {
        std::int32_t servedUpTo = stage;
        for (const NormalStateConfig& row : rows) {
            if (row.MinState <= stage && stage < row.MaxState) {
                servedUpTo = std::max(servedUpTo, row.MaxState);
            }
        }
        if (servedUpTo == stage) {
            return stage;
        }
        stage = servedUpTo;
    }
    return 0;
}
}  // namespace

SceneDataValidator::SceneDataValidator(std::string dataFileName, std::filesystem::path assetsFolder)
    : fileName(std::move(dataFileName)), assetsRoot(std::move(assetsFolder)) {}

void SceneDataValidator::Validate(const SceneData& data) const {
    ValidateTuning(data.tuning);
    ValidateEconomy(data.economy);
    for (std::size_t i = 0; i < data.normalStates.size(); ++i) {
        ValidateNormalRow(data.normalStates[i], i, data.tuning);
    }
    ValidateBossTable(data.bossStates);
    ValidateStagesServed(data);
    ValidateKnives(data.knives);
    ValidateSounds(data.sounds, data.sceneClips);
    for (const ParticlePresets::Entry& entry : ParticlePresets::Entries()) {
        ValidateParticlePreset(data.particles.*entry.preset, std::string("particlePresets.") + entry.name);
    }
    ValidateSkies(data.skies, data.normalStates.size());
}

// Every band of the normal table has a sky of its own.
void SceneDataValidator::ValidateSkies(const SkyTints& skies, std::size_t bandCount) const {
    if (skies.bands.size() < bandCount)
        Fail("skies.bands", "needs a sky for each of the " + std::to_string(bandCount) + " rows of normalStates (has " +
                                std::to_string(skies.bands.size()) + ")");
    for (std::size_t i = 0; i < skies.bands.size(); ++i) {
        const std::string where = "skies.bands[" + std::to_string(i) + "]";
        RequireColor(skies.bands[i].sky, where + ".sky");
        RequireColor(skies.bands[i].hills, where + ".hills");
    }
    RequireColor(skies.boss.sky, "skies.boss.sky");
    RequireColor(skies.boss.hills, "skies.boss.hills");
}

void SceneDataValidator::ValidateTuning(const SceneTuning& tuning) const {
    RequireRange(tuning.knifeUpSpeed, slowestKnife, fastestKnife, "tuning.knifeUpSpeed");
    RequireRange(tuning.knifeDelayTime, shortestKnifeDelay, longestKnifeDelay, "tuning.knifeDelayTime");
    RequireColor(tuning.knifeDisableColor, "tuning.knifeDisableColor");
    RequireColor(tuning.knifeEnableColor, "tuning.knifeEnableColor");
    RequireAtLeast(tuning.testingState, 0, "tuning.testingState");
    RequireRange(tuning.targetRadius, smallestTargetRadius, largestTargetRadius, "tuning.targetRadius");
    RequireTargetPlace(tuning.targetPosition, tuning.targetRadius);
    // A segment of 0 degrees takes no time, so the target would start segments forever in one frame.
    RequireRange(tuning.minRotatingAngle, 1, longestTurn, "tuning.minRotatingAngle");
    RequireRange(tuning.maxRotatingAngle, 1, longestTurn, "tuning.maxRotatingAngle");
    RequireNotAbove(tuning.minRotatingAngle, tuning.maxRotatingAngle, "tuning.minRotatingAngle", "maxRotatingAngle");
    RequireRange(tuning.brokenPieceCount, 0, mostBrokenPieces, "tuning.brokenPieceCount");
    RequireRange(tuning.pageDotCount, 1, mostPageDots, "tuning.pageDotCount");
    RequireColor(tuning.curtainColor, "tuning.curtainColor");
    RequireColor(tuning.shopLockedColor, "tuning.shopLockedColor");
    RequireColor(tuning.shopUnlockedColor, "tuning.shopUnlockedColor");
    RequireHostName(tuning.storeWebHost, "tuning.storeWebHost");
}

// Balances and gifts stay far from the 32-bit limit, so adding coins never overflows it.
void SceneDataValidator::ValidateEconomy(const EconomyTuning& economy) const {
    RequireRange(economy.initialCoins, 0, mostCoins, "economy.initialCoins");
    RequireRange(economy.rewardHours, 0, longestGiftWaitHours, "economy.rewardHours");
    RequireRange(economy.rewardMinutes, 0, 59, "economy.rewardMinutes");
    RequireRange(economy.rewardSeconds, 0, 59, "economy.rewardSeconds");
    RequireRange(economy.minRewardValue, 0, mostCoins, "economy.minRewardValue");
    RequireRange(economy.maxRewardValue, 0, mostCoins, "economy.maxRewardValue");
    RequireNotAbove(economy.minRewardValue, economy.maxRewardValue, "economy.minRewardValue", "maxRewardValue");
}

// The knife flies straight up the middle of the screen, so the target must stand across that
// line, clear above the waiting knife and wholly below the top of the screen.
void SceneDataValidator::RequireTargetPlace(const std::array<float, 2>& position, float radius) const {
    RequireRange(position[0], -radius * farthestTargetSide, radius * farthestTargetSide, "tuning.targetPosition[0]");
    RequireRange(position[1], lowestTargetRim + radius, visibleHalfHeight - radius, "tuning.targetPosition[1]");
}

void SceneDataValidator::ValidateNormalRow(const NormalStateConfig& row, std::size_t index,
                                           const SceneTuning& tuning) const {
    const std::string where = Row("normalStates", index);
    RequirePicture(row.NormalSprite, where + ".NormalSprite");
    if (row.BrokenPiece_normal.size() > static_cast<std::size_t>(tuning.brokenPieceCount)) {
        Fail(where + ".BrokenPiece_normal", "holds " + std::to_string(row.BrokenPiece_normal.size()) +
                                                " pictures but the target has " +
                                                std::to_string(tuning.brokenPieceCount) + " pieces");
    }
    for (std::size_t i = 0; i < row.BrokenPiece_normal.size(); ++i) {
        RequirePicture(row.BrokenPiece_normal[i], where + ".BrokenPiece_normal[" + std::to_string(i) + "]");
    }
    // The target looks its turning direction up by this number.
    if (row.elementNo != static_cast<std::int32_t>(index)) {
        Fail(where + ".elementNo",
             "must equal the row's index " + std::to_string(index) + " (is " + std::to_string(row.elementNo) + ")");
    }
    if (row.MaxState <= row.MinState) {
        Fail(where + ".MaxState", "must be greater than MinState " + std::to_string(row.MinState) +
                                      ", or the row serves no stage (is " + std::to_string(row.MaxState) + ")");
    }
    RequireRange(row.MaxState, 2, lastStage + 1, where + ".MaxState");
    RequireRange(row.MinKnifeNumber, 1, mostKnivesOfAStage, where + ".MinKnifeNumber");
    RequireRange(row.MaxKnifeNumber, 5, mostKnivesOfAStage, where + ".MaxKnifeNumber");
    RequireNotAbove(row.MinKnifeNumber, row.MaxKnifeNumber, where + ".MinKnifeNumber", "MaxKnifeNumber");
    RequireRange(row.MinTargetRotatingSpeed, 20, 300, where + ".MinTargetRotatingSpeed");
    RequireRange(row.MaxTargetRotatingSpeed, 20, 300, where + ".MaxTargetRotatingSpeed");
    RequireNotAbove(row.MinTargetRotatingSpeed, row.MaxTargetRotatingSpeed, where + ".MinTargetRotatingSpeed",
                    "MaxTargetRotatingSpeed");
    RequireRange(row.CoinFrequency, 0.0f, 1.0f, where + ".CoinFrequency");
    RequireRange(row.minCoinNumber, 1, 16, where + ".minCoinNumber");
    RequireRange(row.maxCoinNumber, 1, 17, where + ".maxCoinNumber");
    RequireNotAbove(row.minCoinNumber, row.maxCoinNumber, where + ".minCoinNumber", "maxCoinNumber");
    RequireRange(row.StaticKnifeFrequency, 0.0f, 1.0f, where + ".StaticKnifeFrequency");
    RequireRange(row.minStaticKnifeNumber, 1, 10, where + ".minStaticKnifeNumber");
    RequireRange(row.maxStaticKnifeNumber, 1, 10, where + ".maxStaticKnifeNumber");
    RequireNotAbove(row.minStaticKnifeNumber, row.maxStaticKnifeNumber, where + ".minStaticKnifeNumber",
                    "maxStaticKnifeNumber");
    RequireRange(row.ObstacleFrequency, 0.0f, 1.0f, where + ".ObstacleFrequency");
    RequireRange(row.minObstacleNumber, 1, 10, where + ".minObstacleNumber");
    RequireRange(row.maxObstacleNumber, 1, 10, where + ".maxObstacleNumber");
    RequireNotAbove(row.minObstacleNumber, row.maxObstacleNumber, where + ".minObstacleNumber", "maxObstacleNumber");
    // Even a frequency of 0 lets a draw of exactly 0 through, so the worst case counts every kind.
    RequireRimRoom(LargestDraw(row.minCoinNumber, row.maxCoinNumber) +
                       LargestDraw(row.minStaticKnifeNumber, row.maxStaticKnifeNumber) +
                       LargestDraw(row.minObstacleNumber, row.maxObstacleNumber),
                   where);
    RequireCurves(row.LerpTypes, where + ".LerpTypes");
}

void SceneDataValidator::ValidateBossTable(const std::vector<BossStateConfig>& rows) const {
    if (rows.empty()) {
        Fail("bossStates", "must have at least one row");
    }
    std::map<std::string, std::size_t> rowByName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = Row("bossStates", i);
        ValidateBossRow(rows[i], where);
        // The name is all the play screen says of a boss: two of one name read as one boss met twice.
        const auto [earlier, isNew] = rowByName.emplace(rows[i].BossName, i);
        if (!isNew) {
            Fail(where + ".BossName",
                 "\"" + rows[i].BossName + "\" is already the name of " + Row("bossStates", earlier->second));
        }
        // Bosses are met in table order of rising stage; a row out of order is never fought.
        if (i > 0 && rows[i].FinishedState <= rows[i - 1].FinishedState) {
            Fail(where + ".FinishedState", "must be greater than the previous row's " +
                                               std::to_string(rows[i - 1].FinishedState) + " (is " +
                                               std::to_string(rows[i].FinishedState) + ")");
        }
    }
}

void SceneDataValidator::ValidateBossRow(const BossStateConfig& row, const std::string& where) const {
    RequirePicture(row.BossSprite, where + ".BossSprite");
    if (row.BossName.empty()) {
        Fail(where + ".BossName", "must not be empty");
    }
    // 0 is the stored "no boss chosen yet" value of the boss saved point.
    RequireRange(row.FinishedState, 1, lastStage, where + ".FinishedState");
    RequireRange(row.KnifeNumber, 1, mostKnivesOfAStage, where + ".KnifeNumber");
    RequireRange(row.MinRotatingSpeed, 100, 400, where + ".MinRotatingSpeed");
    RequireRange(row.MaxRotatingSpeed, 100, 400, where + ".MaxRotatingSpeed");
    RequireNotAbove(row.MinRotatingSpeed, row.MaxRotatingSpeed, where + ".MinRotatingSpeed", "MaxRotatingSpeed");
    RequireRange(row.CoinNumber, 0, 17, where + ".CoinNumber");
    RequireRange(row.StaticKnifeNumber, 0, 10, where + ".StaticKnifeNumber");
    RequireRange(row.ObstacleNumber, 0, 10, where + ".ObstacleNumber");
    RequireRimRoom(row.CoinNumber + row.StaticKnifeNumber + row.ObstacleNumber, where);
    RequireCurves(row.LerpTypes, where + ".LerpTypes");
}

// Play runs through every stage from 1 up to the last boss's stage, and resumes right after
// a beaten boss; a stage no row serves would leave the game stuck preparing it.
void SceneDataValidator::ValidateStagesServed(const SceneData& data) const {
    if (data.normalStates.empty()) {
        Fail("normalStates", "must have at least one row");
    }
    const std::int32_t lastBossStage = data.bossStates.back().FinishedState;
    const std::int32_t unserved = FirstUnservedStage(data.normalStates, lastBossStage);
    if (unserved != 0) {
        Fail("normalStates", "no row serves stage " + std::to_string(unserved) + " (every stage from 1 to " +
                                 std::to_string(lastBossStage) + " must be served)");
    }
    if (data.tuning.testingState >= 1 && !IsServed(data.normalStates, data.tuning.testingState)) {
        Fail("tuning.testingState", "no normal row serves stage " + std::to_string(data.tuning.testingState));
    }
}

void SceneDataValidator::ValidateKnives(const std::vector<KnifeCatalogueEntry>& knives) const {
    // The selected index defaults to 0, so the first entry must exist.
    if (knives.empty()) {
        Fail("knives", "must have at least one knife");
    }
    std::set<std::string> unlockKeys;
    for (std::size_t i = 0; i < knives.size(); ++i) {
        const std::string where = Row("knives", i);
        const std::string key = CharacterInfo::UnlockKey(knives[i].characterName);
        if (key.empty()) {
            Fail(where + ".characterName", "must not be empty");
        }
        // Two knives with one unlock key would be bought together.
        if (!unlockKeys.insert(key).second) {
            Fail(where + ".characterName", "\"" + VisibleText::Excerpt(knives[i].characterName) +
                                               "\" has the same upper-cased name as an earlier knife");
        }
        for (const char* reserved : upperCasePreferenceKeys) {
            if (key == reserved) {
                Fail(where + ".characterName", "\"" + VisibleText::Excerpt(knives[i].characterName) +
                                                   "\" would overwrite the saved value " + reserved);
            }
        }
        RequireAtLeast(knives[i].characterPrice, 0, where + ".characterPrice");
        RequirePicture(knives[i].picture, where + ".picture");
    }
}

void SceneDataValidator::ValidateSounds(const SoundEntryClips& sounds, const SceneClips& sceneClips) const {
    for (const SoundEntryClips::Entry& entry : SoundEntryClips::Entries()) {
        const std::string& clip = sounds.*entry.clip;
        const std::string where = std::string("sounds.") + entry.name;
        if (clip.empty() && entry.needsClip) {
            Fail(where, "must name a clip: the game plays this entry");
        }
        if (!clip.empty()) {
            RequireClip(clip, where);
        }
    }
    for (const auto& entry : SceneClips::Entries())
        RequireClip(sceneClips.*entry.clip, std::string("sceneClips.") + entry.name);
}

// Bounded by what reads as one burst: a screenful of particles at most, gone within seconds,
// none flying off the screen in a frame or growing past half its width.
void SceneDataValidator::ValidateParticlePreset(const ParticlePreset& preset, const std::string& where) const {
    RequirePicture(preset.picture, where + ".picture");
    RequireRange(preset.burstCount, 1, 256, where + ".burstCount");
    RequireRange(preset.startLifetime, 0.05f, 5.0f, where + ".startLifetime");
    RequireRange(preset.startLifetimeMultiplier, 0.1f, 3.0f, where + ".startLifetimeMultiplier");
    RequireRange(preset.startSpeedMin, 0.0f, 50.0f, where + ".startSpeedMin");
    RequireRange(preset.startSpeedMax, 0.0f, 50.0f, where + ".startSpeedMax");
    RequireNotAbove(preset.startSpeedMin, preset.startSpeedMax, where + ".startSpeedMin", "startSpeedMax");
    RequireRange(preset.spreadAngle, 0.0f, 360.0f, where + ".spreadAngle");
    RequireRange(preset.gravity, -50.0f, 50.0f, where + ".gravity");
    RequireColor(preset.startColor, where + ".startColor");
    RequireColor(preset.endColor, where + ".endColor");
    RequireRange(preset.startSize, 0.0f, 4.0f, where + ".startSize");
    RequireRange(preset.endSize, 0.0f, 4.0f, where + ".endSize");
    RequireRange(preset.spinSpeedMax, 0.0f, 3600.0f, where + ".spinSpeedMax");
}

void SceneDataValidator::RequireAtLeast(std::int32_t value, std::int32_t low, const std::string& where) const {
    if (value < low) {
        Fail(where, "must be at least " + std::to_string(low) + " (is " + std::to_string(value) + ")");
    }
}

void SceneDataValidator::RequireRange(std::int32_t value, std::int32_t low, std::int32_t high,
                                      const std::string& where) const {
    RequireAtLeast(value, low, where);
    if (value > high) {
        Fail(where, "must be at most " + std::to_string(high) + " (is " + std::to_string(value) + ")");
    }
}

void SceneDataValidator::RequireRange(float value, float low, float high, const std::string& where) const {
    if (!(value >= low && value <= high)) {
        Fail(where, "must be from " + Number(low) + " to " + Number(high) + " (is " + Number(value) + ")");
    }
}

void SceneDataValidator::RequireNotAbove(float low, float high, const std::string& where,
                                         const std::string& highName) const {
    if (low > high) {
        Fail(where, "must not be greater than " + highName + " " + Number(high) + " (is " + Number(low) + ")");
    }
}

void SceneDataValidator::RequireNotAbove(std::int32_t low, std::int32_t high, const std::string& where,
                                         const std::string& highName) const {
    if (low > high) {
        Fail(where,
             "must not be greater than " + highName + " " + std::to_string(high) + " (is " + std::to_string(low) + ")");
    }
}

void SceneDataValidator::RequireRimRoom(std::int32_t items, const std::string& where) const {
    if (items > rimPointCount) {
        Fail(where, "up to " + std::to_string(items) + " apples, stage-start knives and obstacles, but the rim holds " +
                        std::to_string(rimPointCount));
    }
}

void SceneDataValidator::RequireCurves(const std::vector<LerpType>& curves, const std::string& where) const {
    if (curves.empty()) {
        Fail(where, "must hold at least one curve");
    }
}

void SceneDataValidator::RequireColor(const std::array<float, 4>& color, const std::string& where) const {
    for (std::size_t i = 0; i < color.size(); ++i) {
        RequireRange(color[i], 0.0f, 1.0f, where + "[" + std::to_string(i) + "]");
    }
}

// Art and clip names become file names, so they stay plain: no folders, no hidden files.
void SceneDataValidator::RequirePicture(const std::string& name, const std::string& where) const {
    RequirePlainName(name, where);
    if (assetsRoot.empty()) return;
    const auto candidates = PictureFiles::Candidates(name);
    // A file still on its way (AssetArrival) is there as far as the data is concerned.
    const bool present = std::any_of(candidates.begin(), candidates.end(), [&](const PictureFiles::Candidate& c) {
        std::error_code error;
        return std::filesystem::is_regular_file(assetsRoot / c.path, error) || !AssetArrival::HasArrived(c.path);
    });
    if (!present) RefuseMissing(name, candidates.back().path, where);
}

void SceneDataValidator::RequireClip(const std::string& name, const std::string& where) const {
    RequirePlainName(name, where);
    const std::string relative = "sounds/" + name + ".ogg";
    // Only a name that leads nowhere is a data error; a sound file that is there but cannot be
    // played (a FIFO, a device, damaged bytes) is the loader's to name, and the game plays on
    // without it.
    std::error_code error;
    if (!assetsRoot.empty() && !std::filesystem::exists(assetsRoot / relative, error) &&
        AssetArrival::HasArrived(relative))
        RefuseMissing(name, relative, where);
}

// A name is a plain file name inside its folder, never a path that could leave it.
void SceneDataValidator::RequirePlainName(const std::string& name, const std::string& where) const {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
    if (!plain) {
        Fail(where, "must be a name of letters, digits, '_' and '-' (is \"" + VisibleText::Excerpt(name) + "\")");
    }
}

// It goes into a link: "https://" + host + "/store/apps/…".
void SceneDataValidator::RequireHostName(const std::string& host, const std::string& where) const {
    const bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-';
    });
    if (!plain) {
        Fail(where, "must be a host name of letters, digits, '.' and '-' (is \"" + VisibleText::Excerpt(host) + "\")");
    }
}

void SceneDataValidator::RefuseMissing(const std::string& name, const std::string& relative,
                                       const std::string& where) const {
    Fail(where, "names \"" + VisibleText::Excerpt(name) + "\", but there is no " + VisibleText::Excerpt(relative) +
                    " among the assets in " + assetsRoot.string());
}

void SceneDataValidator::Fail(const std::string& where, const std::string& problem) const {
    throw SceneDataError(fileName, where, problem);
}
