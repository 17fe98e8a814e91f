#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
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
constexpr int width = 360;
constexpr int height = 640;
// Headless frames are fixed steps of 1/60 s: half a second is 30 frame-to-frame changes.
constexpr int halfSecond = 30;
// Below this mean change of a pixel's red, green and blue (0..1) from one frame to the next,
// nothing on the frame is seen moving: the home screen's turning rays alone change it by about
// 0.0009 a frame, a dimming board or a turning target about as little.
constexpr double stillBelow = 0.0015;

std::vector<unsigned char> Pixels(const fs::path& file) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    std::string problem;
    if (!PngReader::Decode(ProgramProcess::Read(file), width, height, PngReader::Layout::Rgba8, pixels.data(),
                           width * 4, problem))
        ADD_FAILURE() << file << ": " << problem;
    return pixels;
}

double MeanChange(const std::vector<unsigned char>& from, const std::vector<unsigned char>& to) {
    double sum = 0;
    for (size_t i = 0; i < from.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int{from[i + c]} - int{to[i + c]});
    return sum / (3.0 * 255.0 * width * height);
}

// Taps at 9:16, as fractions of the design's 1080 x 1920: Play, then throws as fast as the
// knives come from frame 120 on (a later one lands on a stuck knife); the home screen's gift.
const std::string failureInput = [] {
    std::string taps = "60 tap 0.5 0.2917\n";
    for (int frame = 120; frame <= 240; frame += 2) taps += std::to_string(frame) + " tap 0.5 0.5\n";
    return taps;
}();
const std::string giftInput = "60 tap 0.7796 0.1198\n";

// A wait of the game's rules, as frames of a seeded run: from `first` (or, with `stages`, from
// the frame the built-in player's last stage ends on, plus `first`) for `length` frames.
struct Wait {
    const char* name;
    const char* prefs;         // empty: a first start
    int stages;                // 0: the taps of `input` play in place of the built-in player
    const std::string* input;  // lines "FRAME tap X Y", X and Y 0..1 of the frame from its bottom left
    int first;
    int length;
};
}  // namespace

// Every wait the rules impose (a break, a failure, the gift, a boss's defeat) keeps something
// moving: no half second of it passes with the frame standing still.
class WaitMotion : public ::testing::TestWithParam<Wait> {
protected:
    void SetUp() override { folder = ScratchFolder("wait-motion"); }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> Arguments(const std::string& data, std::vector<std::string> more) const {
        fs::create_directories(folder / data);
        if (*GetParam().prefs) std::ofstream(folder / data / "prefs.json") << GetParam().prefs;
        std::vector<std::string> arguments = {"--headless", "--seed", "7", "--data-dir", data};
        if (GetParam().stages > 0) {
            arguments.emplace_back("--autoplay");
        } else {
            std::ofstream(folder / "input.txt") << *GetParam().input;
            arguments.insert(arguments.end(), {"--input", "input.txt"});
        }
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    int FirstFrame(const ProgramProcess& program) const {
        if (GetParam().stages == 0) return GetParam().first;
        const auto probe = program.Run(Arguments("probe", {"--stages", std::to_string(GetParam().stages)}));
        std::smatch found;
        if (!std::regex_search(probe.out, found, std::regex("frames=([0-9]+)"))) {
            ADD_FAILURE() << probe.out << probe.err;
            return 0;
        }
        return std::stoi(found[1]) + GetParam().first;
    }

    fs::path folder;
};

TEST_P(WaitMotion, NoHalfSecondStandsStill) {
    ProgramProcess program(folder);
    const int first = FirstFrame(program);
    ASSERT_GT(first, 0);
    const int last = first + GetParam().length;
    std::vector<std::string> captures = {"--size", std::to_string(width) + "x" + std::to_string(height), "--frames",
                                         std::to_string(last + 1)};
    for (int frame = first; frame <= last; ++frame)
        captures.insert(captures.end(), {"--capture", std::to_string(frame) + "=f" + std::to_string(frame) + ".png"});
    const auto run = program.Run(Arguments("run", captures));
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<double> changes;
    std::vector<unsigned char> previous = Pixels(folder / ("f" + std::to_string(first) + ".png"));
    for (int frame = first + 1; frame <= last; ++frame) {
        std::vector<unsigned char> pixels = Pixels(folder / ("f" + std::to_string(frame) + ".png"));
        changes.push_back(MeanChange(previous, pixels));
        previous = std::move(pixels);
    }
    ASSERT_GE(changes.size(), size_t{halfSecond});
    // The longest run of frames on which nothing is seen moving.
    size_t stillFrom = 0, stillRun = 0, longestFrom = 0, longest = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i] >= stillBelow) {
            stillRun = 0;
            continue;
        }
        if (stillRun++ == 0) stillFrom = i;
        if (stillRun > longest) longest = stillRun, longestFrom = stillFrom;
    }
    const int from = first + static_cast<int>(longestFrom);
    EXPECT_LT(longest, size_t{halfSecond}) << "frames " << from << " to " << from + longest << " stand still";
}

// The failure: throws as fast as the knives come until one lands on a stuck knife, then its
// fall and the board sinking until the game-over screen is in. The gift: its press on the home
// screen, its wait and its apples until the scene is made again.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitMotion,
    ::testing::Values(Wait{"Break", "", 1, nullptr, 0, 150},
                      Wait{"BossDefeat", R"({"STATE_SAVED_POINT": 5, "BOSS_SAVED_STATE": 5})", 2, nullptr, 0, 150},
                      Wait{"Failure", "", 0, &failureInput, 144, 131}, Wait{"Gift", "", 0, &giftInput, 62, 238}),
    [](const auto& wait) { return std::string(wait.param.name); });
