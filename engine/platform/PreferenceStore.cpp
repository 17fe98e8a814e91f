#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/ApplicationFolders.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FolderInUseError.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/StampedPath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
const char* const fileName = "prefs.json";
const char* const damagedSuffix = ".damaged-";

// Strict RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
        if (lead < 0x80) length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else return false;
        if (size - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char byte = bytes[i + k];
            const bool ok = k == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
            if (!ok) return false;
        }
        i += length;
    }
    return true;
}

// What the file would hold after a save and a reload: invalid sequences become U+FFFD.
std::string AsStoredText(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    const std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(quoted).get<std::string>();
}

// The regular file a link at `path` names, resolved; empty when `path` is no such link.
fs::path LinkedFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return {};
    const fs::path target = fs::canonical(path, error);
    return !error && fs::is_regular_file(fs::symlink_status(target, error)) ? target : fs::path();
}

// The parser takes a NUL byte for the end of its input: what follows one would be dropped unseen.
std::optional<std::string> BytesAfterTheValue(const std::string& content) {
    const size_t nul = content.find('\0');
    if (nul == std::string::npos) return std::nullopt;
    return "it has " + std::to_string(content.size() - nul) +
           " bytes after its JSON value, from a NUL byte at offset " + std::to_string(nul) + " on";
}

bool IsStorableInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= INT_MIN && number <= INT_MAX;
    }
    return false;
}
}  // namespace

PreferenceStore::PreferenceStore(fs::path folderPath)
    : folder(std::move(folderPath)), writer([this](const std::string& content) { return WriteContent(content); }) {
    if (const std::error_code error = ApplicationFolders::MakeFolder(folder))
        Log::Warning("cannot create the preferences folder " + folder.string() + ": " + error.message());
    lock = FolderLock::Take(folder);
    LockLinkedStore();
    // Holding the lock, no other writer of the file can be running: its temporary files are
    // leftovers of killed saves.
    AtomicFile::RemoveLeftovers(FilePath());
    Load();
}

// Where prefs.json links to a file in another folder, saves write there: that folder is locked
// as this one is, so two data folders linking to one file cannot both write it.
void PreferenceStore::LockLinkedStore() {
    storeLock = lock;
    std::error_code error;
    storeFolder = fs::weakly_canonical(folder, error);
    const fs::path linked = LinkedFile(FilePath());
    if (linked.empty()) return;
    storeFolder = linked.parent_path();
    try {
        storeLock = FolderLock::Take(storeFolder);
    } catch (const FolderInUseError& inUse) {
        throw FolderInUseError(FilePath().string() + " links to " + linked.string() + ": " + inUse.what());
    }
    if (storeLock->Held()) AtomicFile::RemoveLeftovers(linked);
}

fs::path PreferenceStore::FilePath() const { return folder / fileName; }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(AsStoredText(key));
    if (found == values.end()) return defaultValue;
    if (!std::holds_alternative<int>(found->second)) {
        WarnOfOtherType(found->first, "a text", "an integer");
        return defaultValue;
    }
    return std::get<int>(found->second);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = values.find(AsStoredText(key));
    if (found == values.end()) return defaultValue;
    if (!std::holds_alternative<std::string>(found->second)) {
        WarnOfOtherType(found->first, "an integer", "a text");
        return defaultValue;
    }
    return std::get<std::string>(found->second);
}

// The value stays stored as it is: only a later set of the key replaces it.
void PreferenceStore::WarnOfOtherType(const std::string& key, const std::string& held,
                                      const std::string& readAs) const {
    if (!keysWarnedOfTheirType.insert(key).second) return;
    Log::Warning(FilePath().string() + ": \"" + key + "\" holds " + held + " where " + readAs +
                 " is expected; using the default");
}

void PreferenceStore::SetInt(const std::string& key, int value) { Store(key, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Store(key, AsStoredText(value)); }

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(AsStoredText(key)) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(AsStoredText(key)) > 0) ++changes;
}

void PreferenceStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    ++changes;
}

void PreferenceStore::Store(const std::string& key, Value value) {
    auto [slot, inserted] = values.try_emplace(AsStoredText(key), value);
    if (!inserted) {
        if (slot->second == value) return;  // an unchanged value costs no write
        slot->second = std::move(value);
    }
    ++changes;
}

bool PreferenceStore::Save() { return WriteNow(false); }

bool PreferenceStore::SaveIfDirty() {
    WaitForSaves();
    return !IsDirty() || WriteNow(false);
}

bool PreferenceStore::SaveBeforeExit() {
    WaitForSaves();
    return !IsDirty() || WriteNow(true);
}

void PreferenceStore::StartSave() {
    CollectFinishedSaves();
    std::optional<std::string> content = Compose(false);
    if (!content) return;
    handedOver = changes;
    writer.Hand(changes, std::move(*content));
}

void PreferenceStore::StartSaveIfDirty() {
    CollectFinishedSaves();
    if (NeedsSave()) StartSave();
}

void PreferenceStore::CollectFinishedSaves() {
    for (const BackgroundWriter::Outcome& outcome : writer.TakeFinished()) Report(outcome.id, outcome.problem, false);
}

void PreferenceStore::WaitForSaves() {
    writer.WaitUntilIdle();
    CollectFinishedSaves();
}

bool PreferenceStore::WriteNow(bool last) {
    WaitForSaves();
    std::optional<std::string> content = Compose(last);
    if (!content) return false;
    handedOver = changes;
    return Report(changes, WriteContent(*content), last);
}

// The file's next bytes, or nothing when none are to be written: the lock has said once why
// nothing is written any more, or the values are beyond the limits (reported as a failed save).
std::optional<std::string> PreferenceStore::Compose(bool last) {
    if (!lock->Keep() || !storeLock->Keep()) return std::nullopt;
    std::string content = Serialize();
    // A file the next start would set aside as damaged is not written: the old one stays.
    if (const auto beyond = BeyondLimits(values.size(), content.size())) {
        Report(changes,
               "the values (" + std::to_string(values.size()) + " keys, " + std::to_string(content.size()) +
                   " bytes) are more than a later start would load (" + *beyond + ")",
               last);
        return std::nullopt;
    }
    return content;
}

// The outcome of the save made at change count `saved`; true when it succeeded.
bool PreferenceStore::Report(std::uint64_t saved, const std::optional<std::string>& problem, bool last) {
    if (problem) {
        if (last) {
            Log::Warning("cannot save preferences to " + FilePath().string() + ": " + *problem +
                         "; this run's progress could not be saved");
        } else if (!saveFailing) {
            // One warning per failing streak: a full disk would otherwise repeat it at every save.
            Log::Warning("cannot save preferences to " + FilePath().string() + ": " + *problem +
                         "; the values stay in memory and the next save tries again");
        }
        saveFailing = true;
        if (handedOver == saved) handedOver = onDisk;  // nothing newer is on its way: the next save tries again
        return false;
    }
    if (saveFailing) Log::Info("preferences saved to " + FilePath().string() + " again");
    saveFailing = false;
    onDisk = std::max(onDisk, saved);
    return true;
}

// Indented for a reader of the file. A store too large for that is written compact, which is
// never longer than the file it was loaded from: what loads can always be saved back.
std::string PreferenceStore::Serialize() const {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        std::visit([&object, &key = key](const auto& stored) { object[key] = stored; }, value);
    }
    // Texts are already valid UTF-8 (AsStoredText); replace only guards dump() from throwing.
    std::string indented = object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (indented.size() <= maxFileBytes) return indented;
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The one set of limits, for the file a start loads and for what a save writes.
std::optional<std::string> PreferenceStore::BeyondLimits(size_t keys, size_t bytes) {
    if (keys > maxKeys) return "more than " + std::to_string(maxKeys) + " keys";
    if (bytes > maxFileBytes) return "more than " + std::to_string(maxFileBytes) + " bytes";
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::WriteContent(const std::string& content) const {
    // The folder may have been removed meanwhile.
    if (const std::error_code error = ApplicationFolders::MakeFolder(folder))
        return "cannot create the folder: " + error.message();
    std::string problem;
    const fs::path target = WriteTarget(problem);
    if (target.empty() || !AtomicFile::Write(target, content, problem)) return problem;
    return std::nullopt;
}

// A link to a regular file (the player's own arrangement) is kept: the file it names is replaced,
// when it is in the folder locked for it at the start. Anything else at the path goes to
// AtomicFile, which refuses what it must not replace.
fs::path PreferenceStore::WriteTarget(std::string& problem) const {
    const fs::path linked = LinkedFile(FilePath());
    if (linked.empty()) return FilePath();
    if (linked.parent_path() == storeFolder) return linked;
    problem = "it links to " + linked.string() + " now, outside the folders this run has locked";
    return {};
}

fs::path PreferenceStore::SetAsidePath() const { return StampedPath::Unused(FilePath().string() + damagedSuffix, ""); }

void PreferenceStore::Load() {
    const fs::path path = FilePath();
    std::error_code statusError;
    if (fs::symlink_status(path, statusError).type() == fs::file_type::not_found) return;

    std::string problem;
    Json parsed;
    if (const auto content = RegularFile::Read(path, problem, maxFileBytes)) {
        try {
            parsed = Json::parse(*content);
            if (const auto trailing = BytesAfterTheValue(*content)) problem = *trailing;
            else if (!parsed.is_object()) problem = "it is not a JSON object";
            else if (const auto beyond = BeyondLimits(parsed.size(), content->size())) problem = "it has " + *beyond;
        } catch (const Json::exception& error) {  // a syntax error, or a number beyond double range
            problem = error.what();
        }
    } else {
        problem = "it " + problem;
    }
    if (!problem.empty()) {
        const fs::path aside = SetAsidePath();
        std::error_code renameError;
        fs::rename(path, aside, renameError);
        // When even the rename fails the folder is not writable, so saves fail the same way
        // and the damaged file is not replaced either.
        const std::string where =
            renameError ? "could not be moved aside (" + renameError.message() + ")" : "was moved to " + aside.string();
        Log::Warning("preferences file " + path.string() + " is damaged (" + problem + "); it " + where +
                     "; starting from default values");
        return;
    }

    std::string badKeys;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) values.emplace(key, value.get<std::string>());
        else if (IsStorableInt(value)) values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
        else badKeys += (badKeys.empty() ? "\"" : ", \"") + key + "\"";
    }
    if (badKeys.empty()) return;
    // The next save drops the bad keys, so the original is kept next to it.
    const fs::path copy = SetAsidePath();
    std::error_code copyError;
    fs::copy_file(path, copy, copyError);
    const std::string where = copyError ? "could not copy the file aside (" + copyError.message() + ")"
                                        : "a copy of the file is at " + copy.string();
    Log::Warning("preferences file " + path.string() + " has values that are neither an integer nor a text for " +
                 badKeys + "; those keys read as their defaults, the others are kept; " + where);
}
