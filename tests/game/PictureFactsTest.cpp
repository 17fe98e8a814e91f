/*
 * Writes small measurement files into a scratch folder and loads them through PictureFacts,
 * checking the values read and the errors raised. Problems show at two moments: a missing or
 * damaged file is refused by Load(), while a picture absent from a sound file is reported only
 * when its facts are asked for. Both come as an AssetError that carries the file's path.
 */
#include "content/PictureFacts.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/ScratchFolder.h"
#include "engine/platform/AssetError.h"

namespace {
class PictureFactsTest : public ::testing::Test {
protected:
    // Also right for a test that wrote nothing, since remove_all does not fail on a folder that
    // isn't there.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& text) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "picture-facts.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Each call replaces the text of the one
        // before.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // The message of the AssetError that loading `path` throws ("" when it loads).
    static std::string LoadProblem(const std::string& path) {
        // Only AssetError is caught; another kind of exception fails the test. If the file loads,
        // the empty result contains none of the words the callers look for, so their checks fail
        // too.
        try {
            PictureFacts::Load(path);
        } catch (const AssetError& error) {
            EXPECT_EQ(error.file(), path);
            return error.what();
        }
        return "";
    }

    std::filesystem::path folder = ScratchFolder("picture-facts");
};

// The fractions are sums of powers of two, which a float holds exactly, so the tests can compare
// with EXPECT_EQ and no tolerance.
constexpr const char* kValid =
    R"({"piece": {"coverageCentre": [0.25, 0.75], "meanColour": [0.5, 0.25, 1]},
        "empty": {"coverageCentre": [0.5, 0.5], "meanColour": [1, 1, 1]}})";
}  // namespace

TEST_F(PictureFactsTest, ReadsEachPicturesMeasurements) {
    const PictureFacts facts = PictureFacts::Load(Write(kValid));
    EXPECT_EQ(facts.CoverageCentre("piece").x, 0.25f);
    EXPECT_EQ(facts.CoverageCentre("piece").y, 0.75f);
    const Color colour = facts.MeanColour("piece");
    // The file gives three colour numbers; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(colour, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(facts.CoverageCentre("empty").x, 0.5f);
}

TEST_F(PictureFactsTest, APictureNeverMeasuredIsNamedInTheError) {
    const std::string path = Write(kValid);
    const PictureFacts facts = PictureFacts::Load(path);
    try {
        facts.CoverageCentre("target_oak_piece_0");
        FAIL() << "no error for an unmeasured picture";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.file(), path);
        EXPECT_NE(std::string(error.what()).find("target_oak_piece_0"), std::string::npos) << error.what();
    }
    EXPECT_THROW(facts.MeanColour("target_oak"), AssetError);
}

TEST_F(PictureFactsTest, AMissingFileAsksForARebuild) {
    // Write() is not called, so the folder itself is absent as well as the file.
    const std::string problem = LoadProblem((folder / "nothing-here.json").string());
    EXPECT_NE(problem.find("missing"), std::string::npos) << problem;
    EXPECT_NE(problem.find("rebuild"), std::string::npos) << problem;
}

TEST_F(PictureFactsTest, DamagedFilesAreRefusedNamingTheProblem) {
    struct Case {
        const char* what;
        const char* text;
        const char* named;
    };
    // `named` is what the message must contain: "damaged" when the text as a whole is no JSON
    // object, and the picture's own name when one entry is wrong, such as a centre at 1.5, past
    // the picture's edge.
    const Case cases[] = {
        {"cut short", R"({"piece": {"coverageCentre": [0.2)", "damaged"},
        {"not an object", R"([1, 2])", "damaged"},
        {"empty", "", "damaged"},
        {"no centre", R"({"piece": {"meanColour": [1, 1, 1]}})", "piece"},
        {"no colour", R"({"piece": {"coverageCentre": [0.5, 0.5]}})", "piece"},
        {"centre of one number", R"({"piece": {"coverageCentre": [0.5], "meanColour": [1, 1, 1]}})", "piece"},
        {"centre outside the picture", R"({"piece": {"coverageCentre": [1.5, 0.5], "meanColour": [1, 1, 1]}})",
         "piece"},
        {"colour as text", R"({"piece": {"coverageCentre": [0.5, 0.5], "meanColour": ["red", 1, 1]}})", "piece"},
        {"entry not an object", R"({"piece": 3})", "piece"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = LoadProblem(Write(c.text));
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    }
}
