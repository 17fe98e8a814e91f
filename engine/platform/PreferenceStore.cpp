#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
const char* const fileName = "prefs.json";
const char* const tempSuffix = ".tmp";
const char* const damagedSuffix = ".damaged-";

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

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

bool ReadWholeFile(const fs::path& path, std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open it: " + ErrnoText();
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read it: " + ErrnoText();
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        content.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the new file
// is already in place then, so this stays best effort.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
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

PreferenceStore::PreferenceStore(fs::path folderPath) : folder(std::move(folderPath)) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Log::Warning("cannot create the preferences folder " + folder.string() + ": " + error.message());
    Load();
}

fs::path PreferenceStore::FilePath() const { return folder / fileName; }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(AsStoredText(key));
    if (found == values.end() || !std::holds_alternative<int>(found->second)) return defaultValue;
    return std::get<int>(found->second);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = values.find(AsStoredText(key));
    if (found == values.end() || !std::holds_alternative<std::string>(found->second)) return defaultValue;
    return std::get<std::string>(found->second);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Store(key, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Store(key, AsStoredText(value)); }

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(AsStoredText(key)) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(AsStoredText(key)) > 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

void PreferenceStore::Store(const std::string& key, Value value) {
    auto [slot, inserted] = values.try_emplace(AsStoredText(key), value);
    if (!inserted) {
        if (slot->second == value) return;  // an unchanged value costs no write
        slot->second = std::move(value);
    }
    dirty = true;
}

bool PreferenceStore::Save() {
    std::string error;
    if (!WriteAtomically(Serialize(), error)) {
        // One warning per failing streak: a full disk would otherwise repeat it at every save.
        if (!saveFailing) {
            Log::Warning("cannot save preferences to " + FilePath().string() + ": " + error +
                         "; the values stay in memory and the next save tries again");
        }
        saveFailing = true;
        return false;
    }
    if (saveFailing) Log::Info("preferences saved to " + FilePath().string() + " again");
    saveFailing = false;
    dirty = false;
    return true;
}

bool PreferenceStore::SaveIfDirty() { return !dirty || Save(); }

std::string PreferenceStore::Serialize() const {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        std::visit([&object, &key = key](const auto& stored) { object[key] = stored; }, value);
    }
    // Texts are already valid UTF-8 (AsStoredText); replace only guards dump() from throwing.
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PreferenceStore::WriteAtomically(const std::string& content, std::string& error) const {
    std::error_code folderError;
    fs::create_directories(folder, folderError);  // the folder may have been removed meanwhile
    if (folderError) {
        error = "cannot create the folder: " + folderError.message();
        return false;
    }
    const fs::path target = FilePath();
    const fs::path temp = target.string() + tempSuffix;
    // A leftover from an interrupted save (or a symlink planted there) is replaced, not reused.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temp.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && written) {
        written = false;
        error = "cannot write " + temp.string() + ": " + ErrnoText();
    }
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
        written = false;
        error = "cannot replace the file: " + ErrnoText();
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

fs::path PreferenceStore::SetAsidePath() const {
    const std::string base = FilePath().string() + damagedSuffix + LocalTimeStamp();
    fs::path candidate = base;
    std::error_code error;
    // An error reads as "not there", so an unsearchable folder cannot loop forever here.
    for (int number = 1; fs::exists(fs::symlink_status(candidate, error)); ++number) {
        candidate = base + "-" + std::to_string(number);
    }
    return candidate;
}

void PreferenceStore::Load() {
    const fs::path path = FilePath();
    std::error_code statusError;
    if (fs::symlink_status(path, statusError).type() == fs::file_type::not_found) return;

    std::string content;
    std::string problem;
    Json parsed;
    if (ReadWholeFile(path, content, problem)) {
        try {
            parsed = Json::parse(content);
            if (!parsed.is_object()) problem = "it is not a JSON object";
        } catch (const Json::exception& error) {  // a syntax error, or a number beyond double range
            problem = error.what();
        }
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
