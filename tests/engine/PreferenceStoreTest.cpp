/*
 * Drives PreferenceStore, and PreferencesModule on top of it, against real files in a scratch
 * folder. Typically a test sets values, saves, opens a second store on the same folder and
 * compares, since only a new store shows what the file really holds. The fixture routes Log
 * warnings into a list, so tests also pin down how often and in what words the store complains.
 * Damage, full disks, odd file types and killed processes are produced with helpers from
 * fileTrouble, with plain file calls, or by fork and kill.
 */
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferencesModule.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include "FileTrouble.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as an empty string, the same as an empty file, so whether it
// exists needs a check of its own.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Set by a test that fills the disk; a failed assertion leaves it to TearDown.
std::optional<fileTrouble::ScopedFileSizeLimit> fullDisk;

// GoogleTest builds a new fixture for each test, so folder and warnings start afresh. Within a
// test that loops over cases, both have to be cleared by hand, since the warnings are counted per
// case.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("prefs");
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed. Levels other than Warning are dropped.
        Log::SetSink([this](Log::Level level, const std::string& message) {
            if (level == Log::Level::Warning) warnings.push_back(message);
        });
    }
    void TearDown() override {
        // The optional is global, so a limit still set here would carry over into the next test.
        fullDisk.reset();
        Log::SetSink({});
        std::error_code ignored;
        // A test that stopped while the folder was read-only would otherwise leave files that
        // cannot be deleted. The error code overload keeps a missing folder from throwing.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    fs::path PrefsFile() const { return folder / "prefs.json"; }

    // Directory order is unspecified, so callers may index the result only when they have checked
    // that it holds one file. A missing folder makes the iterator throw.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("prefs.json.tmp", 0) == 0)
                found.push_back(entry.path().filename().string());
        }
        return found;
    }

    std::string AllWarnings() const {
        std::string joined;
        for (const auto& warning : warnings) joined += warning + "\n";
        return joined;
    }

    fs::path folder;
    std::vector<std::string> warnings;
};

TEST_F(PreferenceStoreTest, TextsAndIntegersRoundTripExactlyThroughTheFile) {
    // The text with control bytes gets an explicit length of 6, as the plain constructor would
    // stop at its NUL. The empty key and the all-digit text are here because both must come back
    // as texts under exactly that key.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"plain", "hello"},
        {"empty text", ""},
        {"", "empty key"},
        {"line breaks", "one\ntwo\r\nthree\n"},
        {"quotes", "say \"hi\" and 'bye'"},
        {"backslashes", "C:\\dir\\file \\u0041"},
        {"control bytes", std::string("a\0b\x01\x1f\t", 6)},
        {"utf-8 ключ 鍵 🔪", "ножи 🍎 Ünïcödé ∑"},
        {"json-looking", "{\"knife_COINS\": 5}"},
        {"knifeGAMES_DAILY_REWARD_TIME", "638412345678901234"},
    };
    const std::vector<std::pair<std::string, int>> integers = {
        {"zero", 0}, {"one", 1}, {"negative", -7}, {"largest", INT_MAX}, {"smallest", INT_MIN}, {"knife_COINS", 123456},
    };
    {
        PreferenceStore store(folder);
        for (const auto& [key, text] : texts) store.SetString(key, text);
        for (const auto& [key, number] : integers) store.SetInt(key, number);
        ASSERT_TRUE(store.Save());
    }
    // The first store has gone out of scope, so these values can come only from the file. The
    // defaults, "default" and 99, equal no stored value, which makes a lost key visible.
    PreferenceStore reloaded(folder);
    for (const auto& [key, text] : texts) EXPECT_EQ(reloaded.GetString(key, "default"), text) << "key " << key;
    for (const auto& [key, number] : integers) EXPECT_EQ(reloaded.GetInt(key, 99), number) << "key " << key;
    EXPECT_FALSE(reloaded.IsDirty());
    EXPECT_TRUE(warnings.empty()) << AllWarnings();
}

TEST_F(PreferenceStoreTest, InvalidUtf8ReadsTheSameBeforeAndAfterAReload) {
    const std::vector<std::string> invalid = {
        "\xff",                      // never valid
        "tail \xc3",                 // cut-off sequence
        "\xc0\xaf",                  // overlong '/'
        "\xed\xa0\x80",              // lone surrogate
        "\xf4\x90\x80\x80",          // above U+10FFFF
        "ok \xe2\x82\xac bad \x80",  // valid euro sign, then a stray continuation byte
    };
    const std::string replacement = "\xef\xbf\xbd";
    for (size_t i = 0; i < invalid.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        fs::remove_all(folder);
        std::string textInMemory, keyInMemory;
        {
            PreferenceStore store(folder);
            store.SetString("text", invalid[i]);
            store.SetInt(invalid[i], 5);
            // What the store holds after SetString is the reference: the bad bytes are already
            // replaced on setting, not first on saving, so a running game and the next start read
            // the same text.
            textInMemory = store.GetString("text");
            EXPECT_NE(textInMemory.find(replacement), std::string::npos);
            EXPECT_EQ(store.GetInt(invalid[i]), 5) << "the key reads back under the name it was set with";
            ASSERT_TRUE(store.Save());
        }
        PreferenceStore reloaded(folder);
        EXPECT_EQ(reloaded.GetString("text"), textInMemory);
        // The lookup uses the raw bytes again, so the key given to GetInt has to be turned into
        // the same form as the one given to SetInt.
        EXPECT_EQ(reloaded.GetInt(invalid[i]), 5);
    }
    EXPECT_TRUE(warnings.empty()) << AllWarnings();
}

TEST_F(PreferenceStoreTest, AbsentKeysAndKeysOfTheOtherTypeReadAsTheDefault) {
    PreferenceStore store(folder);
    store.SetInt("number", 3);
    store.SetString("text", "3");

    EXPECT_EQ(store.GetInt("absent", 1), 1);
    EXPECT_EQ(store.GetString("absent", "on"), "on");
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetString("absent"), "");
    // No conversion takes place in either direction: the integer 3 is not read as "3", nor the
    // text "3" as 3.
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("text", -1), -1);

    store.SetString("number", "now a text");  // a set of the other type replaces the value
    EXPECT_EQ(store.GetInt("number", -2), -2);
    EXPECT_EQ(store.GetString("number"), "now a text");
}

TEST_F(PreferenceStoreTest, AKeyReadAsTheOtherTypeWarnsOncePerKeyAndKeepsItsValue) {
    {
        PreferenceStore store(folder);
        store.SetInt("number", 3);
        store.SetString("text", "lots");
        ASSERT_TRUE(store.Save());
    }
    // Opening the saved file again gives a clean store, so the IsDirty check at the end shows that
    // mismatched reads changed nothing.
    PreferenceStore store(folder);
    // Six mismatched reads, three for each key, must add up to two warnings, in the order of the
    // first reads: text, then number.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(store.GetInt("text", 7), 7);
        EXPECT_EQ(store.GetString("number", "x"), "x");
    }
    ASSERT_EQ(warnings.size(), 2u) << AllWarnings();
    EXPECT_NE(warnings[0].find("\"text\" holds a text where an integer is expected"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"number\" holds an integer where a text is expected"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[0].find(PrefsFile().string()), std::string::npos) << warnings[0];
    EXPECT_EQ(store.GetString("text"), "lots");
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(PreferenceStoreTest, DeletedKeysStayDeletedAfterAReload) {
    {
        PreferenceStore store(folder);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.SetString("dropText", "x");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(folder);
        EXPECT_TRUE(store.HasKey("drop"));
        store.DeleteKey("drop");
        store.DeleteKey("dropText");
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_TRUE(store.HasKey("keep"));
        ASSERT_TRUE(store.SaveIfDirty());
    }
    PreferenceStore reloaded(folder);
    EXPECT_FALSE(reloaded.HasKey("drop"));
    EXPECT_FALSE(reloaded.HasKey("dropText"));
    EXPECT_EQ(reloaded.GetInt("keep"), 1);

    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.SaveIfDirty());
    EXPECT_FALSE(PreferenceStore(folder).HasKey("keep"));
}

TEST_F(PreferenceStoreTest, OnlyRealChangesMakeTheStoreDirty) {
    PreferenceStore store(folder);
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("absent");
    store.DeleteAll();
    EXPECT_FALSE(store.IsDirty()) << "deleting nothing changes nothing";

    store.SetInt("coins", 10);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(store.IsDirty());

    store.SetInt("coins", 10);
    EXPECT_FALSE(store.IsDirty()) << "setting the stored value again";

    // A clean store does not write; Save() writes regardless.
    fs::remove(PrefsFile());
    // With the file removed behind the store's back, its reappearance shows whether a write took
    // place: a clean SaveIfDirty reports true yet creates nothing.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(folder).GetInt("coins"), 10);
}

fs::perms PermissionsOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// What the game keeps is the player's alone: folders it makes are 0700, its files 0600. A folder
// that was there already keeps the permissions its maker gave it.
TEST_F(PreferenceStoreTest, MissingFolderIsCreatedWithItsParentsForItsOwnerAlone) {
    fs::create_directories(folder);
    // Set explicitly, as the mode create_directories gives depends on the umask of whoever runs
    // the test.
    fs::permissions(folder, fs::perms(0755));
    const fs::path nested = folder / "a" / "b" / "knifegame";
    PreferenceStore store(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(nested / "prefs.json"));
    EXPECT_TRUE(warnings.empty()) << AllWarnings();

    EXPECT_EQ(PermissionsOf(folder), fs::perms(0755)) << "a folder made before was changed";
    // All three levels were missing, so each must be made with 0700, not just the last one.
    for (const fs::path& made : {folder / "a", folder / "a" / "b", nested})
        EXPECT_EQ(PermissionsOf(made), fs::perms::owner_all) << made;
    for (const char* file : {"prefs.json", "instance.lock"})
        EXPECT_EQ(PermissionsOf(nested / file), fs::perms::owner_read | fs::perms::owner_write) << file;
}

// A file an earlier version wrote readable by everyone is the player's alone once saved again.
TEST_F(PreferenceStoreTest, ASaveLeavesTheFileForItsOwnerAlone) {
    fs::create_directories(folder);
    WriteBytes(PrefsFile(), "{\"knife_COINS\": 5}");
    // Opened up to 0644 first, so that the 0600 expected at the end can only come from the store.
    fs::permissions(PrefsFile(), fs::perms(0644));
    PreferenceStore store(folder);
    store.SetInt("knife_COINS", 6);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PermissionsOf(PrefsFile()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PreferenceStoreTest, FolderRemovedWhileRunningIsRecreatedOnSave) {
    PreferenceStore store(folder);
    fs::remove_all(folder);
    store.SetInt("x", 4);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(folder).GetInt("x"), 4);
}

// Ways to make a save fail. Root ignores permission bits, so the folder case runs only for
// other users; a full disk stops everyone.

struct SaveBlocker {
    const char* name;
    bool needsNonRoot;
    // block and unblock have to be called in pairs, because their effect lasts beyond the call.
    // Plain function pointers are enough, since the lambdas capture nothing.
    void (*block)(const fs::path& folder);
    void (*unblock)(const fs::path& folder);
};

// Sixteen bytes are fewer than the JSON of the two values saved below, so the write breaks off.
// Without write permission on the folder, no new file can be made in it, although the existing one
// stays readable.
const SaveBlocker saveBlockers[] = {
    {"the disk is full", false, [](const fs::path&) { fullDisk.emplace(16); },
     [](const fs::path&) { fullDisk.reset(); }},
    {"folder is read-only", true,
     [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
     [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); }},
};

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileAndTheValuesAndWarnsOnce) {
    for (const SaveBlocker& blocker : saveBlockers) {
        SCOPED_TRACE(blocker.name);
        // continue skips this case alone; GTEST_SKIP would mark and leave the whole test.
        if (blocker.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[   INFO   ] skipped \"" << blocker.name << "\": root ignores permission bits\n";
            continue;
        }
        fs::remove_all(folder);
        warnings.clear();
        PreferenceStore store(folder);
        store.SetInt("knife_COINS", 100);
        store.SetString("MusicVolume", "False");
        ASSERT_TRUE(store.Save());
        const std::string oldBytes = ReadBytes(PrefsFile());

        blocker.block(folder);
        store.SetInt("knife_COINS", 250);
        store.SetString("MusicVolume", "True");
        // Two failed attempts in a row, one warning: the store stays dirty after the first, so
        // SaveIfDirty tries again, and the repeat is not reported.
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.SaveIfDirty());
        EXPECT_EQ(ReadBytes(PrefsFile()), oldBytes);
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(store.GetInt("knife_COINS"), 250);
        ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
        EXPECT_NE(warnings[0].find(PrefsFile().string()), std::string::npos) << warnings[0];

        blocker.unblock(folder);
        EXPECT_TRUE(store.SaveIfDirty());
        EXPECT_FALSE(store.IsDirty());
        PreferenceStore reloaded(folder);
        EXPECT_EQ(reloaded.GetInt("knife_COINS"), 250);
        EXPECT_EQ(reloaded.GetString("MusicVolume"), "True");

        // A new failing streak is reported again.
        blocker.block(folder);
        store.SetInt("knife_COINS", 300);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(warnings.size(), 2u) << AllWarnings();
        blocker.unblock(folder);
    }
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideUntouchedAndDefaultsAreRead) {
    // Valid JSON is not enough: an array, number, string or null has no keys and counts as damage
    // too. 1e400 lies beyond the largest double, about 1.8e308.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty file", ""},
        {"not JSON", "knife_COINS=5"},
        {"cut off", "{\"knife_COINS\": 5, \"HIGH"},
        {"array", "[1, 2, 3]"},
        {"number", "42"},
        {"string", "\"knife_COINS\""},
        {"null", "null"},
        {"invalid UTF-8 inside a string", "{\"a\": \"\xff\"}"},
        {"trailing garbage", "{\"a\": 1} x"},
        // The parser would stop at the NUL and keep the first object alone.
        {"a NUL and more after the value", std::string("{\"knife_COINS\":5}") + '\0' + "{\"HIGHESTSTATE\":40}"},
        {"a NUL right after the value", std::string("{\"a\": 1}") + '\0'},
        {"binary", std::string("\0\x01\x02\xff", 4)},
        {"number beyond double range", "{\"knife_COINS\": 5, \"a\": 1e400}"},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        warnings.clear();
        WriteBytes(PrefsFile(), bytes);

        PreferenceStore store(folder);
        // Several samples hold a readable knife_COINS or a before the damage; none of it may be
        // taken over, as half a file would pass for real progress.
        EXPECT_FALSE(store.HasKey("knife_COINS"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("knife_COINS", 77), 77);
        EXPECT_FALSE(fs::exists(PrefsFile()));
        const auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
        EXPECT_NE(warnings[0].find(PrefsFile().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

        store.SetInt("knife_COINS", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(aside[0]), bytes) << "saving leaves the set-aside file alone";
    }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsSetAsideToo) {
    fs::create_directories(PrefsFile() / "inner");  // a folder where the file should be
    PreferenceStore store(folder);
    EXPECT_EQ(SetAsideFiles().size(), 1u);
    EXPECT_EQ(warnings.size(), 1u) << AllWarnings();
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(folder).GetInt("x"), 1);
}

// Files the store must not read whole: a FIFO would wait for a writer forever, a link to
// /dev/zero would never end, and a huge file costs seconds and hundreds of megabytes.
struct UnreadableFile {
    const char* name;
    // Text the warning must carry, word for word, inside the parentheses after "is damaged".
    const char* reason;
    void (*make)(const fs::path& file);
};

std::string ObjectWithKeys(size_t count) {
    std::string text = "{";
    // The comma comes before each key but the first, so a count of 2 gives {"k0":1,"k1":1}.
    for (size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return text + "}";
}

// The last two entries break one limit each. The object with one key too many stays near 1.1 MB,
// well below 4 MiB, so only the key limit can refuse it.
const UnreadableFile unreadableFiles[] = {
    {"FIFO", "it is not a regular file but a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }},
    {"link to /dev/zero", "it is not a regular file but a character device, through a link to /dev/zero",
     [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    {"larger than the size limit", "it is larger than 4 MiB",
     [](const fs::path& file) {
         // The wrapping adds 9 bytes to a text that is already as long as the limit.
         WriteBytes(file, "{\"a\": \"" + std::string(PreferenceStore::maxFileBytes, 'x') + "\"}");
     }},
    {"more keys than the limit", "it has more than 100000 keys",
     [](const fs::path& file) { WriteBytes(file, ObjectWithKeys(PreferenceStore::maxKeys + 1)); }},
};

TEST_F(PreferenceStoreTest, SpecialOrOversizedFilesAreSetAsideUnreadWithAWarning) {
    // Held for all cases, since a store that opened the FIFO the plain way would block here for
    // good.
    const fileTrouble::HangGuard hangGuard(60);
    for (const UnreadableFile& unreadable : unreadableFiles) {
        SCOPED_TRACE(unreadable.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        warnings.clear();
        unreadable.make(PrefsFile());
        // Noted before the store runs, because it moves the file away. The same type afterwards
        // shows that the thing itself was moved, not a copy of what it contained.
        const fs::file_type type = fileTrouble::TypeAt(PrefsFile());

        PreferenceStore store(folder);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("k0"));
        EXPECT_EQ(fileTrouble::TypeAt(PrefsFile()), fs::file_type::not_found);
        const auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fileTrouble::TypeAt(aside[0]), type) << "set aside as it was";
        ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
        EXPECT_NE(warnings[0].find(PrefsFile().string() + " is damaged (" + unreadable.reason + ")"), std::string::npos)
            << warnings[0];

        store.SetInt("knife_COINS", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(fileTrouble::TypeAt(PrefsFile()), fs::file_type::regular);
    }
}

TEST_F(PreferenceStoreTest, AFileLinkedFromElsewhereIsSavedThroughItsLink) {
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "mine.json", "{\"knife_COINS\": 5}");
    fs::create_symlink("elsewhere/mine.json", PrefsFile());

    PreferenceStore store(folder);
    EXPECT_EQ(store.GetInt("knife_COINS"), 5);
    store.SetInt("knife_COINS", 6);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PrefsFile()))) << "the link was replaced";
    EXPECT_EQ(PreferenceStore(folder).GetInt("knife_COINS"), 6);
    EXPECT_TRUE(warnings.empty()) << AllWarnings();
}

// The link was pointed at another folder's file during the run: that folder was never locked,
// so another instance may be writing there. The save fails, and the file stays as it is.
TEST_F(PreferenceStoreTest, ALinkPointedIntoAnotherFolderDuringTheRunIsNotWrittenThrough) {
    fs::create_directories(folder / "mine");
    fs::create_directories(folder / "theirs");
    WriteBytes(folder / "mine" / "prefs.json", "{\"knife_COINS\": 5}");
    const std::string theirs = "{\"knife_COINS\": 900}";
    WriteBytes(folder / "theirs" / "prefs.json", theirs);
    fs::create_symlink("mine/prefs.json", PrefsFile());
    // Opened while the link still leads to mine, so that is the folder this run has locked; the
    // link is turned to theirs only afterwards.
    PreferenceStore store(folder);
    fs::remove(PrefsFile());
    fs::create_symlink("theirs/prefs.json", PrefsFile());

    store.SetInt("knife_COINS", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(folder / "theirs" / "prefs.json"), theirs);
    ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
    EXPECT_NE(warnings[0].find("outside the folders this run has locked"), std::string::npos) << warnings[0];
    EXPECT_TRUE(store.IsDirty());
}

// The largest file a start loads: every key the limit allows, the last one's text padded so the
// file ends exactly at the size limit. What loads can be saved back (the indented form would
// not fit, so it goes compact) and loads again the same.
std::string FileAtTheLimits() {
    std::string text = ObjectWithKeys(PreferenceStore::maxKeys - 1) + ",\"last\":\"\"}";
    // Joins the two parts by removing the first closing brace, which ends the generated object, as
    // its keys and values contain none: {"k0":1},"last":""} becomes {"k0":1,"last":""}.
    text.erase(text.find("}"), 1);
    const size_t padding = PreferenceStore::maxFileBytes - text.size();
    // size() - 2 is the position of the closing quote, so the padding lands inside the last text.
    return text.insert(text.size() - 2, std::string(padding, 'x'));
}

TEST_F(PreferenceStoreTest, AFileAtTheLimitsLoadsWholeAndCanBeSavedBack) {
    fs::create_directories(folder);
    const std::string atTheLimits = FileAtTheLimits();
    ASSERT_EQ(atTheLimits.size(), PreferenceStore::maxFileBytes);
    WriteBytes(PrefsFile(), atTheLimits);
    {
        PreferenceStore store(folder);
        EXPECT_EQ(store.GetInt("k0"), 1);
        // The generated keys run from k0 to k99998 and "last" makes 100000, so this is the final
        // one before it.
        EXPECT_EQ(store.GetInt("k" + std::to_string(PreferenceStore::maxKeys - 2)), 1);
        // One digit replaces another, so the compact form still fits the limit to the byte.
        store.SetInt("k0", 2);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_LE(fs::file_size(PrefsFile()), PreferenceStore::maxFileBytes);
    PreferenceStore reloaded(folder);
    EXPECT_EQ(reloaded.GetInt("k0"), 2);
    // No key contains an x, so counting that letter gives the length of the padding.
    const auto padding = static_cast<size_t>(std::count(atTheLimits.begin(), atTheLimits.end(), 'x'));
    EXPECT_EQ(reloaded.GetString("last"), std::string(padding, 'x'));
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_TRUE(warnings.empty()) << AllWarnings();
}

TEST_F(PreferenceStoreTest, ValuesBeyondTheLimitsAreNotSavedSoTheNextStartStillLoadsTheFile) {
    PreferenceStore store(folder);
    store.SetInt("knife_COINS", 412);
    ASSERT_TRUE(store.Save());
    const std::string oldBytes = ReadBytes(PrefsFile());
    const std::pair<const char*, void (*)(PreferenceStore&)> tooMuch[] = {
        {"one key too many",
         [](PreferenceStore& s) {
             // These keys come on top of knife_COINS from the file, which makes 100001.
             for (size_t i = 0; i < PreferenceStore::maxKeys; ++i) s.SetInt("k" + std::to_string(i), 1);
         }},
        {"one text too long",
         [](PreferenceStore& s) { s.SetString("long", std::string(PreferenceStore::maxFileBytes, 'x')); }},
    };
    for (const auto& [name, fill] : tooMuch) {
        SCOPED_TRACE(name);
        warnings.clear();
        std::optional<PreferenceStore> filled(std::in_place, folder);
        fill(*filled);
        EXPECT_FALSE(filled->Save());
        ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
        EXPECT_NE(warnings[0].find("more than a later start would load"), std::string::npos) << warnings[0];
        EXPECT_EQ(ReadBytes(PrefsFile()), oldBytes);
    }
}

TEST_F(PreferenceStoreTest, ASaveKilledHalfwayNeitherBlocksLaterSavesNorStaysBehind) {
    {
        PreferenceStore store(folder);
        store.SetInt("knife_COINS", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string oldBytes = ReadBytes(PrefsFile());
    // The store that is killed here never runs its destructor, so nothing of its own can tidy up
    // after it.
    ASSERT_TRUE(fileTrouble::KilledMidWrite([this] {
        PreferenceStore store(folder);
        store.SetString("long", std::string(64 * 1024, 'x'));
        store.Save();
    }));
    EXPECT_EQ(ReadBytes(PrefsFile()), oldBytes);
    ASSERT_EQ(Temporaries().size(), 1u) << "the killed save left its temporary file";

    PreferenceStore store(folder);
    EXPECT_TRUE(Temporaries().empty()) << "opening the folder removes what killed saves left";
    store.SetInt("knife_COINS", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(folder).GetInt("knife_COINS"), 2);
    EXPECT_TRUE(warnings.empty()) << AllWarnings();
}

TEST_F(PreferenceStoreTest, AFailedLastSaveSaysThisRunsProgressCouldNotBeSaved) {
    PreferencesModule module(folder);
    module.Store().SetInt("knife_COINS", 100);
    ASSERT_TRUE(module.Store().Save());
    const std::string oldBytes = ReadBytes(PrefsFile());
    module.Store().SetInt("knife_COINS", 412);
    fullDisk.emplace(16);
    // Both calls try a save and fail. The first warning can promise another attempt, while the one
    // at quitting has to say that the progress is lost, even though the store has already warned
    // in this streak.
    module.SceneLoading();
    module.Quitting();
    fullDisk.reset();
    ASSERT_EQ(warnings.size(), 2u) << AllWarnings();
    EXPECT_NE(warnings[0].find("the next save tries again"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("cannot save preferences to " + PrefsFile().string()), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("this run's progress could not be saved"), std::string::npos) << warnings[1];
    EXPECT_EQ(ReadBytes(PrefsFile()), oldBytes);

    warnings.clear();
    ASSERT_TRUE(module.Store().Save());
    module.Quitting();
    EXPECT_TRUE(warnings.empty()) << "nothing left to save says nothing: " << AllWarnings();
}

TEST_F(PreferenceStoreTest, EarlierSetAsideFilesAreNeverOverwritten) {
    fs::create_directories(folder);
    const std::vector<std::string> damaged = {"first damage", "second damage", "third damage"};
    for (const auto& bytes : damaged) {  // well within one second, so the time stamps collide
        WriteBytes(PrefsFile(), bytes);
        // Construction alone moves the damaged file away, so the next round can write a new one
        // under the old name.
        PreferenceStore store(folder);
    }
    std::vector<std::string> kept;
    for (const auto& path : SetAsideFiles()) kept.push_back(ReadBytes(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST_F(PreferenceStoreTest, ValuesOfOtherTypesAreIgnoredAndTheOriginalIsKeptAside) {
    fs::create_directories(folder);
    // The bounds are tested on both sides: 2147483647 is kept and 2147483648 is not. 2.0 is
    // refused although it is a whole number, and huge is the largest unsigned 64-bit value, which
    // must not wrap round to -1.
    const std::string bytes = R"({
  "coins": 5, "name": "Fernhollow", "largest": 2147483647, "smallest": -2147483648,
  "float": 1.5, "wholeFloat": 2.0, "bool": true, "array": [1], "object": {"a": 1}, "null": null,
  "tooLarge": 2147483648, "tooSmall": -2147483649, "huge": 18446744073709551615
})";
    WriteBytes(PrefsFile(), bytes);

    PreferenceStore store(folder);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetString("name"), "Fernhollow");
    EXPECT_EQ(store.GetInt("largest"), INT_MAX);
    EXPECT_EQ(store.GetInt("smallest"), INT_MIN);
    const char* badKeys[] = {"float", "wholeFloat", "bool", "array", "object", "null", "tooLarge", "tooSmall", "huge"};
    for (const char* key : badKeys) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -9), -9) << key;
    }
    ASSERT_EQ(warnings.size(), 1u) << AllWarnings();
    for (const char* key : badKeys)
        EXPECT_NE(warnings[0].find(std::string("\"") + key + "\""), std::string::npos) << key;

    // Unlike a damaged file, this one is copied aside and not moved: until the save the same bytes
    // exist twice.
    EXPECT_EQ(ReadBytes(PrefsFile()), bytes) << "the file itself stays until the next save";
    const auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

    // Save writes only the values the store accepted, so the second load finds nothing to complain
    // about and puts no second file aside.
    ASSERT_TRUE(store.Save());
    warnings.clear();
    PreferenceStore reloaded(folder);
    EXPECT_TRUE(warnings.empty()) << "the rewritten file is clean: " << AllWarnings();
    EXPECT_EQ(reloaded.GetInt("coins"), 5);
    EXPECT_EQ(SetAsideFiles().size(), 1u);
}

// Two complete sets of values that differ in every key, in the type of one key and in
// which keys exist, so a mix of old and new would show.
using ValueSet = std::map<std::string, std::variant<int, std::string>>;

// Numbers are 100000 apart and texts use another letter: int5 is 5 in set 0 and 100005 in set 1,
// and text5 starts with 105 times a or b. With changesType and one key of its own, each set holds
// 82 values.
ValueSet MakeValueSet(int which) {
    ValueSet set;
    for (int i = 0; i < 40; ++i) {
        set["int" + std::to_string(i)] = which * 100000 + i;
        set["text" + std::to_string(i)] = std::string(100 + i, static_cast<char>('a' + which)) + "\n\"é\"";
    }
    if (which == 0) set["changesType"] = 7;
    else set["changesType"] = std::string("seven");
    set[which == 0 ? "onlyInOld" : "onlyInNew"] = which;
    return set;
}

// Turns a store holding other into one holding set. Keys found only in other must be deleted,
// otherwise onlyInOld would survive a change to set 1 and Holds would report a mix.
void Apply(PreferenceStore& store, const ValueSet& set, const ValueSet& other) {
    for (const auto& [key, value] : other) {
        if (!set.count(key)) store.DeleteKey(key);
    }
    for (const auto& [key, value] : set) {
        if (std::holds_alternative<int>(value)) store.SetInt(key, std::get<int>(value));
        else store.SetString(key, std::get<std::string>(value));
    }
}

// Matches over the keys of both sets: a key of other that set lacks must be absent, and each key
// of set must have its value. The defaults -1 and "-" occur in neither set, so a missing key or
// one of the wrong type counts as a difference.
bool Holds(const PreferenceStore& store, const ValueSet& set, const ValueSet& other) {
    for (const auto& [key, value] : other) {
        if (!set.count(key) && store.HasKey(key)) return false;
    }
    for (const auto& [key, value] : set) {
        if (std::holds_alternative<int>(value) ? store.GetInt(key, -1) != std::get<int>(value)
                                               : store.GetString(key, "-") != std::get<std::string>(value)) {
            return false;
        }
    }
    return true;
}

TEST_F(PreferenceStoreTest, KilledInTheMiddleOfSavingLeavesTheOldOrTheNewValues) {
    const ValueSet sets[2] = {MakeValueSet(0), MakeValueSet(1)};
    // Kills land within the next two saves after the child's first one, however slow saving
    // is on this machine (a loaded machine or a sanitizer build).
    std::chrono::microseconds saveTime{};
    {
        PreferenceStore store(folder);
        Apply(store, sets[0], sets[1]);
        const auto begin = std::chrono::steady_clock::now();
        // Save writes even when nothing changed, so five calls time five real writes. The block
        // also leaves set 0 on disk and closes this store before the first child opens the folder.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.Save());
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin) / 5;
    }
    std::mt19937 random(20240607);
    // With a save of 400 microseconds the delay is drawn from 0 to 800. The upper bound stays at 1
    // or more even if the measured time rounds to 0.
    std::uniform_int_distribution<long> delayMicroseconds(0, std::max<long>(1, 2 * saveTime.count()));
    int sawNew = 0;
    const int iterations = 300;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // The delay counts from the end of the child's first save, so slow forks still have
        // the kills land among the saves that follow.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block by return: it loops until killed or calls _exit, since
        // going on would run the rest of the tests a second time in a copied process.
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
            ::close(ready[0]);
            PreferenceStore store(folder);
            for (int round = 1;; ++round) {
                // Round 1 writes set 1, round 2 set 0, and so on, so each save replaces the whole
                // content of the one before.
                Apply(store, sets[round % 2], sets[(round + 1) % 2]);
                store.Save();
                const char saved = 1;
                if (round == 1 && ::write(ready[1], &saved, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        char started = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // instead of waiting for ever.
        const ssize_t got = ::read(ready[0], &started, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the child has been killed and reaped, so a failure leaves no process
        // behind that still writes to the folder.
        ASSERT_EQ(got, 1) << "the child ended before saving";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child should only stop when killed";

        // Lives for one iteration, so it is closed before the next child opens the folder. Opening
        // it must also clear a temporary file left by the kill, without a warning.
        PreferenceStore reader(folder);
        ASSERT_TRUE(warnings.empty()) << "iteration " << iteration << ": " << AllWarnings();
        const bool isOld = Holds(reader, sets[0], sets[1]);
        const bool isNew = Holds(reader, sets[1], sets[0]);
        ASSERT_TRUE(isOld || isNew) << "iteration " << iteration << " read a mix of old and new values";
        // After the child's first save the file holds set 1, so this counts the kills that landed
        // before set 0 was complete or after set 1 was written again.
        if (isNew) ++sawNew;
    }
    EXPECT_GT(sawNew, 0) << "no child ever finished a save, so the kills proved nothing";
    EXPECT_TRUE(Temporaries().empty()) << "the killed saves' temporary files pile up";
    std::cout << "[   INFO   ] " << sawNew << " of " << iterations << " runs ended with the second set\n";
}

}  // namespace
