#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileTrouble.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderInUseError.h"
#include "engine/platform/LockFileError.h"
#include "engine/platform/PreferenceStore.h"

namespace {
using namespace fileTrouble;

// True when a new descriptor cannot lock the file: someone, this process included, holds it.
bool IsLocked(const fs::path& lockFile) {
    // Opened without O_CREAT, so the probe never makes the lock file itself; a missing file counts
    // as not locked.
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A flock belongs to the open file description, so a fresh open conflicts even with a lock
    // held by this same process. LOCK_NB makes it report that instead of waiting. If the probe
    // does get the lock, closing the descriptor gives it up again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// A socket's path must fit its address: it is made by name from within its folder.
void MakeSocketHere(const fs::path& at) {
    const fs::path before = fs::current_path();
    fs::current_path(at.parent_path());
    MakeSocket(at.filename());
    fs::current_path(before);
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](Log::Level level, const std::string& message) {
            if (level == Log::Level::Warning) warnings.push_back(message);
        });
    }
    // The sink captures the fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Log::SetSink({}); }

    fs::path LockFile() const { return folder / FolderLock::fileName; }

    // A child process that opens a store of `on` (the test's folder unless named), saves
    // `coins` there when given, and waits until it is killed.
    pid_t StartHolder(std::optional<fs::path> on = std::nullopt, std::optional<int> coins = std::nullopt) {
        const fs::path holderFolder = on.value_or(folder.Path());
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
            ::close(ready[0]);
            PreferenceStore store(holderFolder);
            if (coins) store.SetInt("knife_COINS", *coins);
            const char opened = !coins || store.Save() ? 1 : 0;
            if (::write(ready[1], &opened, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        const bool started = ::read(ready[0], &opened, 1) == 1 && opened == 1;
        ::close(ready[0]);
        return started ? child : -1;
    }

    static void EndHolder(pid_t holder) {
        ::kill(holder, SIGKILL);
        int status = 0;
        ::waitpid(holder, &status, 0);
    }

    // The refusal's message when opening the folder is refused.
    std::optional<std::string> RefusalOfAStore(std::optional<fs::path> on = std::nullopt) const {
        try {
            PreferenceStore store(on.value_or(folder.Path()));
            return std::nullopt;
        } catch (const FolderInUseError& refused) {
            return std::string(refused.what());
        }
    }

    OwnedScratchFolder folder{"lock"};
    std::vector<std::string> warnings;
};

TEST_F(FolderLockTest, AnotherProcessIsRefusedUntilTheHolderIsKilled) {
    WriteBytes(folder / "prefs.json", "{\"knife_COINS\": 412}\n");
    const pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);

    const std::optional<std::string> refusal = RefusalOfAStore();
    ASSERT_TRUE(refusal) << "a second process opened the folder";
    EXPECT_NE(refusal->find("already using the folder " + folder.Path().string()), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find("(process " + std::to_string(holder) + ")"), std::string::npos) << *refusal;
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), "{\"knife_COINS\": 412}\n") << "the refused store touched the file";

    ::kill(holder, SIGKILL);  // no chance to unlock: the kernel drops the lock
    // Waits until the child is really gone: kill only sends the signal, and the lock could still
    // be held for a moment. It also reaps the child.
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_FALSE(RefusalOfAStore()) << "a killed holder still blocks the folder";
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("knife_COINS"), 412);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FolderLockTest, StoresOfOneFolderInOneProcessShareTheLockUntilTheLastCloses) {
    // Held in optionals so that each store can be closed on its own with reset().
    std::optional<PreferenceStore> first(std::in_place, folder.Path());
    std::optional<PreferenceStore> second(std::in_place, folder.Path());
    EXPECT_TRUE(IsLocked(LockFile()));
    first.reset();
    EXPECT_TRUE(IsLocked(LockFile())) << "the other store of this process still holds it";
    second.reset();
    EXPECT_FALSE(IsLocked(LockFile()));
    EXPECT_TRUE(warnings.empty());
}

// A read-only folder without a lock file: no lock can be made, and nothing can be written there
// either, so the store reads it unlocked.
TEST_F(FolderLockTest, AFolderWithoutAnyPossibleLockIsUsedUnlockedWithAWarning) {
    const std::string stored = "{\"knife_COINS\": 7}\n";
    WriteBytes(folder / "prefs.json", stored);
    fs::permissions(folder.Path(),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string seen = RunUnprivileged([this] {
        warnings.clear();
        PreferenceStore store(folder.Path());
        std::string result = "coins " + std::to_string(store.GetInt("knife_COINS")) + "\n";
        for (const std::string& warning : warnings) result += warning + "\n";
        return result;
    });
    EXPECT_EQ(seen.rfind("coins 7\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("cannot lock the folder " + folder.Path().string()), std::string::npos) << seen;
    EXPECT_NE(seen.find("another instance could use it"), std::string::npos) << seen;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 2) << "one warning: " << seen;
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), stored);
}

// sysfs refuses new files even to root, and has no such file to open read-only instead.
TEST_F(FolderLockTest, AFolderWhereNoLockFileCanBeMadeNamesWhyNotThatItIsMissing) {
    const fs::path refused = fs::path("/sys") / FolderLock::fileName;
    const int probe = ::open(refused.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int createError = errno;
    if (probe >= 0) ::close(probe);
    if (probe >= 0 || createError == ENOENT) GTEST_SKIP() << "no sysfs that refuses new files here";
    const std::shared_ptr<FolderLock> lock = FolderLock::Take("/sys");
    EXPECT_FALSE(lock->Held());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::strerror(createError)), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find(std::strerror(ENOENT)), std::string::npos) << warnings[0];
}

// The holder writes its process id into the lock file: through a link, or a second name of
// another file, that would write into whatever it names; a FIFO or a folder is no lock at all.
TEST_F(FolderLockTest, ALockFileThatIsNotAFileOfItsOwnIsRefusedAndWhatItNamesIsLeftAlone) {
    const HangGuard hangGuard(60);
    const OwnedScratchFolder elsewhere("lock-victim");
    const fs::path victim = elsewhere / "victim.txt";
    const fs::path missing = elsewhere / "made-by-the-lock";
    const struct {
        const char* name;
        const char* kindInMessage;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"link to a file", "a symbolic link", [&](const fs::path& at) { fs::create_symlink(victim, at); }},
        {"dangling link", "a symbolic link", [&](const fs::path& at) { fs::create_symlink(missing, at); }},
        {"hard link", "a hard link", [&](const fs::path& at) { fs::create_hard_link(victim, at); }},
        {"FIFO", "a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }},
        {"folder", "a folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"socket", "a socket", MakeSocketHere},
    };
    const std::string stored = "{\"knife_COINS\": 412}\n";
    for (const auto& lockFile : cases) {
        SCOPED_TRACE(lockFile.name);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        WriteBytes(victim, "the player's notes\n");
        WriteBytes(folder / "prefs.json", stored);
        lockFile.make(LockFile());
        const std::vector<std::string> namesBefore = folder.Names();
        warnings.clear();

        std::string refusal;
        try {
            PreferenceStore store(folder.Path());
            ADD_FAILURE() << "the store opened the folder";
        } catch (const LockFileError& refused) {
            refusal = refused.what();
        }
        EXPECT_NE(refusal.find("the lock file " + LockFile().string() + " is " + lockFile.kindInMessage),
                  std::string::npos)
            << refusal;
        EXPECT_EQ(ReadBytes(victim), "the player's notes\n");
        EXPECT_EQ(TypeAt(missing), fs::file_type::not_found) << "a file was made where the link points";
        EXPECT_EQ(folder.Names(), namesBefore);
        EXPECT_EQ(ReadBytes(folder / "prefs.json"), stored);
        EXPECT_TRUE(warnings.empty());
    }
}

// The folder removed while the game runs: the next save makes the lock again along with the
// file, so a second instance started after it is refused (it cannot lock the file either).
TEST_F(FolderLockTest, ALockRemovedWithItsFolderIsTakenAgainAtTheNextSave) {
    PreferenceStore store(folder.Path());
    fs::remove_all(folder.Path());
    store.SetInt("knife_COINS", 9);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(IsLocked(LockFile())) << "the save re-created the file but not the lock";
    EXPECT_EQ(ReadBytes(LockFile()), std::to_string(::getpid()) + "\n");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("was removed while the game ran"), std::string::npos) << warnings[0];
    fs::remove(LockFile());  // the lock file alone, too
    store.SetInt("knife_COINS", 10);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(IsLocked(LockFile()));
}

// Another instance got the folder between its removal and this run's next save: this run saves
// nothing more there, while the other runs and after it ended, and says so once.
TEST_F(FolderLockTest, AFolderAnotherInstanceTookMeanwhileIsNeverWrittenAgain) {
    PreferenceStore store(folder.Path());
    fs::remove_all(folder.Path());
    const pid_t other = StartHolder();
    ASSERT_GT(other, 0);
    const std::string theirs = "{\"knife_COINS\": 500}\n";
    WriteBytes(folder / "prefs.json", theirs);

    store.SetInt("knife_COINS", 3);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("another instance (process " + std::to_string(other) + ") is using the folder now"),
              std::string::npos)
        << warnings[0];
    ::kill(other, SIGKILL);
    int status = 0;
    ::waitpid(other, &status, 0);
    store.SetInt("knife_COINS", 4);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.SaveBeforeExit());
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), theirs);
    EXPECT_EQ(warnings.size(), 1u) << "one warning says it all";
}
// An instance that started after this run's lock file was removed, and has quit since, left its
// own lock file: taking it over would pass for the lock that was lost, and write over its
// progress. Only a lock file made anew is taken.
TEST_F(FolderLockTest, ALockIsTakenAgainOnlyAsANewFileNeverOverOneAnInstanceThatQuitLeft) {
    PreferenceStore store(folder.Path());
    fs::remove(LockFile());
    const std::string quitInstance = "4242\n";
    WriteBytes(LockFile(), quitInstance);  // unlocked: its instance has ended
    const std::string theirs = "{\"knife_COINS\": 500}\n";
    WriteBytes(folder / "prefs.json", theirs);

    store.SetInt("knife_COINS", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(LockFile()), quitInstance) << "the lock file was taken over";
    EXPECT_FALSE(IsLocked(LockFile()));
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), theirs);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("another instance (process 4242) has used the folder since its lock was removed"),
              std::string::npos)
        << warnings[0];
}
// Data folders whose prefs.json links to one file write into one folder: the lock of the folder
// that file is in is taken too, so the second of them is refused while the first runs.
TEST_F(FolderLockTest, DataFoldersLinkingToOneFileAreRefusedWhileOneOfThemRuns) {
    const fs::path shared = folder / "shared";
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    const struct {
        const char* name;
        fs::path holder;
        fs::path refused;
    } cases[] = {
        {"the file's own folder runs", shared, first},
        {"a folder linking to it runs", first, shared},
        {"two folders linking to it", first, second},
    };
    const std::string stored = "{\"knife_COINS\": 1000}\n";
    for (const auto& arrangement : cases) {
        SCOPED_TRACE(arrangement.name);
        for (const fs::path& made : {shared, first, second}) {
            fs::remove_all(made);
            fs::create_directories(made);
        }
        WriteBytes(shared / "prefs.json", stored);
        fs::create_symlink("../shared/prefs.json", first / "prefs.json");
        fs::create_symlink(shared / "prefs.json", second / "prefs.json");
        const pid_t holder = StartHolder(arrangement.holder);
        ASSERT_GT(holder, 0);

        const std::optional<std::string> refusal = RefusalOfAStore(arrangement.refused);
        ASSERT_TRUE(refusal) << "both folders opened the one file";
        EXPECT_NE(refusal->find("(process " + std::to_string(holder) + ") is already using the folder " +
                                fs::canonical(shared).string()),
                  std::string::npos)
            << *refusal;
        if (arrangement.refused != shared) {
            EXPECT_NE(refusal->find((arrangement.refused / "prefs.json").string() + " links to"), std::string::npos)
                << *refusal;
        }
        EndHolder(holder);
        EXPECT_EQ(ReadBytes(shared / "prefs.json"), stored);
        EXPECT_FALSE(RefusalOfAStore(arrangement.refused)) << "refused after the holder had gone";
    }
    EXPECT_TRUE(warnings.empty());
}

// One file under two names in two data folders: each save replaces its own folder's name, so the
// two runs part at their first saves and neither writes over the other's progress.
TEST_F(FolderLockTest, AFileWithASecondNameInAnotherDataFolderPartsAtTheFirstSave) {
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    WriteBytes(first / "prefs.json", "{\"knife_COINS\": 1000}\n");
    fs::create_hard_link(first / "prefs.json", second / "prefs.json");

    const pid_t other = StartHolder(second, 1023);
    ASSERT_GT(other, 0);
    {
        PreferenceStore store(first);
        EXPECT_EQ(store.GetInt("knife_COINS"), 1000);
        store.SetInt("knife_COINS", 1650);
        EXPECT_TRUE(store.Save());
    }
    EndHolder(other);
    EXPECT_EQ(PreferenceStore(first).GetInt("knife_COINS"), 1650);
    EXPECT_EQ(PreferenceStore(second).GetInt("knife_COINS"), 1023);
    EXPECT_TRUE(warnings.empty());
}
}  // namespace
