/*
 * Runs the program twice per case with the same seed and starting prefs, and compares the
 * brightness of neighbouring frames around a flash. The first run reports the frame at which the
 * moment comes; the second captures the frames around it, which are then decoded to one mean each.
 * Both runs must play alike, or the frame number found by the first would miss the flash in the
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"
#include "support/ScratchFolder.h"
#include "tests/app/ProgramProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr int width = 540;
constexpr int height = 960;

// The mean of every pixel's red, green and blue, 0..1.
double MeanBrightness(const fs::path& file) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    std::string problem;
    // A picture that cannot be decoded fails the test but does not end it: ASSERT cannot be used
    // in a function that returns a value, so the frame counts as 0.
    if (!PngReader::Decode(ProgramProcess::Read(file), width, height, PngReader::Layout::Rgba8, pixels.data(),
                           width * 4, problem)) {
        ADD_FAILURE() << file << ": " << problem;
        return 0;
    }
    double sum = 0;
    // Steps over four bytes a pixel and leaves the fourth, alpha, out of the sum.
    for (size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return sum / (3.0 * 255.0 * width * height);
}

struct Moment {
    const char* name;
    const char* prefs;  // empty: a first start
    int stages;         // the moment is the end of this many stages of the built-in player
};
}  // namespace

// The flashes of a break and of a boss's defeat light the screen up without a jump: from one
// frame to the next the mean brightness of the whole frame rises or falls by 0.2 at most.
class FlashBrightness : public ::testing::TestWithParam<Moment> {
protected:
    void SetUp() override { folder = ScratchFolder("flash"); }
    void TearDown() override { fs::remove_all(folder); }

    // Only prepares the data folder and builds the arguments; the caller starts the program. Each
    // run needs its own `data` name, so that progress saved by one cannot change the start of the
    // other.
    std::vector<std::string> Run(const std::string& data, std::vector<std::string> more) const {
        fs::create_directories(folder / data);
        // An empty string writes no file at all. The temporary stream closes at the end of the
        // statement, so the prefs are on disk before the program starts.
        if (*GetParam().prefs) std::ofstream(folder / data / "prefs.json") << GetParam().prefs;
        std::vector<std::string> arguments = {"--headless", "--seed", "7", "--autoplay", "--data-dir", data};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    fs::path folder;
};

TEST_P(FlashBrightness, NoFrameJumpsInBrightness) {
    ProgramProcess program(folder);
    const auto probe = program.Run(Run("probe", {"--stages", std::to_string(GetParam().stages)}));
    std::smatch found;
    ASSERT_TRUE(std::regex_search(probe.out, found, std::regex("frames=([0-9]+)"))) << probe.out << probe.err;
    const int end = std::stoi(found[1]);

    // The frame count is one more than the last captured frame. With end at 500, frames 496 to 540
    // are captured out of 541.
    std::vector<std::string> captures = {"--size", "540x960", "--frames", std::to_string(end + 41)};
    for (int frame = end - 4; frame <= end + 40; ++frame)
        captures.insert(captures.end(), {"--capture", std::to_string(frame) + "=f" + std::to_string(frame) + ".png"});
    const auto run = program.Run(Run("run", captures));
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<double> brightness;
    for (int frame = end - 4; frame <= end + 40; ++frame)
        brightness.push_back(MeanBrightness(folder / ("f" + std::to_string(frame) + ".png")));
    const auto [darkest, brightest] = std::minmax_element(brightness.begin(), brightness.end());
    // Without this, 45 captures of an unchanging screen would pass the jump check below.
    ASSERT_GT(*brightest - *darkest, 0.05) << "the frames hold the flash";
    // Index i stands for frame end - 4 + i, and starting at 1 gives each frame a predecessor.
    for (size_t i = 1; i < brightness.size(); ++i)
        EXPECT_LE(std::abs(brightness[i] - brightness[i - 1]), 0.2)
            << "frame " << end - 4 + static_cast<int>(i) << ": " << brightness[i - 1] << " -> " << brightness[i];
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Moments, FlashBrightness,
                         ::testing::Values(Moment{"StageClear", "", 1},
                                           Moment{"BossDefeat", R"({"STATE_SAVED_POINT": 5, "BOSS_SAVED_STATE": 5})",
                                                  2}),
                         [](const auto& moment) { return std::string(moment.param.name); });
