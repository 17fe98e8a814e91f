/*
 * Turns the text of the scene data file into a filled SceneData, or throws SceneDataError at the
 * first problem met. Parse builds the JSON document and refuses repeated keys; LoadText then hands
 * each top-level section to its own reader function. Every such function asks a JsonRecordReader
 * for its fields by name and only then calls RejectUnknownFields, so the set of names asked for is
 * the set of names allowed. These functions settle names and types, while ranges and links between
 * sections are left to SceneDataValidator, which runs last on the complete data.
 */
#include "content/SceneDataLoader.h"

#include <array>
#include <set>
#include <variant>

#include "content/JsonRecordReader.h"
#include "content/SceneDataError.h"
#include "content/SceneDataValidator.h"
#include "engine/core/VisibleText.h"
#include "engine/platform/RegularFile.h"

namespace {
// A name's position here is its LerpType value, so the order must match the enum: "EaseOutCubic"
// at index 5 becomes LerpType 5. The data must use these exact spellings, "Liner" included. The
// array's size also bounds the stored numbers, but the "0 to 12" in the message below is written
// by hand and has to follow any change of length.
constexpr std::array<const char*, 13> lerpTypeNames{
    "Liner",       "EaseInQuad",   "EaseOutQuad",    "EaseInOutQuad", "EaseInCubic",  "EaseOutCubic",  "EaseInOutCubic",
    "EaseInQuart", "EaseOutQuart", "EaseInOutQuart", "EaseInQuint",   "EaseOutQuint", "EaseInOutQuint"};

// A curve is written either by its name or by its stored number.
LerpType ReadLerpType(const nlohmann::json& value, const std::string& path, const std::string& fileName) {
    // Only a string is looked up by name; every other JSON type goes on to AsInt below.
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (std::size_t i = 0; i < lerpTypeNames.size(); ++i) {
            if (name == lerpTypeNames[i]) {
                return static_cast<LerpType>(i);
            }
        }
        throw SceneDataError(fileName, path, "unknown curve \"" + VisibleText::Excerpt(name) + "\"");
    }
    const std::int32_t number = JsonRecordReader::AsInt(value, path, fileName);
    // The check comes before the cast, since a cast alone would accept any number as a curve. The
    // size is made signed so that the comparison is between signed numbers.
    if (number < 0 || number >= static_cast<std::int32_t>(lerpTypeNames.size())) {
        throw SceneDataError(fileName, path, "must be a curve number from 0 to 12 (is " + std::to_string(number) + ")");
    }
    return static_cast<LerpType>(number);
}

// Each element gets its own indexed path, so that an error points at the one bad curve, as in
// "LerpTypes[2]", and not at the whole list. An empty list gives an empty vector here; the
// validator refuses it later.
std::vector<LerpType> ReadLerpTypes(JsonRecordReader& row, const char* field) {
    const nlohmann::json& list = row.Array(field);
    std::vector<LerpType> curves;
    for (std::size_t i = 0; i < list.size(); ++i) {
        curves.push_back(ReadLerpType(list[i], row.PathOf(field) + "[" + std::to_string(i) + "]", row.FileName()));
    }
    return curves;
}

// One ReadField overload for each member type a RowField can hold; the type of the member being
// filled picks the reader call. They must stand above ReadRecord, because its template finds them
// by ordinary lookup from where it is written. A new member type needs an overload here and an
// alternative in RowField's variant.
void ReadField(JsonRecordReader& row, const char* field, std::string& value) { value = row.Text(field); }
void ReadField(JsonRecordReader& row, const char* field, std::vector<std::string>& value) {
    value = row.TextList(field);
}
void ReadField(JsonRecordReader& row, const char* field, bool& value) { value = row.Bool(field); }
void ReadField(JsonRecordReader& row, const char* field, std::int32_t& value) { value = row.Int(field); }
void ReadField(JsonRecordReader& row, const char* field, float& value) { value = row.Float(field); }
void ReadField(JsonRecordReader& row, const char* field, std::vector<LerpType>& value) {
    value = ReadLerpTypes(row, field);
}

// A table row's fields: each JSON field name with the member it fills.
template <typename Row>
struct RowField {
    const char* name;
    // These are pointers to members, not values: they say which member to fill and are applied to
    // a row only inside ReadRecord.
    std::variant<std::string Row::*, std::vector<std::string> Row::*, bool Row::*, std::int32_t Row::*, float Row::*,
                 std::vector<LerpType> Row::*>
        member;
};

// Every row is read the same way: each field in the table's order, then nothing else allowed.
template <typename Row>
Row ReadRecord(JsonRecordReader record, std::initializer_list<RowField<Row>> fields) {
    // A member left out of the table keeps whatever Row's own initialization gives it, and its
    // JSON field is then refused as unknown.
    Row row;
    for (const RowField<Row>& field : fields) {
        // visit unpacks the pointer to member with its real type, so row.*member is, for example,
        // a float& and selects the Float overload.
        std::visit([&](auto member) { ReadField(record, field.name, row.*member); }, field.member);
    }
    record.RejectUnknownFields();
    return row;
}

// The name and the member of each pair are matched by hand. Swapping two of the same type, such as
// minCoinNumber and maxCoinNumber, still compiles and fills the wrong members. The validator later
// requires elementNo to equal the row's index in the table.
NormalStateConfig ReadNormalState(JsonRecordReader row) {
    using R = NormalStateConfig;
    return ReadRecord<R>(std::move(row), {{"NormalSprite", &R::NormalSprite},
                                          {"BrokenPiece_normal", &R::BrokenPiece_normal},
                                          {"clockVise", &R::clockVise},
                                          {"antiClockVise", &R::antiClockVise},
                                          {"elementNo", &R::elementNo},
                                          {"MinState", &R::MinState},
                                          {"MaxState", &R::MaxState},
                                          {"MinKnifeNumber", &R::MinKnifeNumber},
                                          {"MaxKnifeNumber", &R::MaxKnifeNumber},
                                          {"MinTargetRotatingSpeed", &R::MinTargetRotatingSpeed},
                                          {"MaxTargetRotatingSpeed", &R::MaxTargetRotatingSpeed},
                                          {"CoinFrequency", &R::CoinFrequency},
                                          {"minCoinNumber", &R::minCoinNumber},
                                          {"maxCoinNumber", &R::maxCoinNumber},
                                          {"StaticKnifeFrequency", &R::StaticKnifeFrequency},
                                          {"minStaticKnifeNumber", &R::minStaticKnifeNumber},
                                          {"maxStaticKnifeNumber", &R::maxStaticKnifeNumber},
                                          {"ObstacleFrequency", &R::ObstacleFrequency},
                                          {"minObstacleNumber", &R::minObstacleNumber},
                                          {"maxObstacleNumber", &R::maxObstacleNumber},
                                          {"LerpTypes", &R::LerpTypes}});
}

// Unlike a normal row, a boss row gives fixed counts of knives, coins and obstacles; only the
// rotating speed has a minimum and a maximum. FinishedState must rise from row to row, which the
// validator checks once the whole table is read.
BossStateConfig ReadBossState(JsonRecordReader row) {
    using R = BossStateConfig;
    return ReadRecord<R>(std::move(row), {{"BossSprite", &R::BossSprite},
                                          {"BossName", &R::BossName},
                                          {"FinishedState", &R::FinishedState},
                                          {"KnifeNumber", &R::KnifeNumber},
                                          {"MinRotatingSpeed", &R::MinRotatingSpeed},
                                          {"MaxRotatingSpeed", &R::MaxRotatingSpeed},
                                          {"CoinNumber", &R::CoinNumber},
                                          {"StaticKnifeNumber", &R::StaticKnifeNumber},
                                          {"ObstacleNumber", &R::ObstacleNumber},
                                          {"LerpTypes", &R::LerpTypes}});
}

KnifeCatalogueEntry ReadKnife(JsonRecordReader row) {
    using R = KnifeCatalogueEntry;
    return ReadRecord<R>(std::move(row), {{"characterName", &R::characterName},
                                          {"characterPrice", &R::characterPrice},
                                          {"isFree", &R::isFree},
                                          {"picture", &R::picture}});
}

// The list in SoundEntryClips::Entries drives the reading, so an entry added there is read and
// allowed here without a change. Whether a clip may be left empty is decided later by the
// validator, from needsClip.
SoundEntryClips ReadSounds(JsonRecordReader entries) {
    SoundEntryClips sounds;
    for (const SoundEntryClips::Entry& entry : SoundEntryClips::Entries()) {
        sounds.*entry.clip = entries.Text(entry.name);
    }
    entries.RejectUnknownFields();
    return sounds;
}

// Works like ReadSounds, but the validator accepts no empty name for these clips.
SceneClips ReadSceneClips(JsonRecordReader clips) {
    SceneClips sceneClips;
    for (const auto& entry : SceneClips::Entries()) sceneClips.*entry.clip = clips.Text(entry.name);
    clips.RejectUnknownFields();
    return sceneClips;
}

// Reads a list into an array of fixed size. The count is passed on to FloatList, and the copy
// below relies on getting no more numbers back than that.
template <std::size_t count>
std::array<float, count> ReadFloats(JsonRecordReader& record, const char* field) {
    const std::vector<float> numbers = record.FloatList(field, count);
    std::array<float, count> result{};
    std::copy(numbers.begin(), numbers.end(), result.begin());
    return result;
}

// Written out field by field because RowField has no alternative for the fixed arrays that
// ReadFloats returns. The statements run in order, so with several bad fields the earliest one
// here is reported.
SceneTuning ReadTuning(JsonRecordReader values) {
    SceneTuning tuning;
    tuning.knifeUpSpeed = values.Float("knifeUpSpeed");
    tuning.knifeDelayTime = values.Float("knifeDelayTime");
    tuning.knifeDisableColor = ReadFloats<4>(values, "knifeDisableColor");
    tuning.knifeEnableColor = ReadFloats<4>(values, "knifeEnableColor");
    tuning.testingState = values.Int("testingState");
    tuning.targetPosition = ReadFloats<2>(values, "targetPosition");
    tuning.targetRadius = values.Float("targetRadius");
    tuning.minRotatingAngle = values.Int("minRotatingAngle");
    tuning.maxRotatingAngle = values.Int("maxRotatingAngle");
    tuning.brokenPieceCount = values.Int("brokenPieceCount");
    tuning.pageDotCount = values.Int("pageDotCount");
    tuning.curtainColor = ReadFloats<4>(values, "curtainColor");
    tuning.storeWebHost = values.Text("storeWebHost");
    tuning.shopLockedColor = ReadFloats<4>(values, "shopLockedColor");
    tuning.shopUnlockedColor = ReadFloats<4>(values, "shopUnlockedColor");
    values.RejectUnknownFields();
    return tuning;
}

// The validator limits minutes and seconds to 59, so a wait of 90 minutes is written as 1 hour and
// 30 minutes.
EconomyTuning ReadEconomy(JsonRecordReader values) {
    using R = EconomyTuning;
    return ReadRecord<R>(std::move(values), {{"initialCoins", &R::initialCoins},
                                             {"rewardHours", &R::rewardHours},
                                             {"rewardMinutes", &R::rewardMinutes},
                                             {"rewardSeconds", &R::rewardSeconds},
                                             {"minRewardValue", &R::minRewardValue},
                                             {"maxRewardValue", &R::maxRewardValue}});
}

ParticlePreset ReadParticlePreset(JsonRecordReader values) {
    ParticlePreset preset;
    preset.picture = values.Text("picture");
    preset.burstCount = values.Int("burstCount");
    preset.startLifetime = values.Float("startLifetime");
    preset.startLifetimeMultiplier = values.Float("startLifetimeMultiplier");
    preset.startSpeedMin = values.Float("startSpeedMin");
    preset.startSpeedMax = values.Float("startSpeedMax");
    preset.spreadAngle = values.Float("spreadAngle");
    preset.gravity = values.Float("gravity");
    preset.startColor = ReadFloats<4>(values, "startColor");
    preset.endColor = ReadFloats<4>(values, "endColor");
    preset.startSize = values.Float("startSize");
    preset.endSize = values.Float("endSize");
    preset.spinSpeedMax = values.Float("spinSpeedMax");
    values.RejectUnknownFields();
    return preset;
}

// Each preset is an object of its own inside the section, so unknown fields are refused at two
// levels: inside every preset by ReadParticlePreset, and here for preset names that Entries does
// not list.
ParticlePresets ReadParticlePresets(JsonRecordReader presets) {
    ParticlePresets particles;
    for (const ParticlePresets::Entry& entry : ParticlePresets::Entries()) {
        particles.*entry.preset = ReadParticlePreset(presets.Object(entry.name));
    }
    presets.RejectUnknownFields();
    return particles;
}

SkyTints::Sky ReadSky(JsonRecordReader values) {
    SkyTints::Sky sky;
    sky.sky = ReadFloats<4>(values, "sky");
    sky.hills = ReadFloats<4>(values, "hills");
    values.RejectUnknownFields();
    return sky;
}

// Reads a table by giving readRow one reader per element, with a path such as "knives[3]" for its
// messages. Rows keep their order in the file, so an index in the vector is also the index in the
// JSON; the validator's messages and its elementNo check depend on that.
template <typename Row, typename ReadRow>
std::vector<Row> ReadRows(JsonRecordReader& top, const char* field, ReadRow readRow) {
    const nlohmann::json& list = top.Array(field);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        rows.push_back(
            readRow(JsonRecordReader(list[i], top.PathOf(field) + "[" + std::to_string(i) + "]", top.FileName())));
    }
    return rows;
}

// The JSON library keeps the last of repeated keys; in hand-edited tables a repeated field is
// a slip that would silently drop one of the values, so it is refused.
SkyTints ReadSkies(JsonRecordReader values) {
    SkyTints skies;
    // The validator wants at least as many bands as normalStates has rows; extra ones are
    // accepted.
    skies.bands = ReadRows<SkyTints::Sky>(values, "bands", ReadSky);
    skies.boss = ReadSky(values.Object("boss"));
    values.RejectUnknownFields();
    return skies;
}

// Keeps one set of seen keys for each object still open, the innermost last. A key may therefore
// recur in another object: {"a":{"x":1},"b":{"x":2}} passes, while {"x":1,"x":2} is refused. The
// callback holds references to both arguments, so they must live until parsing ends.
nlohmann::json::parser_callback_t RefuseRepeatedKeys(std::vector<std::set<std::string>>& openObjects,
                                                     const std::string& fileName) {
    return [&openObjects, &fileName](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == nlohmann::json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == nlohmann::json::parse_event_t::key &&
                   !openObjects.back().insert(parsed.get<std::string>()).second) {
            // This is not a JSON library exception, so it passes the catch in Parse unchanged. The
            // place is left empty because the callback does not track the path.
            throw SceneDataError(
                fileName, "",
                "field \"" + VisibleText::Excerpt(parsed.get<std::string>()) + "\" appears twice in one object");
        }
        // Returning false would make the parser drop the value just read.
        return true;
    };
}

// The library quotes what it read ("last read: '…'", "number overflow parsing '…'"), which may
// be a whole long string or number.
std::string WithShortQuote(const std::string& message) {
    // The text from the first quote mark to the last is shortened as one piece, so apostrophes
    // inside it do no harm. In "x 'abc' y" the marks are at 2 and 6, and the 3 characters between
    // them go to Excerpt. With no mark, or just one, both searches give the same result and the
    // message stays as it is.
    const std::size_t start = message.find('\'');
    const std::size_t end = message.rfind('\'');
    if (start == end) return message;
    return message.substr(0, start + 1) + VisibleText::Excerpt(message.substr(start + 1, end - start - 1)) +
           message.substr(end);
}

nlohmann::json Parse(const std::string& text, const std::string& fileName) {
    // Declared outside the try block's call so that it outlives the callback that refers to it.
    std::vector<std::set<std::string>> openObjects;
    try {
        return nlohmann::json::parse(text, RefuseRepeatedKeys(openObjects, fileName));
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors and numbers beyond double range ("1e400") both land here.
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep line and column.
        const std::string what = error.what();
        // When no prefix is found, the whole message is kept.
        const std::size_t prefixEnd = what.find("] ");
        throw SceneDataError(
            fileName, "",
            "not valid JSON: " + WithShortQuote(prefixEnd == std::string::npos ? what : what.substr(prefixEnd + 2)));
    }
}
}  // namespace

// The file name serves only for messages; nothing is opened under it. With an empty assetsRoot the
// validator still checks how picture and clip names are written, but not whether their files
// exist.
SceneData SceneDataLoader::LoadText(const std::string& text, const std::string& fileNameForMessages,
                                    const std::filesystem::path& assetsRoot) {
    const nlohmann::json document = Parse(text, fileNameForMessages);
    JsonRecordReader top(document, "", fileNameForMessages);
    SceneData data;
    data.tuning = ReadTuning(top.Object("tuning"));
    data.economy = ReadEconomy(top.Object("economy"));
    data.normalStates = ReadRows<NormalStateConfig>(top, "normalStates", ReadNormalState);
    data.bossStates = ReadRows<BossStateConfig>(top, "bossStates", ReadBossState);
    data.knives = ReadRows<KnifeCatalogueEntry>(top, "knives", ReadKnife);
    data.sounds = ReadSounds(top.Object("sounds"));
    data.sceneClips = ReadSceneClips(top.Object("sceneClips"));
    data.particles = ReadParticlePresets(top.Object("particlePresets"));
    data.skies = ReadSkies(top.Object("skies"));
    // Has to follow all the section reads above, or a section not yet asked for would count as
    // unknown.
    top.RejectUnknownFields();
    // Runs on the complete data because some rules span sections: broken pieces are counted
    // against the tuning, skies against the normal rows, and stages against the last boss. It
    // throws on failure, so the return is reached only with accepted data.
    SceneDataValidator(fileNameForMessages, assetsRoot).Validate(data);
    return data;
}

SceneData SceneDataLoader::LoadFile(const std::string& path, const std::filesystem::path& assetsRoot) {
    std::string problem;
    const auto text = RegularFile::Read(path, problem);
    // A file that cannot be read is reported in the same form as bad data, with the path as the
    // file name and no place inside it.
    if (!text) throw SceneDataError(path, "", problem);
    return LoadText(*text, path, assetsRoot);
}
