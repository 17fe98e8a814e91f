/*
 * Exercises DeviceModule, for the most part directly and without an engine: folders, file
 * operations, clock and time zone, screen, sleep setting and links. The last two tests go through
 * the static Device facade, which needs a running engine. The fixture gives each test a scratch
 * folder and collects log messages above Info in warnings. That list is never cleared within a
 * test, so the expected counts add up from check to check.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceModule.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileTrouble.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // An empty saved value means the variable did not exist before, so it is removed instead of
    // being set to an empty string.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        // The C library keeps its own copy of the zone rules, and tzset makes it read TZ again.
        tzset();
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name saves the old value. A second one, as in the time zone
        // test, would otherwise save the test's own value as the original.
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string, because the pointer from getenv may become invalid when the
            // variable is set again.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
        tzset();
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class DeviceModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = ScratchFolder("device");
        fs::create_directories(root);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        Log::SetSink([this](Log::Level level, const std::string& message) {
            if (level != Log::Level::Info) warnings.push_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        fs::remove_all(root);
    }

    fs::path root;
    std::vector<std::string> warnings;
    // Restores the variables in its destructor, which also happens when a test stops early at a
    // failed assertion.
    ScopedEnvironment environment;
};

TEST_F(DeviceModuleTest, FoldersAreTheOnesGivenCreatedOnFirstRequest) {
    DeviceSettings settings;
    // Neither the folders nor their parents exist yet, so a request has to create both levels.
    settings.folders = {root / "data" / "app", root / "cache" / "app"};
    DeviceModule device(settings);
    // Constructing the module must not touch the disk; only asking for a path creates the folder.
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_EQ(device.persistentDataPath(), (root / "data" / "app").string());
    EXPECT_EQ(device.temporaryCachePath(), (root / "cache" / "app").string());
    EXPECT_TRUE(fs::is_directory(root / "data" / "app"));
    EXPECT_TRUE(fs::is_directory(root / "cache" / "app"));
}

TEST_F(DeviceModuleTest, WriteExistsDeleteRoundTrip) {
    DeviceModule device;
    const std::string file = (root / "screenshot.png").string();
    EXPECT_FALSE(device.FileExists(file));

    ASSERT_TRUE(device.WriteAllBytes(file, Bytes("first picture")));
    EXPECT_TRUE(device.FileExists(file));
    ASSERT_TRUE(device.WriteAllBytes(file, Bytes("second")));
    EXPECT_EQ(ReadBytes(file), "second");
    // rfind with position 0 tests whether the name starts with the prefix, so a temporary file
    // left over from either write is caught whatever its suffix.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().filename().string().rfind("screenshot.png.tmp", 0), 0u) << "left " << entry.path();

    EXPECT_TRUE(device.DeleteFile(file));
    EXPECT_FALSE(device.FileExists(file));
    EXPECT_TRUE(device.DeleteFile(file)) << "nothing left to delete is not a failure";
    EXPECT_FALSE(device.FileExists(root.string())) << "a folder is not a file";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DeviceModuleTest, FailedWriteReturnsFalseLogsAndKeepsTheEarlierFile) {
    DeviceModule device;
    const std::string missingFolder = (root / "absent" / "screenshot.png").string();
    // A missing parent folder is not created for the caller: the write fails with one warning that
    // names the path.
    EXPECT_FALSE(device.WriteAllBytes(missingFolder, Bytes("x")));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(missingFolder), std::string::npos) << warnings[0];

    // The disk fills up during the write: the old file stays.
    const std::string file = (root / "screenshot.png").string();
    ASSERT_TRUE(device.WriteAllBytes(file, Bytes("old picture")));
    {
        // The new content is 11 bytes, so it cannot be completed under a limit of 4. The limit
        // ends with this scope, before the old content is read back.
        fileTrouble::ScopedFileSizeLimit fullDisk(4);
        EXPECT_FALSE(device.WriteAllBytes(file, Bytes("new picture")));
    }
    EXPECT_EQ(ReadBytes(file), "old picture");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("cannot write " + file + ": "), std::string::npos) << warnings[1];

    // Anything but a regular file at the path is refused and left as it is.
    const std::string fifo = (root / "fifo.png").string();
    ::mkfifo(fifo.c_str(), 0644);
    // Opening a FIFO for writing normally blocks until a reader appears, so the kind of file has
    // to be determined before such an open.
    EXPECT_FALSE(device.WriteAllBytes(fifo, Bytes("picture")));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].find("it is a FIFO"), std::string::npos) << warnings[2];
}

TEST_F(DeviceModuleTest, DeletingAFolderIsRefused) {
    DeviceModule device;
    // The folder is empty, so a plain remove would succeed; the refusal has to come from a check
    // of the file type.
    fs::create_directory(root / "folder");
    EXPECT_FALSE(device.DeleteFile((root / "folder").string()));
    EXPECT_TRUE(fs::is_directory(root / "folder"));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(DeviceModuleTest, InjectedClockAndOffsetGiveLocalTime) {
    DeviceModule device;
    const auto noon = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + 12h;
    std::vector<std::chrono::system_clock::time_point> askedAt;
    device.SetClock([&] { return std::chrono::system_clock::time_point(noon); });
    // Records the moment the rule is asked about, to show that it is the injected time and not the
    // system's.
    device.SetUtcOffsetRule([&](std::chrono::system_clock::time_point at) {
        askedAt.push_back(at);
        return std::chrono::seconds(-5h);
    });
    EXPECT_EQ(device.UtcNow(), noon);
    EXPECT_EQ(device.UtcOffset(), std::chrono::seconds(-5h));
    // 12:00 with an offset of -5 h is 07:00 local time; the comparison uses the bare durations
    // since the epoch.
    EXPECT_EQ(device.Now().time_since_epoch(), (noon - 5h).time_since_epoch());
    EXPECT_EQ(askedAt.back(), noon);

    // Empty functions bring back the system clock and offset. The 5 s margin below allows for the
    // time between the two readings.
    device.SetClock({});
    device.SetUtcOffsetRule({});
    EXPECT_LT(std::chrono::abs(device.UtcNow() - std::chrono::system_clock::now()), 5s);
}

TEST_F(DeviceModuleTest, SystemOffsetFollowsTheTimeZoneAtThatMoment) {
    // In POSIX zone strings the sign is reversed: CET-1 is one hour ahead of UTC. Summer time runs
    // from the last Sunday in March to the last Sunday in October, so January gives 1 h and July 2
    // h.
    environment.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    DeviceModule device;
    const auto winter = std::chrono::sys_days{std::chrono::year{2024} / 1 / 15};
    const auto summer = std::chrono::sys_days{std::chrono::year{2024} / 7 / 15};
    EXPECT_EQ(device.UtcOffset(winter), std::chrono::seconds(1h));
    EXPECT_EQ(device.UtcOffset(summer), std::chrono::seconds(2h));

    // The zone changes while the module exists, so an offset or zone remembered from the earlier
    // calls would fail the next check.
    environment.Set("TZ", "IST-5:30");
    EXPECT_EQ(device.UtcOffset(winter), std::chrono::seconds(5h + 30min));
}

TEST_F(DeviceModuleTest, SafeAreaIsTheScreenUnlessOverridden) {
    DeviceModule device;
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 540, 960}));
    device.SetScreen(1080, 2400);
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1080, 2400}));
    device.SetSafeArea({0, 0, 1080, 2320});
    // Setting the screen again must not discard the override, which lasts until ClearSafeArea.
    device.SetScreen(1080, 2400);
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1080, 2320}));
    device.ClearSafeArea();
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1080, 2400}));

    // A size with a zero side is rejected with a warning, and the previous width stays.
    device.SetScreen(0, 100);
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(DeviceModuleTest, SleepHookHearsTheCurrentAndEveryNewValue) {
    DeviceModule device;
    std::vector<SleepTimeout> applied;
    // The hook is called at once with the current value, SystemSetting, so whoever installs it
    // needs no separate first read.
    device.SetSleepTimeoutHook([&](SleepTimeout value) { applied.push_back(value); });
    device.SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(applied, (std::vector<SleepTimeout>{SleepTimeout::SystemSetting, SleepTimeout::NeverSleep}));
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(DeviceModuleTest, UrlsAreRecordedAndNotOpenedWhenHeadless) {
    DeviceModule device;
    // The result is false because nothing was opened, yet the address is still recorded for tests
    // to inspect.
    EXPECT_FALSE(device.OpenURL("market://details?id=com.fernhollow.knifegame"));
    EXPECT_EQ(device.OpenedUrls(), (std::vector<std::string>{"market://details?id=com.fernhollow.knifegame"}));
}

TEST_F(DeviceModuleTest, FacadeReachesTheModuleOfTheRunningEngine) {
    Engine engine;
    DeviceSettings settings;
    settings.applicationIdentifier = "org.example.test";
    settings.folders.data = root;
    // The engine owns the module, and the facade finds it there. The returned pointer lets the
    // test compare both views of the same state.
    auto* device = engine.AddModule(std::make_unique<DeviceModule>(settings));

    EXPECT_EQ(Device::applicationIdentifier(), "org.example.test");
    EXPECT_EQ(Device::persistentDataPath(), root.string());
    Device::SetTargetFrameRate(60);
    EXPECT_EQ(device->targetFrameRate(), 60);
    Device::OpenURL("https://example.org");
    EXPECT_EQ(device->OpenedUrls().size(), 1u);
    device->SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    device->SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    EXPECT_FALSE(engine.QuitRequested());
    // Quit only sets a request on the engine; the test carries on and reads it.
    Device::Quit();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(DeviceFacadeTest, WithoutAModuleIsASetUpFault) {
    // An engine is running but has no DeviceModule, so the facade must throw instead of returning
    // a default width.
    Engine engine;
    EXPECT_THROW(Device::screenWidth(), std::logic_error);
}
}  // namespace
