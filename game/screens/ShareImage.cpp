/*
 * Shares a picture with a challenge message, and opens the store page for rating. The screenshot
 * path waits for the end of the frame, crops the capture to the screen and writes it as a PNG; the
 * icon path converts the prepared texture instead. Both then start DelayedShare, which waits for
 * the file before opening the share sheet. A failed capture or write ends the chain with a log
 * line and no share sheet.
 */
#include "game/screens/ShareImage.h"

#include <cstring>
#include <exception>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/PngWriter.h"

namespace {
constexpr const char* kFileName = "screenshot.png";
constexpr const char* kChallengeText = "Your friend has CHALLENGED you to play game. Download From: ";
constexpr float kFileCheckInterval = 0.05f;
}  // namespace

Ref<ShareImage> ShareImage::instance;

const bool ShareImage::staticsRegistered = StaticState::Register([] { instance = nullptr; });

void ShareImage::Awake() { instance = this; }

std::string ShareImage::ChallengeMessage() const {
    // The parentheses make the first sum a std::string; without them two C strings would be added,
    // which does not compile.
    return kChallengeText + ("https://" + storeWebHost) + "/store/apps/details?id=" + Device::applicationIdentifier();
}

void ShareImage::ShareScreenshotBtn() { StartRoutine(CaptureScreenShot(), "CaptureScreenShot"); }

void ShareImage::ChallengeBtn() { StartRoutine(CaptureScreenShot_ForChallange(), "CaptureScreenShot_ForChallange"); }

// Not a coroutine itself: it hands on the routine of the screenshot button, which then runs under
// this button's name.
Routine ShareImage::CaptureScreenShot_ForChallange() { return CaptureScreenShot(); }

Routine ShareImage::CaptureScreenShot() {
    shareMessage = ChallengeMessage();
    // The picture must show the whole frame, panels included: read it once it is drawn.
    FrameCapture::RequestFrame();
    co_await EndOfFrame{};
    CapturedFrame screen = CopyScreenRect(FrameCapture::CaptureRGB(), Device::screenWidth(), Device::screenHeight());
    if (screen.empty()) {
        Log::Warning("screenshot not shared: the drawn frame could not be read");
        co_return;
    }
    std::string path = (std::filesystem::path(Device::temporaryCachePath()) / kFileName).string();
    if (!WritePng(path, screen)) co_return;
    StartRoutine(DelayedShare(shareMessage, path), "DelayedShare");
}

void ShareImage::ShareIconBtn() {
    shareMessage = ChallengeMessage();
    if (!iconShare) {
        Log::Warning("picture not shared: no prepared picture is set");
        return;
    }
    CapturedFrame picture = PictureRGB(*iconShare);
    std::string path = Device::persistentDataPath() + "/" + kFileName;
    // The wait in DelayedShare tests only that a file exists, so an older picture under the same
    // name would satisfy it.
    if (Device::FileExists(path)) Device::DeleteFile(path);
    if (!WritePng(path, picture)) return;
    StartRoutine(DelayedShare(shareMessage, path), "DelayedShare");
}

// Both strings are taken by value: the coroutine outlives the caller's local path, and a reference
// would dangle after the first wait.
Routine ShareImage::DelayedShare(std::string shareMessagetext, std::string screenShotPath) {
    while (!Device::FileExists(screenShotPath)) co_await WaitForSecondsRealtime{kFileCheckInterval};
    ShareSheet::Current().Share(shareMessagetext, screenShotPath, "image/png");
}

void ShareImage::RateAppBtn() { Device::OpenURL("market://details?id=" + Device::applicationIdentifier()); }

CapturedFrame ShareImage::CopyScreenRect(const CapturedFrame& drawn, int width, int height) {
    // The copy below relies on these checks: the screen must fit inside the frame, and the buffer
    // must hold exactly three bytes per pixel. The cast comes first so that the product is
    // computed in size_t, not int.
    if (width <= 0 || height <= 0 || drawn.width < width || drawn.height < height ||
        drawn.rgb.size() != static_cast<size_t>(drawn.width) * drawn.height * 3)
        return {};
    CapturedFrame screen{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    // Frame rows run top to bottom; the screen's origin is the bottom-left corner.
    int firstRow = drawn.height - height;
    // For a frame 2000 rows high and a screen of 1920, firstRow is 80: rows 80 to 1999 are copied
    // and the top 80 dropped. Extra columns on the right are dropped too.
    for (int row = 0; row < height; ++row)
        std::memcpy(&screen.rgb[static_cast<size_t>(row) * width * 3],
                    &drawn.rgb[static_cast<size_t>(firstRow + row) * drawn.width * 3], static_cast<size_t>(width) * 3);
    return screen;
}

CapturedFrame ShareImage::PictureRGB(const Texture& picture) {
    CapturedFrame frame{picture.width(), picture.height(),
                        std::vector<uint8_t>(static_cast<size_t>(picture.width()) * picture.height() * 3)};
    // Runs on through all pixels row by row, so y = 0 becomes the frame's first row; alpha is left
    // out.
    size_t i = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            Color c = picture.GetPixel(x, y);
            frame.rgb[i++] = Color::ToByte(c.r);
            frame.rgb[i++] = Color::ToByte(c.g);
            frame.rgb[i++] = Color::ToByte(c.b);
        }
    return frame;
}

// Turns the writer's exceptions into a result, so callers just stop on false; the reason is
// already logged.
bool ShareImage::WritePng(const std::string& path, const CapturedFrame& picture) {
    try {
        PngWriter::Write(path, picture);
        return true;
    } catch (const std::exception& e) {
        Log::Warning(std::string("picture not shared: ") + e.what());
        return false;
    }
}
