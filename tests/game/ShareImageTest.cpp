/*
 * Runs the share component inside a small headless engine and checks what reaches the share sheet
 * and the disk. A test presses a button method, runs a frame where the capture needs one, then
 * reads the recorded shares and the PNG written to a scratch folder. Screenshots go to the cache
 * folder and the prepared picture to the persistent one, under the same file name. The recording
 * sheet writes into a list owned by the fixture, which is how tests see calls made to an object
 * they have handed over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/screens/ShareImage.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
// The member order matters: Share fills it by position.
struct SharedItem {
    std::string text, filePath, mimeType;
};

class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(std::vector<SharedItem>* record) : shares(record) {}
    void Share(const std::string& text, const std::string& filePath, const std::string& mimeType) override {
        shares->push_back({text, filePath, mimeType});
    }

private:
    // Not owned. The vector must be alive whenever Share is called.
    std::vector<SharedItem>* shares;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads a four-byte number stored high byte first, as PNG does: 00 00 03 C0 gives 3 * 256 + 192 =
// 960. Each char goes through uint8_t first, since a signed char such as C0 would otherwise spread
// its sign over the upper bits. The caller must make sure that at + 3 is inside the string.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

std::shared_ptr<Texture> Solid(int width, int height, Color color) {
    // Widening before the multiplication keeps the size from being computed in int; four bytes per
    // pixel make 96 for a 6 x 4 picture.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = Color::ToByte(color.r);
        rgba[i + 1] = Color::ToByte(color.g);
        rgba[i + 2] = Color::ToByte(color.b);
        // Fully opaque whatever alpha the given color has.
        rgba[i + 3] = 255;
    }
    return Texture::FromRGBA(width, height, rgba.data());
}

bool Near(Color expected, Color actual) {
    // Allows about five steps of 255 per channel for rounding between float and byte; alpha is not
    // compared.
    auto near = [](float a, float b) { return std::abs(a - b) < 0.02f; };
    return near(expected.r, actual.r) && near(expected.g, actual.g) && near(expected.b, actual.b);
}

// A headless 540 x 960 world: blue background, a red square low in the picture, a share button
// object with ShareImage, and a share sheet that records what it was given.
class ShareWorld : public ::testing::Test {
protected:
    static constexpr const char* kIdentifier = "org.fernhollow.knife.test";

    void SetUp() override {
        folder = ScratchFolder("share-image");
        engine = std::make_unique<Engine>(EngineOptions{});
        DeviceSettings settings;
        settings.applicationIdentifier = kIdentifier;
        settings.folders = {folder, folder / "cache"};
        // The engine owns the module; this pointer is valid only until TearDown resets the engine.
        device = engine->AddModule(std::make_unique<DeviceModule>(settings));
        engine->AddModule(std::make_unique<RenderModule>(RenderSettings{}));
        ShareSheet::SetCurrent(std::make_unique<RecordingShareSheet>(&shares));
        engine->RegisterScene("knifegame", [](Scene&) {
            GameObject* cameraObject = GameObject::Create("Main Camera");
            cameraObject->tag = "MainCamera";
            cameraObject->AddComponent<Camera>()->backgroundColor = Color::blue();
            GameObject* square = GameObject::Create("Square");
            square->transform()->SetPosition({0, -6, 0});  // 120 px above the bottom edge
            square->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(Solid(120, 120, Color::red()));
            GameObject::Create("ShareButtons")->AddComponent<ShareImage>();
        });
        engine->LoadScene("knifegame");
        engine->RunFrame();
    }
    void TearDown() override {
        // The engine goes first, so its modules are gone before the folder they were configured
        // with is deleted.
        engine.reset();
        fs::remove_all(folder);
    }

    ShareImage* Share() const { return ShareImage::instance.get(); }
    // Spelled out here instead of calling ChallengeMessage(), so that the component is not checked
    // against itself.
    std::string ExpectedMessage() const {
        return std::string("Your friend has CHALLENGED you to play game. Download From: ") +
               "https://play.google.com/store/apps/details?id=" + kIdentifier;
    }
    fs::path CapturePath() const { return fs::path(Device::temporaryCachePath()) / "screenshot.png"; }
    fs::path PicturePath() const { return fs::path(Device::persistentDataPath()) / "screenshot.png"; }

    fs::path folder;
    std::unique_ptr<Engine> engine;
    DeviceModule* device = nullptr;
    std::vector<SharedItem> shares;
};

TEST_F(ShareWorld, ScreenshotIsTheDrawnScreenAsRgbPngAndIsSharedWithTheChallenge) {
    EXPECT_EQ(Share()->shareMessage, "Share Via:");
    Share()->ShareScreenshotBtn();
    EXPECT_EQ(Share()->shareMessage, ExpectedMessage()) << "the message is set at the press";
    EXPECT_TRUE(shares.empty()) << "the capture waits for the drawn frame";
    // The capture happens during this frame, and the share follows within it.
    engine->RunFrame();

    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].text, ExpectedMessage());
    EXPECT_EQ(shares[0].filePath, CapturePath().string());
    EXPECT_EQ(shares[0].mimeType, "image/png");

    std::string bytes = ReadBytes(CapturePath());
    // A PNG opens with an 8-byte signature, then a 4-byte length and the type IHDR at offset 12.
    // Its 13 data bytes start at 16 with width, height at 20, depth at 24 and color type at 25;
    // with a 4-byte checksum that ends at 33.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(bytes, 16), 540u);
    EXPECT_EQ(BigEndian(bytes, 20), 960u);
    EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
    EXPECT_EQ(bytes[25], 2) << "RGB without alpha";
    auto picture = Texture::Load(CapturePath().string());
    // The square's center is 120 px above the bottom, so row 960 - 120 = 840 counted from the top.
    // In a flipped picture red would turn up at row 120, where the next line expects blue.
    EXPECT_TRUE(Near(Color::red(), picture->GetPixel(270, 840))) << "the square sits low: the picture is upright";
    EXPECT_TRUE(Near(Color::blue(), picture->GetPixel(270, 120)));
}

TEST_F(ShareWorld, ChallengeButtonSharesTheSameFileMessageAndPicture) {
    Share()->ShareScreenshotBtn();
    engine->RunFrame();
    // Read before the second press, because that capture overwrites the same file.
    std::string first = ReadBytes(CapturePath());
    Share()->ChallengeBtn();
    engine->RunFrame();

    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].text, shares[0].text);
    EXPECT_EQ(shares[1].filePath, shares[0].filePath);
    EXPECT_EQ(ReadBytes(CapturePath()), first) << "the second capture replaces the first with the same frame";
}

TEST_F(ShareWorld, MessageEndsWithTheIdentifierAndTheHostIsASetting) {
    EXPECT_EQ(Share()->ChallengeMessage(), ExpectedMessage());
    Share()->storeWebHost = "store.example.org";
    std::string message = Share()->ChallengeMessage();
    EXPECT_EQ(message.substr(message.size() - std::string(kIdentifier).size()), kIdentifier);
    EXPECT_NE(message.find("https://store.example.org/store/apps/details?id="), std::string::npos);
}

TEST_F(ShareWorld, PreparedPictureReplacesAnEarlierFileAndIsSharedAtOnce) {
    // Opening an ofstream does not create missing folders. The stream below is a temporary, so the
    // old file is closed before the button is pressed.
    fs::create_directories(PicturePath().parent_path());
    std::ofstream(PicturePath(), std::ios::binary) << "an older file";
    Share()->iconShare = Solid(6, 4, Color::green());
    Share()->ShareIconBtn();

    // No frame has run since the press, unlike with the screenshot.
    ASSERT_EQ(shares.size(), 1u) << "the file exists before the first check";
    EXPECT_EQ(shares[0].text, ExpectedMessage());
    EXPECT_EQ(shares[0].filePath, Device::persistentDataPath() + "/screenshot.png");
    EXPECT_EQ(shares[0].mimeType, "image/png");
    auto picture = Texture::Load(PicturePath().string());
    EXPECT_EQ(picture->width(), 6);
    EXPECT_EQ(picture->height(), 4);
    // The last pixel of the 6 x 4 picture, so the whole area was written.
    EXPECT_TRUE(Near(Color::green(), picture->GetPixel(5, 3)));
}

TEST_F(ShareWorld, FailedWritesOrMissingPicturesStopTheShareWithOneLogLine) {
    std::vector<std::string> logged;
    // The sink holds a reference to the local list, so it has to be replaced before the test
    // returns.
    Log::SetSink([&](Log::Level, const std::string& line) { logged.push_back(line); });
    fs::create_directories(CapturePath());  // a folder in the file's place: the write fails
    Share()->ShareScreenshotBtn();
    engine->RunFrame();
    Share()->ShareIconBtn();  // no prepared picture set
    engine->RunFrame();
    Log::SetSink({});

    EXPECT_TRUE(shares.empty());
    size_t screenshotLines = 0, pictureLines = 0;
    for (const std::string& line : logged) {
        if (line.find("not shared") == std::string::npos) continue;
        (line.find("prepared picture") != std::string::npos ? pictureLines : screenshotLines)++;
    }
    EXPECT_EQ(screenshotLines, 1u);
    EXPECT_EQ(pictureLines, 1u);
}

TEST_F(ShareWorld, RateButtonOpensTheStorePageOfThisApplication) {
    Share()->RateAppBtn();
    ASSERT_EQ(device->OpenedUrls().size(), 1u);
    EXPECT_EQ(device->OpenedUrls()[0], std::string("market://details?id=") + kIdentifier);
}

TEST_F(ShareWorld, TheLastCreatedComponentIsRegistered) {
    // Fetched before the second component exists, since creating that one changes what Share()
    // returns.
    ShareImage* first = Share();
    GameObject* second = GameObject::Create("MoreShareButtons");
    auto* newer = second->AddComponent<ShareImage>();
    EXPECT_NE(first, newer);
    EXPECT_EQ(Share(), newer);
}
}  // namespace
