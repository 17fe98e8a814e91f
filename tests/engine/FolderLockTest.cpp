#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FileTrouble.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderInUseError.h"
#include "engine/platform/PreferenceStore.h"

namespace {
using namespace fileTrouble;

// True when a new descriptor cannot lock the file: someone, this process included, holds it.
bool IsLocked(const fs::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](Log::Level level, const std::string& message) {
            if (level == Log::Level::Warning) warnings.push_back(message);
        });
    }
    void TearDown() override { Log::SetSink({}); }

    fs::path LockFile() const { return folder / FolderLock::fileName; }

    // A child process that opens a store of the folder and waits until it is killed.
    pid_t StartHolder() {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
            ::close(ready[0]);
            PreferenceStore store(folder.Path());
            const char opened = 1;
            if (::write(ready[1], &opened, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        const bool started = ::read(ready[0], &opened, 1) == 1;
        ::close(ready[0]);
        return started ? child : -1;
    }

    // The refusal's message when opening the folder is refused.
    std::optional<std::string> RefusalOfAStore() const {
        try {
            PreferenceStore store(folder.Path());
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
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_FALSE(RefusalOfAStore()) << "a killed holder still blocks the folder";
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("knife_COINS"), 412);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FolderLockTest, StoresOfOneFolderInOneProcessShareTheLockUntilTheLastCloses) {
    std::optional<PreferenceStore> first(std::in_place, folder.Path());
    std::optional<PreferenceStore> second(std::in_place, folder.Path());
    EXPECT_TRUE(IsLocked(LockFile()));
    first.reset();
    EXPECT_TRUE(IsLocked(LockFile())) << "the other store of this process still holds it";
    second.reset();
    EXPECT_FALSE(IsLocked(LockFile()));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FolderLockTest, AFolderWithoutAnyPossibleLockIsUsedUnlockedWithAWarning) {
    fs::create_symlink("missing-folder/lock", LockFile());  // cannot be created, cannot be opened
    PreferenceStore store(folder.Path());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot lock the folder " + folder.Path().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("another instance could use it"), std::string::npos) << warnings[0];
    store.SetInt("coins", 3);
    EXPECT_TRUE(store.Save());
}

// sysfs refuses new files even to root, and has no such file to open read-only instead.
TEST_F(FolderLockTest, AFolderWhereNoLockFileCanBeMadeNamesWhyNotThatItIsMissing) {
    const fs::path refused = fs::path("/sys") / ("knifegame-lock-test-" + std::to_string(::getpid()));
    const int probe = ::open(refused.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int createError = errno;
    if (probe >= 0) ::close(probe);
    if (probe >= 0 || createError == ENOENT) GTEST_SKIP() << "no sysfs that refuses new files here";
    fs::create_symlink(refused, LockFile());
    PreferenceStore store(folder.Path());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::strerror(createError)), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find(std::strerror(ENOENT)), std::string::npos) << warnings[0];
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
}  // namespace
